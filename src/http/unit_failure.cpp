#include "http/unit_failure.h"

namespace vr6200::http {

messages::MessageId ReasonMessage(FailureReason reason) {
    using messages::MessageId;
    switch (reason) {
        case FailureReason::kNone:
            return MessageId::kNone;
        case FailureReason::kConnectionRefused:
            return MessageId::kReasonConnectionRefused;
        case FailureReason::kTimedOut:
            return MessageId::kReasonTimedOut;
        case FailureReason::kCredentialsRefused:
            return MessageId::kReasonCredentialsRefused;
        case FailureReason::kAnsweredNg:
            return MessageId::kReasonAnsweredNg;
        case FailureReason::kNoValidFile:
            return MessageId::kReasonNoValidFile;
        case FailureReason::kNotLoopback:
            return MessageId::kReasonNotLoopback;
        case FailureReason::kBrokenReply:
            return MessageId::kReasonBrokenReply;
        case FailureReason::kErrorStatus:
            return MessageId::kReasonErrorStatus;
        case FailureReason::kUnreachable:
            return MessageId::kReasonUnreachable;
        case FailureReason::kNotStarted:
            return MessageId::kReasonNotStarted;
    }
    return MessageId::kReasonUnreachable;
}

const char* FailureReasonText(FailureReason reason) {
    return messages::EnglishText(ReasonMessage(reason));
}

}  // namespace vr6200::http
