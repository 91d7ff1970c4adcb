#include "app/site_hooks.h"

#include <QObject>
#include <QStringList>

#include "dialogs/dlg_save.h"
#include "dialogs/dlg_upload_check.h"
#include "dialogs/message_box.h"
#include "site/check.h"

namespace vr6200::app {

bool ConfirmUploadCheck(QWidget* frame, System& system) {
    QStringList lines;
    for (const site::Finding& finding : site::CheckSystem(system))
        lines << FromLatin1(site::FindingLine(finding));
    const DlgUploadCheck::Texts texts{
        QObject::tr(site::kCheckTitle), QObject::tr(site::kCheckHeader),
        QObject::tr(site::kCheckUploadAnyway), QObject::tr(site::kCheckCancel)};
    return ConfirmUploadFindings(frame, texts, lines);
}

bool ConfirmSnapshot(QWidget* frame, const site::SnapshotResult& snapshot) {
    if (snapshot.Complete())
        return true;
    QString text = QObject::tr(site::kSnapshotUnitsFailed);
    for (const site::UnitResult& unit : snapshot.Failed())
        text += "\n" + FromLatin1(site::UnitResultLine(unit));
    if (!snapshot.error.empty())
        text += "\n" + FromLatin1(snapshot.error);
    text += "\n\n" + QObject::tr(site::kSnapshotUploadAnyway);
    return ShowMessage(frame, text, MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes;
}

QString SiteLine(const std::string& line) {
    static const std::string arrow = "\u2192";
    QString text;
    std::size_t from = 0;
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
    QString text = QObject::tr(
        "What the units hold differs from what this upload sends. The upload replaces:");
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i)
        text += "\n" + SiteLine(lines[i]);
    if (lines.size() > kShown)
        text +=
            "\n" + QObject::tr("... and %n more", nullptr, static_cast<int>(lines.size() - kShown));
    text += "\n\n" + QObject::tr("Upload all the same?");
    return ShowMessage(frame, text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

}  // namespace vr6200::app
