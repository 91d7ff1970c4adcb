// vr6200-screenshots: pictures of the start view and of the configuration
// view for the README, taken from the real program opened on a system folder
// (scripts/screenshots runs it under Xvfb). The start-up question is answered
// with the given system and password.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "app/files_document.h"
#include "app/r6200_app.h"
#include "app/r6200_view.h"
#include "app/translations.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification.h"
#include "dialogs/dlg_failure_list.h"
#include "dialogs/dlg_run_progress.h"
#include "dialogs/message_box.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/ports.h"
#include "model/system.h"
#include "pages/ip_station_page.h"
#include "pages/mi_config_page.h"
#include "pages/station_config_page.h"
#include "pages/system_config_page.h"

namespace {

// The General tab's pages, one picture each: the tab index and the file.
struct GeneralShot {
    int tab;
    const char* file;
};
const GeneralShot kGeneralShots[] = {
    {0, "general_equipment.png"},
    {1, "station_table.png"},
    {2, "network_entry_page.png"},
    {3, "multicast_page.png"},
};

void Settle(int milliseconds);

// The "Paging" and "Group" tabs, with a few zone and group members ticked in
// memory (nothing is saved) so that the matrices show them.
bool ShootPagingAndGroupTabs(vr6200::app::R6200App& shell, const QDir& out) {
    vr6200::System& system = *vr6200::GetSystem();
    vr6200::Exchange* unit = system.GetExchange(1);
    if (unit == nullptr) {
        return false;
    }
    for (int line = 1; line <= std::min(unit->GetStationCount(), 6); ++line) {
        vr6200::Station* station = unit->GetStation(line);
        system.GetPagingZone(1 + line % 3)->AddStation(station);
        system.GetBlockGroup(1 + line % 4)->MoveMember(station);
    }
    system.NotifyRebuilt();
    vr6200::app::ConfigView* view = shell.ConfigurationView();
    const std::pair<int, const char*> shots[] = {{5, "paging_page.png"}, {6, "group_page.png"}};
    bool saved = true;
    for (const auto& [tab, file] : shots) {
        view->Tabs()->setCurrentIndex(tab);
        Settle(300);
        saved = shell.Frame()->grab().save(out.filePath(file)) && saved;
    }
    view->Tabs()->setCurrentIndex(0);
    return saved;
}
// The "Station" tab on the demo's first exchange, with a few numbers, a group
// call and a door station set in memory (nothing is saved), and the "IP
// Station" tab on an in-memory system with two IP stations.
bool ShootStationTabs(vr6200::app::R6200App& shell, const QDir& out) {
    vr6200::System& system = *vr6200::GetSystem();
    vr6200::Exchange* unit = system.GetExchange(1);
    if (unit == nullptr || unit->GetStationCount() < 6) {
        return false;
    }
    system.SetStaNoDigits(3);
    for (int line = 1; line <= 6; ++line) {
        unit->ChangeStationModel(line, line == 6 ? vr6200::kModelVR6290DS : vr6200::kModelVR6200MS);
        vr6200::Station* station = unit->GetStation(line);
        station->SetStaNo(std::to_string(100 + line));
        station->SetStaName(line == 6 ? "Entrance" : "Room" + std::to_string(line));
        station->NotifyObservers(vr6200::kHintStaNo);
    }
    vr6200::Station* first = unit->GetStation(1);
    first->AddGroupMember(unit->GetStation(2));
    first->AddGroupMember(unit->GetStation(3));
    first->AddCalled(unit->GetStation(6));
    first->SetMicLevel(3);
    system.NotifyRebuilt();
    Settle(200);
    shell.StationPage()->ChooseStation(1, 1);
    vr6200::app::ConfigView* view = shell.ConfigurationView();
    view->Tabs()->setCurrentIndex(4);
    Settle(300);
    bool saved = shell.Frame()->grab().save(out.filePath("station_function.png"));
    view->Tabs()->setCurrentIndex(0);

    vr6200::VR6200System ip_system;
    ip_system.Load();
    ip_system.InsertUnit(1, vr6200::kModelVR6200EX);
    ip_system.InsertUnit(2, vr6200::kModelVR6700MS);
    ip_system.InsertUnit(3, vr6200::kModelVR6760DS);
    ip_system.GetExchange(2)->SetExName("Office");
    ip_system.GetExchange(2)->GetStation(1)->SetStaNo("21");
    ip_system.GetExchange(2)->GetStation(1)->NotifyObservers(vr6200::kHintStaNo);
    vr6200::pages::DlgIPStationConfig ip;
    ip.Attach(&ip_system);
    ip.resize(shell.Frame()->size());
    ip.show();
    ip.Tabs()->setCurrentIndex(2);
    Settle(300);
    saved = ip.grab().save(out.filePath("ip_station.png")) && saved;
    return saved;
}

// The Multi Interface tab's pages, on a unit of an in-memory system (the
// demo's units are exchanges): the tab index and the file.
const GeneralShot kMultiInterfaceShots[] = {
    {0, "mi_network.png"}, {1, "mi_sampling.png"}, {2, "mi_function.png"},
    {3, "mi_audio.png"},   {4, "mi_contact.png"},
};

void Settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The windows of a long run: an upload to 80 units with three still running,
// and the failure table at its end. The windows are fed as a run feeds them.
bool ShootRunWindows(const QDir& out) {
    using namespace vr6200::app;
    bool saved = true;
    {
        DlgRunProgress progress(
            QApplication::translate("vr6200::app::DesktopCommands", "Uploading settings file."));
        progress.RunStarted(80);
        const std::vector<int> slow = {17, 42, 63};
        for (int unit = 1; unit <= 80; ++unit) {
            progress.UnitStarted(unit,
                                 QStringLiteral("EX%1 (192.168.1.%2)").arg(unit).arg(10 + unit));
        }
        for (int unit = 1; unit <= 80; ++unit) {
            if (std::find(slow.begin(), slow.end(), unit) == slow.end()) {
                progress.UnitEnded(unit);
            }
        }
        progress.adjustSize();
        progress.show();
        Settle(300);
        saved = progress.grab().save(out.filePath("upload_progress.png")) && saved;
        progress.Finish();
    }
    {
        MessageRequest request{QStringLiteral("Connection failure to the following units.\n"),
                               kAppCaption, MsgIcon::Warning, MsgButtons::Ok};
        request.failures = {{63, "EX63", "192.168.1.73", "refused the connection"},
                            {17, "EX17", "192.168.1.27", "timed out"},
                            {42, "EX42", "192.168.1.52", "credentials refused"},
                            {5, "EX5", "192.168.1.15", "not started: the run was stopped"}};
        DlgFailureList list(request);
        list.show();
        Settle(300);
        saved = list.grab().save(out.filePath("failure_table.png")) && saved;
    }
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vr6200::app;
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = QApplication::arguments();
    if (args.size() != 5) {
        std::fputs("usage: vr6200-screenshots WORKDIR SYSTEM PASSWORD OUTDIR\n", stderr);
        return 2;
    }
    const QString system = args[2];
    const QString password = args[3];
    const QDir out(QDir(args[4]).absolutePath());  // start-up enters the working folder

    ScriptedDialogs dialogs;
    ScopedDialogRunner runner(dialogs);
    dialogs.Then([&](QDialog& dialog) {
        auto& question = dynamic_cast<DlgCertification&>(dialog);
        question.SystemList()->setCurrentIndex(question.SystemList()->findText(system));
        question.PasswordBox()->setText(password);
        dialog.accept();
        return dialog.result();
    });

    AppOptions options;
    options.workdir = args[1].toStdString();
    options.broadcast = "127.255.255.255";
    options.bind = "127.0.0.1";
    options.loopback_only = true;
    FilesSystemDocument document(*vr6200::GetSystem());
    R6200App shell(options, document);
    if (!shell.InitInstance()) {
        std::fprintf(stderr, "vr6200-screenshots: start-up failed: %s\n", shell.Error().c_str());
        return 1;
    }
    Settle(500);
    bool saved = shell.Frame()->grab().save(out.filePath("start_view.png"));
    shell.StartView()->SettingsButton()->click();
    Settle(500);
    // With the Configuration menu open: taken from the screen, since the menu
    // is a window of its own.
    CMainFrame* frame = shell.Frame();
    QMenuBar* bar = frame->menuBar();
    QList<QAction*> titles = bar->actions();
    if (titles.size() > 1) {
        const QRect title = bar->actionGeometry(titles[1]);
        titles[1]->menu()->popup(bar->mapToGlobal(title.bottomLeft()));
        Settle(500);
    }
    const QRect area = frame->frameGeometry();
    const QPixmap picture =
        frame->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    saved = picture.save(out.filePath("config_view.png")) && saved;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    Settle(200);
    for (const GeneralShot& shot : kGeneralShots) {
        shell.GeneralPage()->Tabs()->setCurrentIndex(shot.tab);
        Settle(300);
        saved = frame->grab().save(out.filePath(shot.file)) && saved;
    }
    shell.GeneralPage()->Tabs()->setCurrentIndex(0);
    saved = ShootPagingAndGroupTabs(shell, out) && saved;
    saved = ShootStationTabs(shell, out) && saved;
    {
        vr6200::VR6200System mi_system;
        mi_system.Load();
        mi_system.InsertUnit(1, vr6200::kModelVR6200EX);
        mi_system.InsertUnit(2, vr6200::kModelVR6200MI);
        mi_system.GetExchange(2)->SetExName("MI2");
        mi_system.GetExchange(2)->GetAudioIn(1)->SetMode("BGM");
        mi_system.GetExchange(2)->GetContactIn(1)->SetMode("LEVEL");
        mi_system.GetExchange(2)->GetContactIn(1)->SetBridgeOutput(
            mi_system.GetExchange(2)->GetContactOut(3));
        mi_system.GetExchange(2)->GetContactOut(3)->SetOperationNumber("12");
        vr6200::pages::DlgMiConfig mi;
        mi.Attach(&mi_system);
        mi.resize(frame->size());
        mi.show();
        for (const GeneralShot& shot : kMultiInterfaceShots) {
            mi.Tabs()->setCurrentIndex(shot.tab);
            Settle(300);
            saved = mi.grab().save(out.filePath(shot.file)) && saved;
        }
    }
    shell.Frame()->SwitchView(kStartViewId);
    saved = ShootRunWindows(out) && saved;
    // The start view in German, from the translation built beside the program.
    if (!InstallTranslation(application, QStringLiteral("de"), TranslationFolders()).isEmpty()) {
        R6200View german;
        german.show();
        Settle(300);
        saved = german.grab().save(out.filePath("start_view_de.png")) && saved;
    } else {
        std::fputs("vr6200-screenshots: no German translation found\n", stderr);
        saved = false;
    }
    shell.ExitInstance();
    return saved ? 0 : 1;
}
