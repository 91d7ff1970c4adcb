#include "app/site_hooks.h"

#include <QObject>
#include <QStringList>
#include <cstdlib>

#include "dialogs/dlg_upload_check.h"
#include "dialogs/message_box.h"
#include "site/check.h"

namespace vr6200::app {

namespace {

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The slots named in a failure list: each line ends "(id=N ,address): reason".
http::UnitFailures FailedSlots(const std::string& failures) {
    http::UnitFailures failed;
    size_t at = 0;
    while ((at = failures.find("(id=", at)) != std::string::npos) {
        at += 4;
        http::UnitFailure failure;
        failure.slot = std::atoi(failures.c_str() + at);
        failed.push_back(failure);
    }
    return failed;
}

}  // namespace

bool ConfirmUploadCheck(QWidget* frame, System& system) {
    QStringList lines;
    for (const site::Finding& finding : site::CheckSystem(system))
        lines << Latin1(site::FindingLine(finding));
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
        text += "\n" + Latin1(site::UnitResultLine(unit));
    if (!snapshot.error.empty())
        text += "\n" + Latin1(snapshot.error);
    text += "\n\n" + QObject::tr(site::kSnapshotUploadAnyway);
    return ShowMessage(frame, text, MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes;
}

QString VerifyText(System& system, const http::TransferEnvironment& environment,
                   const std::string& failures) {
    QString text;
    for (const site::UnitResult& unit :
         site::VerifyUpload(system, environment, FailedSlots(failures)))
        if (!unit.ok)
            text += "\n" + Latin1(site::UnitResultLine(unit));
    return text.isEmpty() ? text : QObject::tr(site::kVerifyFailedHeader) + text;
}

}  // namespace vr6200::app
