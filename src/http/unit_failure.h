// Why a unit of a transfer run failed, kept as data: a reason code with its
// arguments, turned into text only where it is shown.
#pragma once

#include <string>
#include <vector>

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
    kNotStarted,          // "not started: the run was stopped"
};

// The text of a reason, as the failure list shows it.
const char* FailureReasonText(FailureReason reason);

// One unit that failed in a run: the message id (the reason) and its
// arguments.
struct UnitFailure {
    int slot = 0;
    std::string name;
    std::string address;  // dotted connect address
    FailureReason reason = FailureReason::kUnreachable;
};

// The failed units of a run, in the order they failed.
using UnitFailures = std::vector<UnitFailure>;

// The same units ordered by slot.
UnitFailures BySlot(UnitFailures failures);

}  // namespace vr6200::http
