/*
 * Turns the site layer's results into the questions asked before an upload: the system check's
 * findings, the snapshot's problems and the changes the upload would make. Each is put to the user
 * in a message box, and the answer decides whether the upload goes on. SiteLine prepares a site
 * line for display.
 */
#include "app/site_hooks.h"

#include <QObject>
#include <QStringList>

#include "dialogs/dlg_save.h"
#include "dialogs/dlg_upload_check.h"
#include "dialogs/message_box.h"
#include "dialogs/message_text.h"
#include "site/check.h"

namespace vr6200::app {

using messages::MessageId;

// Each finding becomes one line. The dialog gets the lines with its four texts, and its answer is
// returned as it is.
bool ConfirmUploadCheck(QWidget* frame, System& system) {
    QStringList lines;
    for (const site::Finding& finding : site::CheckSystem(system))
        lines << FromLatin1(site::FindingLine(finding));
    const DlgUploadCheck::Texts texts{
        MessageText(MessageId::kCheckTitle), MessageText(MessageId::kCheckHeader),
        MessageText(MessageId::kCheckUploadAnyway), MessageText(MessageId::kCheckCancel)};
    return ConfirmUploadFindings(frame, texts, lines);
}

bool ConfirmSnapshot(QWidget* frame, const site::SnapshotResult& snapshot) {
    // A complete snapshot asks nothing. Otherwise each problem is put after a newline, so the
    // message's placeholder receives the whole list starting on a line of its own.
    if (snapshot.Complete())
        return true;
    QString lines;
    for (const std::string& problem : snapshot.Problems())
        lines += "\n" + FromLatin1(problem);
    QString text = MessageText(MessageId::kSnapshotUnitsFailed).arg(lines);
    text += "\n\n" + MessageText(MessageId::kSnapshotUploadAnyway);
    return ShowMessage(frame, text, MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes;
}

QString SiteLine(const std::string& line) {
    static const std::string arrow = "\u2192";
    QString text;
    std::size_t from = 0;
    // The text between arrows is converted as Latin-1, and each arrow's bytes become the single
    // character U+2192. For example, "A→B" gives "A" and the arrow in the loop, then "B" from the
    // tail after it.
    for (std::size_t at = line.find(arrow); at != std::string::npos; at = line.find(arrow, from)) {
        text += FromLatin1(line.substr(from, at - from)) + QChar(0x2192);
        from = at + arrow.size();
    }
    return text + FromLatin1(line.substr(from));
}

bool ConfirmUnitsChanged(QWidget* frame, const std::vector<std::string>& lines) {
    if (lines.empty())
        return true;
    // A box stays readable: the first changes, and how many more there are.
    constexpr std::size_t kShown = 30;
    QString shown;
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i)
        shown += "\n" + SiteLine(lines[i]);
    QString text = MessageText(MessageId::kUnitsChanged).arg(shown);
    // With 45 lines, 30 are shown, and the plural form of tr adds "... and 15 more".
    if (lines.size() > kShown)
        text +=
            "\n" + QObject::tr("... and %n more", nullptr, static_cast<int>(lines.size() - kShown));
    text += "\n\n" + MessageText(MessageId::kUnitsChangedUploadAnyway);
    return ShowMessage(frame, text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

}  // namespace vr6200::app
