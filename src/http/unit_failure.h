// Why a unit of a transfer run failed, kept as data: a reason code with its
// arguments, turned into text only where it is shown.
#pragma once

#include <string>
#include <vector>

#include "messages/messages.h"

namespace vr6200::http {

enum class FailureReason {
    kNone = 0,
    kConnectionRefused,   // "refused the connection"
    kTimedOut,            // "timed out"
    kCredentialsRefused,  // "credentials refused"
    kAnsweredNg,          // "answered NG"
    kNoValidFile,         // "sent no valid file"
    kNotLoopback,         // "blocked: not a loopback address"
    kBrokenReply,         // "broke off its reply"
    kErrorStatus,         // "answered with an error status"
    kUnreachable,         // "could not be reached"
    kNotStarted,          // "not started": the run was stopped before the unit's turn
};

// The message of a reason (kNone for kNone).
messages::MessageId ReasonMessage(FailureReason reason);

// The English text of a reason, as the failure list shows it.
const char* FailureReasonText(FailureReason reason);

// One unit of a run and how its work ended (kNone: it succeeded); the
// failure list holds only units that failed.
struct UnitFailure {
    int slot = 0;
    std::string name;
    std::string address;  // dotted connect address
    FailureReason reason = FailureReason::kUnreachable;
};

// The failed units of a run, in the order they failed.
using UnitFailures = std::vector<UnitFailure>;

}  // namespace vr6200::http
