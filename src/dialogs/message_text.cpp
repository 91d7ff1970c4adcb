/*
 * Turns the core's message texts into translated QStrings and shows command results in message
 * boxes. MessageText builds a text by recursing over its nested lines, ResultText adds per-unit
 * failure lines, and ShowResult passes a MessageRequest to Messages() and then shows each note
 * through ShowNote.
 */
#include "dialogs/message_text.h"

#include <QCoreApplication>
#include <QObject>

#include "dialogs/dlg_save.h"

namespace vr6200::app {

namespace {

// The text of this message alone, without its nested lines.
QString OwnText(const messages::Text& text) {
    if (text.id == messages::MessageId::kPlain) {
        // A plain text carries its wording in the first argument; with no arguments it is empty.
        return text.args.empty() ? QString() : QObject::tr(text.args.front().c_str());
    }
    if (text.id == messages::MessageId::kNone) {
        return QString();
    }
    QString pattern =
        QCoreApplication::translate(messages::kContext, messages::EnglishText(text.id));
    // Fill() works on the bytes; the translation may hold any character, so
    // the placeholders are replaced in the QString.
    for (size_t i = 0; i < text.args.size() && i < 9; ++i) {
        // Only %1 to %9 are filled, so arguments past the ninth are dropped, and a placeholder
        // with no argument stays as written.
        pattern.replace(QStringLiteral("%") + QString::number(i + 1), FromLatin1(text.args[i]));
    }
    return pattern;
}

}  // namespace

// Each nested line follows after a newline: text "A" with lines "B" and "C" gives "A\nB\nC". An
// empty own text leaves a leading newline.
QString MessageText(const messages::Text& text) {
    QString out = OwnText(text);
    for (const messages::Text& line : text.lines) {
        out += QLatin1Char('\n') + MessageText(line);
    }
    return out;
}

QString MessageText(messages::MessageId id) {
    return MessageText(messages::Text{id, {}});
}

MsgIcon IconOf(commands::Severity severity) {
    switch (severity) {
        case commands::Severity::kInformation:
            return MsgIcon::Information;
        case commands::Severity::kError:
            return MsgIcon::Error;
        case commands::Severity::kWarning:
            break;
    }
    // Warning, and any value not matched above, gets the warning icon.
    return MsgIcon::Warning;
}

QString ResultText(const commands::RunResult& result) {
    QString text = MessageText(result.message.text);
    // Only the connection-failure header gets the per-unit lines.
    if (result.message.text.id == messages::MessageId::kConnectionFailureHeader) {
        text += "\n";
        for (const commands::UnitResult& unit : result.Failed()) {
            text += FromLatin1(commands::FailureLine(unit, "")) + MessageText(unit.message);
        }
    }
    return text;
}

// A note without a caption gets the general caption.
void ShowNote(QWidget* parent, const commands::Note& note) {
    ShowMessage(
        parent, MessageText(note.text), IconOf(note.severity), MsgButtons::Ok,
        MessageText(note.caption == messages::MessageId::kNone ? messages::MessageId::kCaption
                                                               : note.caption));
}

void ShowResult(QWidget* parent, const commands::RunResult& result) {
    // Without a text no box is shown, but the notes still are.
    if (!result.message.text.empty()) {
        MessageRequest request{ResultText(result), MessageText(result.message.caption),
                               IconOf(result.message.severity), MsgButtons::Ok};
        // The failed units as a table (sorted by unit) under the heading.
        if (result.message.text.id == messages::MessageId::kConnectionFailureHeader) {
            for (const commands::UnitResult& unit : result.Failed()) {
                request.failures.push_back({unit.number, FromLatin1(unit.name),
                                            FromLatin1(unit.address), MessageText(unit.message)});
            }
        }
        Messages().Show(parent, request);
    }
    // Each note comes in its own box, after the result's.
    for (const commands::Note& note : result.notes) {
        ShowNote(parent, note);
    }
}

}  // namespace vr6200::app
