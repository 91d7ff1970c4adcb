#include "app/site_hooks.h"

#include <QObject>
#include <QStringList>

#include "dialogs/dlg_upload_check.h"
#include "dialogs/dlg_save.h"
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

}  // namespace vr6200::app
