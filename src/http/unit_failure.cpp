/*
 * Turns a failure reason into the English text of the failure list, and orders a run's failures by
 * slot.
 */
#include "http/unit_failure.h"

#include <algorithm>

namespace vr6200::http {

const char* FailureReasonText(FailureReason reason) {
    switch (reason) {
        // kNone stands for a success, so it has no text.
        case FailureReason::kNone:
            return "";
        case FailureReason::kConnectionRefused:
            return "refused the connection";
        case FailureReason::kTimedOut:
            return "timed out";
        case FailureReason::kCredentialsRefused:
            return "credentials refused";
        case FailureReason::kAnsweredNg:
            return "answered NG";
        case FailureReason::kNoValidFile:
            return "sent no valid file";
        case FailureReason::kNotLoopback:
            return "blocked: not a loopback address";
        case FailureReason::kBrokenReply:
            return "broke off its reply";
        case FailureReason::kErrorStatus:
            return "answered with an error status";
        case FailureReason::kUnreachable:
            return "could not be reached";
        case FailureReason::kNotStarted:
            return "not started: the run was stopped";
    }
    // Reached only for a value outside the named enumerators, which then reads like kUnreachable.
    return "could not be reached";
}

UnitFailures BySlot(UnitFailures failures) {
    // The sort is stable, so failures with the same slot keep the order in which they failed; the
    // list is taken by value and returned sorted.
    std::stable_sort(failures.begin(), failures.end(),
                     [](const UnitFailure& a, const UnitFailure& b) { return a.slot < b.slot; });
    return failures;
}

}  // namespace vr6200::http
