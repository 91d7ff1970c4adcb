/*
 * Builds the texts shown about files that were not applied: a header with one line per file, then
 * either a refusal line or an empty line and a question.
 */
#include "files/file_report.h"

namespace vr6200::files {

using messages::MessageId;

messages::Text FileMessageList(const std::vector<FileMessage>& messages) {
    return {MessageId::kUnappliedHeader, {}, messages};
}

messages::Text UnappliedRefusal(const std::vector<FileMessage>& messages) {
    messages::Text text = FileMessageList(messages);
    text.lines.push_back({MessageId::kUnappliedRefusal, {}});
    return text;
}

messages::Text UnappliedQuestion(const std::vector<FileMessage>& messages) {
    messages::Text text = FileMessageList(messages);
    // The default-constructed line is the empty line that separates the file list from the
    // question.
    text.lines.push_back({});
    text.lines.push_back({MessageId::kUnappliedQuestion, {}});
    return text;
}

}  // namespace vr6200::files
