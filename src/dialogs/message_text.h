// The core's messages in the desktop program: translated with
// QCoreApplication::translate("Messages", ...), arguments filled in, and the
// results of the command layer as message boxes.
#pragma once

#include <QString>

#include "commands/run.h"
#include "dialogs/message_box.h"

class QWidget;

namespace vr6200::app {

// The translated text of a message with its arguments. A text made
// elsewhere (kPlain) is looked up as it stands, as the core's older texts
// were.
QString MessageText(const messages::Text& text);
QString MessageText(messages::MessageId id);

MsgIcon IconOf(commands::Severity severity);

// The result's message; after the failure header, one line per failed unit
// with its translated reason.
QString ResultText(const commands::RunResult& result);

// Shows a note in a message box with an OK button.
void ShowNote(QWidget* parent, const commands::Note& note);

// Shows the result's message (when it has one), then its notes in order.
void ShowResult(QWidget* parent, const commands::RunResult& result);

}  // namespace vr6200::app
