#include "files/file_report.h"

namespace vr6200::files {

const char* FileMessageTemplate(FileMessageId id) {
    switch (id) {
        case FileMessageId::kUnreadable:
            return QT_TRANSLATE_NOOP("QObject", "%1: cannot be read: %2");
        case FileMessageId::kTooLarge:
            return QT_TRANSLATE_NOOP("QObject", "%1: not applied: larger than any unit file");
        case FileMessageId::kEmpty:
            return QT_TRANSLATE_NOOP("QObject", "%1: not applied: the file is empty");
        case FileMessageId::kBinary:
            return QT_TRANSLATE_NOOP("QObject", "%1: not applied: not a text file");
        case FileMessageId::kNoSystemSection:
            return QT_TRANSLATE_NOOP("QObject", "%1: not applied: no [system] section");
        case FileMessageId::kBadUnitNumber:
            return QT_TRANSLATE_NOOP("QObject",
                                     "%1: not applied: unit number \"%2\" is not 1 to 80");
        case FileMessageId::kUnknownUnitType:
            return QT_TRANSLATE_NOOP("QObject", "%1: not applied: unknown unit type \"%2\"");
        case FileMessageId::kDuplicateUnit:
            return QT_TRANSLATE_NOOP("QObject", "%1: not applied: unit %2 is already read from %3");
        case FileMessageId::kMulticastPortOutOfRange:
            return QT_TRANSLATE_NOOP(
                "QObject",
                "Multicast start port %1 refused: the ports of unit %2 would pass 65535; %3 "
                "kept");
    }
    return "%1";
}

std::string FileMessageText(const FileMessage& message) {
    const std::string pattern = FileMessageTemplate(message.id);
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(pattern[i + 1] - '1');
            if (index < message.args.size()) {
                text += message.args[index];
            }
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string FileMessageList(const std::vector<FileMessage>& messages) {
    std::string text = kUnappliedHeader;
    for (const FileMessage& message : messages) {
        text += '\n';
        text += FileMessageText(message);
    }
    return text;
}

}  // namespace vr6200::files
