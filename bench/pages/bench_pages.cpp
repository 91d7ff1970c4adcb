// Rebuilding the configuration pages of a full 80-unit system, each against
// the grid's bare fill of the same cells measured in the same run: the cells
// the page shows after its rebuild are written straight into grids of the
// same shape, shown at the same size and column widths. Goal per case: at most twice the bare
// fill and at most 50 ms.
//
//   bench_pages [runs]     (default 15; the median run is reported)
//
// A new page adds one line to Cases(): how to open it on the system and what
// rebuilds it.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/grid_widget.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"
#include "pages/collective_setup_dialog.h"
#include "pages/config_page.h"
#include "pages/ex_config_page.h"
#include "pages/ex_network_page.h"
#include "pages/field_binding.h"
#include "pages/group_block_member_page.h"
#include "pages/group_block_page.h"
#include "pages/mi_config_page.h"
#include "pages/multicast_page.h"
#include "pages/network_entry_page.h"
#include "pages/paging_page.h"
#include "pages/remote_group_page.h"
#include "pages/station_config_page.h"
#include "pages/station_list_page.h"
#include "pages/system_config_page.h"
#include "pages/system_list_page.h"

namespace {

using vr6200::System;
using vr6200::app::CellCheck;
using vr6200::app::GridWidget;

constexpr double kMaxRatio = 2.0;
constexpr double kMaxMs = 50.0;
const QSize kPageSize(1024, 700);

struct PageCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(System&)> open;
    std::function<void(QWidget&, System&)> rebuild;
    // Whether the rebuild writes the header cells too (matrices whose
    // headers name the units); otherwise the bare fill leaves them as well.
    bool headers = false;
};

// Lets every queued rebuild, grid batch and paint run.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

// The largest paging and group matrices: 80 exchanges (1280 station rows and
// 160 PA rows against 160 zones), every station numbered, 8 stations and a PA
// output in every zone, the stations spread over the 32 block groups, each
// group blocking two groups and four zones, 32 remote groups of 16.
System& ExchangeSystem() {
    static std::unique_ptr<System> system = [] {
        auto built = std::make_unique<vr6200::VR6200System>();
        built->Load();
        built->SetStaNoDigits(4);
        built->SetPagNoDigits(3);
        std::vector<vr6200::Station*> stations;
        std::vector<vr6200::AudioOut*> outputs;
        for (int slot = 1; slot <= 80; ++slot) {
            built->InsertUnit(slot, vr6200::kModelVR6200EX);
            vr6200::Exchange* unit = built->GetExchange(slot);
            for (int line = 1; line <= unit->GetStationCount(); ++line) {
                unit->GetStation(line)->SetStaNo(std::to_string(1000 + slot * 16 + line));
                stations.push_back(unit->GetStation(line));
            }
            for (int n = 1; n <= unit->GetAudioOutCount(); ++n) {
                outputs.push_back(unit->GetAudioOut(n));
            }
        }
        for (int zone = 1; zone <= 160; ++zone) {
            for (int i = 0; i < 8; ++i) {
                built->GetPagingZone(zone)->AddStation(
                    stations[(zone * 8 + i * 157) % stations.size()]);
            }
            built->GetPagingZone(zone)->AddPaOutput(outputs[zone % outputs.size()]);
        }
        for (size_t i = 0; i < stations.size(); ++i) {
            built->GetBlockGroup(static_cast<int>(i % 32))->MoveMember(stations[i]);
        }
        for (int group = 1; group <= 31; ++group) {
            vr6200::BlockGroup* block = built->GetBlockGroup(group);
            block->AddBlockedGroup(built->GetBlockGroup(group % 31 + 1));
            block->AddBlockedGroup(built->GetBlockGroup((group + 5) % 31 + 1));
            for (int k = 0; k < 4; ++k) {
                block->AddBlockedZone(built->GetPagingZone((group * 5 + k * 40) % 161));
            }
        }
        for (int g = 0; g < 32; ++g) {
            vr6200::RemoteAnsGroup* group = built->GetRemoteGroup(stations[g * 40]);
            for (int m = 0; m < 16; ++m) {
                group->AddMember(stations[g * 40 + m]);
            }
        }
        return built;
    }();
    return *system;
}

// A page of the exchange system, rebuilt by being given it again.
template <typename Page>
PageCase ExchangeSystemCase(const char* name) {
    return {name,
            [](System&) {
                auto page = std::make_unique<Page>();
                page->SetSystem(&ExchangeSystem());
                return std::unique_ptr<QWidget>(std::move(page));
            },
            [](QWidget& page, System&) {
                static_cast<Page&>(page).SetSystem(&ExchangeSystem());
                Settle();
            },
            true};
}

// A page of type P on the system, and its rebuild by handing it the system
// again.
template <typename P>
std::unique_ptr<QWidget> OpenPage(System& system) {
    auto page = std::make_unique<P>();
    page->SetSystem(&system);
    return page;
}

void RebuildPage(QWidget& page, System& system) {
    static_cast<vr6200::pages::ConfigPage&>(page).SetSystem(&system);
    Settle();
}

std::vector<PageCase> Cases() {
    using namespace vr6200::pages;
    return {
        {"equipment list rebuild",
         [](System& system) {
             auto page = std::make_unique<DlgSystemList>();
             page->SetSystem(&system);
             return std::unique_ptr<QWidget>(std::move(page));
         },
         [](QWidget& page, System& system) {
             static_cast<DlgSystemList&>(page).SetSystem(&system);
             Settle();
         }},
        {"network communication matrix rebuild", OpenPage<DlgNetworkEntry>, RebuildPage, true},
        {"multicast matrix rebuild", OpenPage<DlgMulticast>, RebuildPage, true},
        {"General tab, system announced as the hint",
         [](System& system) {
             auto general = std::make_unique<DlgSystemConfig>();
             general->SetSystem(&system);
             return std::unique_ptr<QWidget>(std::move(general));
         },
         [](QWidget&, System& system) {
             system.NotifyRebuilt();
             Settle();
         }},
        ExchangeSystemCase<DlgPaging>("Paging, 80 EX: 1440 rows x 160 zones"),
        ExchangeSystemCase<DlgGroupBlockMember>("Group blocking group, 80 EX"),
        ExchangeSystemCase<DlgGroupBlock>("Group blocking to"),
        ExchangeSystemCase<DlgRemoteGrp>("Remote response group, 80 EX, 32 groups"),
        {"Station table, 80 EX: 1280 rows",
         [](System&) { return OpenPage<DlgStationList>(ExchangeSystem()); },
         [](QWidget& page, System&) { RebuildPage(page, ExchangeSystem()); }},
    };
}

std::unique_ptr<System> FullSystem() {
    auto system = std::make_unique<vr6200::VR6200System>();
    system->Load();
    for (int slot = 1; slot <= 80; ++slot) {
        const char* model = slot <= 40   ? vr6200::kModelVR6200EX
                            : slot <= 60 ? vr6200::kModelVR6200MI
                                         : vr6200::kModelVR6700MS;
        system->InsertUnit(slot, model);
    }
    for (int slot = 1; slot <= 80; slot += 4) {  // some units behind NAPT
        system->GetExchange(slot)->SetWanIpAddress(std::string("10.0.0.") +
                                                   std::to_string(slot + 1));
    }
    return system;
}

// The cells of one grid as the page left them.
struct Snapshot {
    int rows = 0, cols = 0, fixed_rows = 0, fixed_cols = 0;
    QSize size;
    std::vector<int> widths;  // per data column
    std::vector<QString> texts;
    std::vector<CellCheck> checks;
};

Snapshot Take(const GridWidget& grid) {
    Snapshot shot{grid.Rows(), grid.Cols(), grid.FixedRows(), grid.FixedCols(), grid.size(), {},
                  {},          {}};
    for (int section = 0; section < grid.Model().columnCount(); ++section) {
        shot.widths.push_back(grid.columnWidth(section));
    }
    for (int r = 0; r < shot.rows; ++r) {
        for (int c = 0; c < shot.cols; ++c) {
            shot.texts.push_back(grid.Text(r, c));
            shot.checks.push_back(grid.Model().Check(r, c));
        }
    }
    return shot;
}

// The bare fill: every cell written into an already shaped grid (the header
// cells only when the page writes them).
void Fill(GridWidget& grid, const Snapshot& shot, bool headers) {
    size_t i = 0;
    for (int r = 0; r < shot.rows; ++r) {
        for (int c = 0; c < shot.cols; ++c, ++i) {
            if (!headers && (r < shot.fixed_rows || c < shot.fixed_cols)) {
                continue;
            }
            grid.SetText(r, c, shot.texts[i]);
            if (shot.checks[i] != CellCheck::None) {
                grid.SetCheck(r, c, shot.checks[i]);
            }
        }
    }
}

// The unit tabs (a selector over tab pages of fields, boxes and lists):
// each case against a bare refill of the same widgets from constant values
// (setText, setChecked, setCurrentIndex, setEnabled and the grids' cells, no
// model look-ups). A case alternates between two states (two units, two
// port values); the refill switches the widgets between the page's pictures
// of the two, so that it changes and repaints what the page has to.
constexpr double kUnitMaxMs = 20.0;

struct UnitCase {
    const char* name;
    std::function<std::unique_ptr<vr6200::pages::DlgUnitConfig>()> make;
    std::function<void(vr6200::pages::DlgUnitConfig&, int run)> act;
};

struct WidgetShot {
    std::vector<std::pair<QLineEdit*, QString>> edits;
    std::vector<std::pair<QAbstractButton*, bool>> buttons;
    std::vector<std::pair<QComboBox*, int>> lists;
    std::vector<std::pair<GridWidget*, Snapshot>> grids;
    // The widgets' own enabled state (not the one inherited from a parent).
    std::vector<std::pair<QWidget*, bool>> enabled;
};

void TakeEnabled(WidgetShot& shot, QWidget* widget) {
    shot.enabled.emplace_back(widget, !widget->testAttribute(Qt::WA_ForceDisabled));
}

WidgetShot TakeWidgets(QWidget& root) {
    WidgetShot shot;
    for (QLineEdit* edit : root.findChildren<QLineEdit*>()) {
        shot.edits.emplace_back(edit, edit->text());
        TakeEnabled(shot, edit);
    }
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) {
            shot.buttons.emplace_back(button, button->isChecked());
            TakeEnabled(shot, button);
        }
    }
    for (QComboBox* list : root.findChildren<QComboBox*>()) {
        shot.lists.emplace_back(list, list->currentIndex());
        TakeEnabled(shot, list);
    }
    for (GridWidget* grid : root.findChildren<GridWidget*>()) {
        shot.grids.emplace_back(grid, Take(*grid));
        TakeEnabled(shot, grid);
    }
    for (QGroupBox* box : root.findChildren<QGroupBox*>()) {
        TakeEnabled(shot, box);
    }
    return shot;
}

void RefillWidgets(const WidgetShot& shot) {
    for (const auto& [widget, enabled] : shot.enabled) {
        widget->setEnabled(enabled);
    }
    for (const auto& [edit, text] : shot.edits) {
        edit->setText(text);
    }
    for (const auto& [button, checked] : shot.buttons) {
        button->setChecked(checked);
    }
    for (const auto& [list, index] : shot.lists) {
        list->setCurrentIndex(index);
    }
    for (const auto& [grid, cells] : shot.grids) {
        Fill(*grid, cells, false);
    }
}

std::vector<UnitCase> UnitCases(System& system) {
    using namespace vr6200::pages;
    auto make_ex = [&system] {
        std::unique_ptr<DlgUnitConfig> dialog = std::make_unique<DlgExConfig>();
        dialog->Attach(&system);
        return dialog;
    };
    auto make_mi = [&system] {
        std::unique_ptr<DlgUnitConfig> dialog = std::make_unique<DlgMiConfig>();
        dialog->Attach(&system);
        dialog->Tabs()->setCurrentIndex(4);
        return dialog;
    };
    return {
        {"Exchange tab, shown unit switched", make_ex,
         [](DlgUnitConfig& dialog, int run) {
             dialog.ChooseSlot(run % 2 == 0 ? 2 : 1);
             Settle();
         }},
        {"Multi Interface tab, shown unit switched", make_mi,
         [](DlgUnitConfig& dialog, int run) {
             dialog.ChooseSlot(run % 2 == 0 ? 42 : 41);
             Settle();
         }},
        {"Exchange tab, web port to all exchanges", make_ex,
         [](DlgUnitConfig& dialog, int run) {
             if (dialog.ShownSlot() != 0) {
                 dialog.ChooseSlot(0);
                 Settle();
             }
             QLineEdit* edit =
                 static_cast<DlgExNetwork*>(dialog.Page(0))->Edit(DlgExNetwork::kWebPort);
             edit->setText(QString::number(8080 + run % 2));
             edit->setModified(true);
             edit->findChild<FieldBinding*>()->Commit();
             Settle();
         }},
    };
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Station table edits on the 80-exchange system, each against the same model
// changes and notifications with no page showing (plus, for the collective
// setup, a bare fill of the changed cells). With `station_tab`, the Station
// tab is open beside the table, and its station lists (1280 numbers and
// names) follow the edit before the time is taken.
struct EditCase {
    const char* name;
    double max_ms;
    std::function<void(vr6200::pages::DlgStationList*, int run)> act;
    bool station_tab = false;
};

void Renumber(vr6200::pages::DlgStationList* page, int run) {
    const QString name = run % 2 == 0 ? QStringLiteral("Room") : QStringLiteral("Bed");
    const int start = run % 2 == 0 ? 1000 : 3000;
    if (page != nullptr) {
        vr6200::pages::CollectiveChoices all;
        all.assign_numbers = true;
        all.start_number = start;
        all.assign_names = true;
        all.name = name;
        page->ApplyCollective(all, {});
        Settle();
        return;
    }
    System& system = ExchangeSystem();
    static GridWidget bare;
    bare.SetCols(6);
    bare.SetRows(1281);
    int position = 0;
    for (int slot = 1; slot <= 80; ++slot) {
        vr6200::Exchange* unit = system.GetExchange(slot);
        for (int line = 1; line <= unit->GetStationCount(); ++line) {
            ++position;
            vr6200::Station* station = unit->GetStation(line);
            const QString text = name + QString::number(position);
            const QString number = QString::number(start + position - 1);
            if (station->SetStaName(text.toStdString()) != 0) {
                station->SetChanged();
                station->NotifyObservers(vr6200::kHintStaName);
            }
            if (station->SetStaNo(number.toStdString()) != 0) {
                station->SetChanged();
                station->NotifyObservers(vr6200::kHintStaNo);
            }
            bare.SetText(position, 3, number);
            bare.SetText(position, 4, text);
        }
    }
    Settle();
}

void EditOneNumber(vr6200::pages::DlgStationList*, int run) {
    vr6200::Station* station = ExchangeSystem().GetExchange(40)->GetStation(7);
    station->SetStaNo(run % 2 == 0 ? "9876" : "9875");
    station->SetChanged();
    station->NotifyObservers(vr6200::kHintStaNo);
    Settle();  // the Station tab's lists follow on the next turn
}

std::vector<EditCase> EditCases() {
    return {{"Station table, collective setup of 1280", 1000.0, Renumber},
            {"Station table, one station number edited", 10.0, EditOneNumber},
            {"  with the Station tab's lists, collective", 1000.0, Renumber, true},
            {"  with the Station tab's lists, one number", 10.0, EditOneNumber, true}};
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::unique_ptr<System> system = FullSystem();
    std::printf("pages of a system with %d units, median of %d runs\n", system->GetUnitCount(),
                runs);
    std::printf("%-44s %10s %10s %7s\n", "case", "page ms", "fill ms", "ratio");

    std::vector<std::string> missed;
    for (const PageCase& page_case : Cases()) {
        std::unique_ptr<QWidget> page = page_case.open(*system);
        page->resize(kPageSize);
        page->show();
        Settle();
        // The baseline: the same grids, same shapes, same size.
        std::vector<Snapshot> shots;
        for (const GridWidget* grid : page->findChildren<GridWidget*>()) {
            shots.push_back(Take(*grid));
        }
        QWidget bare_window;
        std::vector<GridWidget*> bare;
        for (const Snapshot& shot : shots) {
            auto* grid = new GridWidget(&bare_window);
            grid->SetCols(shot.cols);
            grid->SetRows(shot.rows);
            grid->SetFixedRows(shot.fixed_rows);
            grid->SetFixedCols(shot.fixed_cols);
            grid->resize(shot.size);
            for (size_t section = 0; section < shot.widths.size(); ++section) {
                grid->setColumnWidth(static_cast<int>(section), shot.widths[section]);
            }
            Fill(*grid, shot, true);
            bare.push_back(grid);
        }
        bare_window.resize(kPageSize);
        bare_window.show();
        Settle();

        std::vector<double> page_ms, fill_ms;
        QElapsedTimer clock;
        for (int run = 0; run < runs; ++run) {
            clock.start();
            page_case.rebuild(*page, *system);
            page_ms.push_back(clock.nsecsElapsed() / 1e6);

            clock.start();
            for (size_t g = 0; g < bare.size(); ++g) {  // headers as the page left them
                Fill(*bare[g], shots[g], page_case.headers);
            }
            Settle();
            fill_ms.push_back(clock.nsecsElapsed() / 1e6);
        }
        const double page_median = Median(page_ms);
        const double fill_median = Median(fill_ms);
        const double ratio = fill_median > 0 ? page_median / fill_median : 0;
        std::printf("%-44s %10.2f %10.2f %6.2fx\n", page_case.name, page_median, fill_median,
                    ratio);
        if (ratio > kMaxRatio || page_median > kMaxMs) {
            missed.push_back(page_case.name);
        }
    }
    std::printf("goal: each page at most %.0fx its bare fill and at most %.0f ms\n", kMaxRatio,
                kMaxMs);

    std::printf("%-44s %10s %10s %7s\n", "unit tab case", "page ms", "refill ms", "ratio");
    for (const UnitCase& unit_case : UnitCases(*system)) {
        std::unique_ptr<vr6200::pages::DlgUnitConfig> dialog = unit_case.make();
        dialog->resize(kPageSize);
        dialog->show();
        Settle();
        // Each state once, so that the baseline sees the case's widgets in it.
        WidgetShot shots[2];
        for (int state = 0; state < 2; ++state) {
            unit_case.act(*dialog, state);
            shots[state] = TakeWidgets(*dialog);
        }
        std::vector<double> page_ms, fill_ms;
        QElapsedTimer clock;
        for (int run = 0; run < runs; ++run) {
            clock.start();
            unit_case.act(*dialog, run);
            page_ms.push_back(clock.nsecsElapsed() / 1e6);
            // The refill makes the same change (to the other state), then
            // the widgets go back, untimed, to what the page showed, so that
            // the page's next step changes them again.
            clock.start();
            RefillWidgets(shots[(run + 1) % 2]);
            Settle();
            fill_ms.push_back(clock.nsecsElapsed() / 1e6);
            RefillWidgets(shots[run % 2]);
            Settle();
        }
        const double page_median = Median(page_ms);
        const double fill_median = Median(fill_ms);
        const double ratio = fill_median > 0 ? page_median / fill_median : 0;
        std::printf("%-44s %10.2f %10.2f %6.2fx\n", unit_case.name, page_median, fill_median,
                    ratio);
        if (ratio > kMaxRatio || page_median > kUnitMaxMs) {
            missed.push_back(unit_case.name);
        }
    }
    std::printf("goal: each unit tab case at most %.0fx its bare refill and at most %.0f ms\n",
                kMaxRatio, kUnitMaxMs);

    std::printf("%-44s %10s %10s %7s %8s\n", "station table case", "page ms", "model ms", "ratio",
                "goal ms");
    {
        auto table = std::make_unique<vr6200::pages::DlgStationList>();
        table->resize(kPageSize);
        auto tab = std::make_unique<vr6200::pages::DlgStationConfig>();
        tab->resize(kPageSize);
        for (const EditCase& edit_case : EditCases()) {
            std::vector<double> page_ms, model_ms;
            QElapsedTimer clock;
            for (int run = 0; run < runs; ++run) {
                table->SetSystem(nullptr);
                tab->Attach(nullptr);
                Settle();
                clock.start();
                edit_case.act(nullptr, run);
                model_ms.push_back(clock.nsecsElapsed() / 1e6);
                table->SetSystem(&ExchangeSystem());
                table->show();
                if (edit_case.station_tab) {
                    tab->Attach(&ExchangeSystem());
                    tab->ChooseStation(40, 7);
                    tab->show();
                }
                Settle();
                clock.start();
                edit_case.act(table.get(), run + 1);
                page_ms.push_back(clock.nsecsElapsed() / 1e6);
            }
            const double page_median = Median(page_ms);
            const double model_median = Median(model_ms);
            const double ratio = model_median > 0 ? page_median / model_median : 0;
            std::printf("%-44s %10.2f %10.2f %6.2fx %8.0f\n", edit_case.name, page_median,
                        model_median, ratio, edit_case.max_ms);
            if (page_median > edit_case.max_ms) {
                missed.push_back(edit_case.name);
            }
        }
        table->SetSystem(nullptr);
        tab->Attach(nullptr);
    }
    if (missed.empty()) {
        std::printf("goals met\n");
        return 0;
    }
    std::string list;
    for (const std::string& name : missed) {
        list += (list.empty() ? "" : ", ") + name;
    }
    std::printf("goals missed: %s\n", list.c_str());
    return 1;
}
