// What opening or saving a system has to tell the user about single files,
// as data: a message id of the core's table and its arguments. The command
// line and the desktop program each render them (messages::English, or the
// translated text).
#pragma once

#include <vector>

#include "messages/messages.h"

namespace vr6200::files {

// One finding about one file (messages::MessageId::kFile...).
using FileMessage = messages::Text;

// The header before a list of files that were not applied, then one line per
// file: what a refusal or a question about them shows first.
messages::Text FileMessageList(const std::vector<FileMessage>& messages);

// The list followed by "Saving now would drop these units ...".
messages::Text UnappliedRefusal(const std::vector<FileMessage>& messages);
// The list, an empty line and "Save anyway? ...".
messages::Text UnappliedQuestion(const std::vector<FileMessage>& messages);

}  // namespace vr6200::files
