// The paging and group pages on a full system (80 exchanges: 1280 station
// rows and 160 PA rows against 160 zones; 32 remote response groups of 16),
// each rebuild beside the grid's bare fill of the same cells in the same run.
// Goals: a rebuild at most twice the bare fill and at most 50 ms; one tick
// (model change and cell) at most 5 ms; paging digits 3 -> 1 -> 3 at most
// 100 ms; the paging page's memory at most twice the bare grid's.
//
//   bench_paging_page [runs]     (default 5; the median run is reported)

#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/grid_widget.h"
#include "model/model_names.h"
#include "model/system.h"
#include "pages/group_block_member_page.h"
#include "pages/group_block_page.h"
#include "pages/paging_page.h"
#include "pages/remote_group_page.h"

namespace {

using namespace vr6200;

// Sums glibc's bytes held in allocated arena chunks and in separately mapped blocks. Only the
// difference between two readings is used, so whatever the process already holds cancels out.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Takes the vector by value, so sorting leaves the caller's timings in their order. With an even
// count it takes the upper middle: 4 runs give index 2, the third smallest. It needs at least one
// entry, which main ensures by clamping runs to 1.
double Median(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

double TimeMs(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    // Nanoseconds divided by 1e6 give fractional milliseconds: 2,500,000 ns becomes 2.5 ms.
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// 80 exchanges, every station numbered, 3 paging digits, every zone with 8
// stations and one PA output, members spread over the 32 block groups, each
// group blocking two others and four zones, 32 remote groups of 16.
std::unique_ptr<System> FullSystem() {
    auto system = std::make_unique<VR6200System>();
    system->Load();
    system->SetStaNoDigits(4);
    system->SetPagNoDigits(3);
    for (int slot = 1; slot <= 80; ++slot) {
        system->InsertUnit(slot, kModelVR6200EX);
    }
    std::vector<Station*> stations;
    std::vector<AudioOut*> outputs;
    for (int slot = 1; slot <= 80; ++slot) {
        Exchange* unit = system->GetExchange(slot);
        for (int line = 1; line <= unit->GetStationCount(); ++line) {
            Station* station = unit->GetStation(line);
            station->SetStaNo(std::to_string(1000 + slot * 16 + line));
            stations.push_back(station);
        }
        for (int n = 1; n <= unit->GetAudioOutCount(); ++n) {
            outputs.push_back(unit->GetAudioOut(n));
        }
    }
    for (int zone = 1; zone <= 160; ++zone) {
        Paging* paging = system->GetPagingZone(zone);
        for (int i = 0; i < 8; ++i) {
            // The stride 157 spreads a zone's members over many exchanges. Zone 1 takes stations
            // 8, 165, 322 and on up to 1107. Since 7 × 157 = 1099 stays below 1280 stations, the
            // eight picks within one zone never wrap onto each other.
            paging->AddStation(stations[(zone * 8 + i * 157) % stations.size()]);
        }
        // With 160 outputs each zone gets its own output, and zone 160 wraps to index 0.
        paging->AddPaOutput(outputs[zone % outputs.size()]);
    }
    for (size_t i = 0; i < stations.size(); ++i) {
        // Group 0 is included here, so with 1280 stations each of the 32 groups gets 40 members,
        // one in every 32 in order.
        system->GetBlockGroup(static_cast<int>(i % 32))->MoveMember(stations[i]);
    }
    for (int group = 1; group <= 31; ++group) {
        BlockGroup* block = system->GetBlockGroup(group);
        // Groups run 1..31, and both formulas land in 1..31 and never on the group itself. Group
        // 31 blocks 1 and 6, and group 1 blocks 2 and 7.
        block->AddBlockedGroup(system->GetBlockGroup(group % 31 + 1));
        block->AddBlockedGroup(system->GetBlockGroup((group + 5) % 31 + 1));
        for (int k = 0; k < 4; ++k) {
            // For groups 1..31 the index never reaches 0, so it stays a valid zone. Group 1 gets
            // zones 5, 45, 85 and 125, and group 31 gets 155, 34, 74 and 114.
            block->AddBlockedZone(system->GetPagingZone((group * 5 + k * 40) % 161));
        }
    }
    for (int g = 0; g < 32; ++g) {
        // Each remote group is reached through its first station, which also becomes its first
        // member. Group 31 spans stations 1240..1255, inside the 1280.
        RemoteAnsGroup* group = system->GetRemoteGroup(stations[g * 40]);
        for (int m = 0; m < 16; ++m) {
            group->AddMember(stations[g * 40 + m]);
        }
    }
    return system;
}

// The bare grid: the same shape, texts and ticks written straight in.
struct Shape {
    int header_rows;
    // Number of text columns before the check columns; every later column is stored as a tick.
    int leading;
    std::vector<std::vector<QString>> texts;    // per data row, the leading cells
    std::vector<std::vector<QString>> headers;  // per header row, per column
    std::vector<std::vector<char>> ticks;       // per data row, per check column
};

// Reads whatever the grid shows right now, so the page must have filled it first. Header rows keep
// every column's text. Data rows keep text only for the leading columns and a 0/1 per check
// column.
Shape ShapeOf(const app::GridWidget& grid, int header_rows, int leading) {
    Shape shape{header_rows, leading, {}, {}, {}};
    for (int row = 0; row < header_rows; ++row) {
        std::vector<QString> line;
        for (int col = 0; col < grid.Cols(); ++col) {
            line.push_back(QString(grid.Text(row, col).constData(), grid.Text(row, col).size()));
        }
        shape.headers.push_back(std::move(line));
    }
    for (int row = header_rows; row < grid.Rows(); ++row) {
        std::vector<QString> texts;
        for (int col = 0; col < leading; ++col) {
            // A copy of the characters, not a shared string.
            texts.push_back(QString(grid.Text(row, col).constData(), grid.Text(row, col).size()));
        }
        std::vector<char> ticks;
        for (int col = leading; col < grid.Cols(); ++col) {
            ticks.push_back(grid.IsChecked(row, col) ? 1 : 0);
        }
        shape.texts.push_back(std::move(texts));
        shape.ticks.push_back(std::move(ticks));
    }
    return shape;
}

// Takes the column count from the first header row, so a shape with no header rows cannot be
// filled. The closing flush makes the timing include passing changes to the view, just as the page
// timing in Compare does.
void BareFill(app::GridWidget& grid, const Shape& shape) {
    grid.SetRows(shape.header_rows);
    grid.SetCols(static_cast<int>(shape.headers[0].size()));
    grid.SetRows(shape.header_rows + static_cast<int>(shape.texts.size()));
    for (int row = 0; row < shape.header_rows; ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            grid.SetText(row, col, shape.headers[row][col]);
        }
    }
    for (size_t r = 0; r < shape.texts.size(); ++r) {
        const int row = shape.header_rows + static_cast<int>(r);
        for (int col = 0; col < shape.leading; ++col) {
            grid.SetText(row, col, shape.texts[r][col]);
        }
        const std::vector<char>& ticks = shape.ticks[r];
        for (size_t c = 0; c < ticks.size(); ++c) {
            grid.SetChecked(row, shape.leading + static_cast<int>(c), ticks[c] != 0);
        }
    }
    grid.Model().FlushChanges();
}

// Collects one message per missed goal. main returns 1 if any were collected.
struct Goals {
    std::vector<std::string> missed;
    void Check(bool met, const std::string& what) {
        if (!met) {
            missed.push_back(what);
        }
    }
};

// A page rebuild beside the bare fill of its cells.
void Compare(const char* name, pages::ConfigPage& page, app::GridWidget& grid, System& system,
             int header_rows, int leading, int runs, Goals& goals) {
    // The page must fill the grid once before ShapeOf copies its cells.
    page.SetSystem(&system);
    const Shape shape = ShapeOf(grid, header_rows, leading);
    // The bare grid is built once and refilled on each run, so later runs resize a grid that
    // already holds the cells.
    app::GridWidget bare;
    std::vector<double> page_ms;
    std::vector<double> bare_ms;
    for (int run = 0; run < runs; ++run) {
        page_ms.push_back(TimeMs([&] {
            page.SetSystem(&system);
            grid.Model().FlushChanges();
        }));
        bare_ms.push_back(TimeMs([&] { BareFill(bare, shape); }));
        // Events queued by one run are handled here, so they don't land inside the next run's
        // timing.
        QApplication::processEvents();
    }
    const double p = Median(page_ms);
    const double b = Median(bare_ms);
    std::printf("%-26s %5d x %3d cells: rebuild %7.2f ms, bare fill %7.2f ms, ratio %.2f\n", name,
                grid.Rows(), grid.Cols(), p, b, p / b);
    // For example, a 12 ms rebuild against a 5 ms bare fill gives a ratio of 2.4 and misses the
    // goal.
    goals.Check(p <= 2 * b, std::string(name) + " rebuild over 2x the bare fill");
    goals.Check(p <= 50, std::string(name) + " rebuild over 50 ms");
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication exists, so the widgets render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, which is clamped to 1 run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Goals goals;
    std::unique_ptr<System> system = FullSystem();

    // Memory: the paging page against the bare grid of the same cells.
    size_t heap = HeapInUse();
    auto paging = std::make_unique<pages::DlgPaging>();
    paging->SetSystem(system.get());
    paging->Grid()->Model().FlushChanges();
    // The heap grown by building the page and flushing its grid, in MB.
    const double page_mb = static_cast<double>(HeapInUse() - heap) / (1024.0 * 1024.0);
    const Shape shape =
        ShapeOf(*paging->Grid(), pages::DlgPaging::kHeaderRows, pages::DlgPaging::kLeadingCols);
    // The heap is read again after ShapeOf, so the shape's own string copies are not charged to
    // the bare grid.
    heap = HeapInUse();
    auto bare = std::make_unique<app::GridWidget>();
    BareFill(*bare, shape);
    const double bare_mb = static_cast<double>(HeapInUse() - heap) / (1024.0 * 1024.0);
    // The bare grid is freed before the timings, so its memory doesn't stay held during them.
    bare.reset();

    Compare("Paging", *paging, *paging->Grid(), *system, pages::DlgPaging::kHeaderRows,
            pages::DlgPaging::kLeadingCols, runs, goals);
    std::printf("%-26s page %.2f MB, bare grid %.2f MB, ratio %.2f\n", "Paging memory", page_mb,
                bare_mb, page_mb / bare_mb);
    goals.Check(page_mb <= 2 * bare_mb, "Paging memory over 2x the bare grid");

    // One tick: the model change and the cell, then the change reaches the view.
    app::GridModel& model = paging->Grid()->Model();
    // One station row and one zone column, both taken from the page, so the tick hits a real cell.
    const int row = paging->RowOf(system->GetExchange(40)->GetStation(9));
    const int col = paging->ColumnOfZone(100);
    std::vector<double> tick_ms;
    Paging* zone = system->GetPagingZone(100);
    Station* ticked = paging->RowStation(row);
    bool followed = true;
    for (int run = 0; run < runs; ++run) {
        // Each run ticks and then unticks, so the zone ends as it began. tick_ms gets two entries
        // per run.
        for (bool on : {true, false}) {
            tick_ms.push_back(TimeMs([&] {
                model.setData(model.IndexOf(row, col), on ? Qt::Checked : Qt::Unchecked,
                              Qt::CheckStateRole);
                model.FlushChanges();
            }));
            // After each flush, the zone itself must hold the station exactly when the cell is
            // ticked.
            followed = followed && zone->HasStation(ticked) == on;
        }
    }
    const double tick = Median(tick_ms);
    std::printf("%-26s %7.1f us (goal 5 ms)%s\n", "Paging one tick", tick * 1000,
                followed ? "" : ", the zone did NOT follow");
    goals.Check(tick <= 5 && followed, "one tick over 5 ms");

    // Paging digits 3 -> 1 -> 3, entered in the field.
    std::vector<double> digits_ms;
    QLineEdit* digits = paging->DigitsField();
    auto type = [&](const char* text) {
        digits->setText(QString::fromLatin1(text));
        // setText clears QLineEdit's modified flag, so it is set again for any handler that checks
        // isModified.
        digits->setModified(true);
        emit digits->editingFinished();  // what Enter does
        model.FlushChanges();
    };
    for (int run = 0; run < runs; ++run) {
        // Each timed run goes 3→1→3, so the next run, and the later pages, start from 3 digits
        // again.
        digits_ms.push_back(TimeMs([&] {
            type("1");
            type("3");
        }));
    }
    const double digits_time = Median(digits_ms);
    std::printf("%-26s %7.2f ms (goal 100 ms), %d zone columns after\n", "Paging digits 3->1->3",
                digits_time, paging->ZoneCount());
    // Counts as met only if going back to 3 digits also restores all 160 zone columns.
    goals.Check(digits_time <= 100 && paging->ZoneCount() == 160, "digits 3->1->3 over 100 ms");
    // The paging page is freed before the group pages are built.
    paging.reset();

    pages::DlgGroupBlockMember members;
    Compare("Group blocking group", members, *members.Grid(), *system,
            pages::DlgGroupBlockMember::kHeaderRows, pages::DlgGroupBlockMember::kLeadingCols, runs,
            goals);
    pages::DlgGroupBlock blocks;
    Compare("Group blocking to", blocks, *blocks.Grid(), *system, pages::DlgGroupBlock::kHeaderRows,
            pages::DlgGroupBlock::kLeadingCols, runs, goals);
    pages::DlgRemoteGrp remote;
    Compare("Remote response group", remote, *remote.Grid(), *system,
            pages::DlgRemoteGrp::kHeaderRows, pages::DlgRemoteGrp::kLeadingCols, runs, goals);

    // Exits 0 only when every goal was met; otherwise it lists the missed goals and exits 1.
    if (goals.missed.empty()) {
        std::printf("goals met\n");
        return 0;
    }
    std::printf("goals missed:");
    for (const std::string& what : goals.missed) {
        std::printf(" %s;", what.c_str());
    }
    std::printf("\n");
    return 1;
}
