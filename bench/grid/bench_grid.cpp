// Fills the biggest page the program shows (1440 rows x 166 columns, 160 of
// them check boxes) into the grid control and into a QTableWidget with the
// same cells, shows, paints and scrolls each to the end, and compares time
// and heap growth. Goal: the grid needs at most a third of the time and a
// fifth of the memory.
//
//   bench_grid [runs]     (default 3; the median run is reported)

#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "dialogs/grid_widget.h"

namespace {

// Data rows only: the grid gets one extra row for its header, while the QTableWidget uses its own
// horizontal header.
constexpr int kDataRows = 1440;
constexpr int kCols = 166;
// The first 6 columns hold text and the other 160 hold check boxes, so columns 0 to 5 are text and
// 6 to 165 are checks.
constexpr int kTextCols = kCols - 160;

// The main arena's allocated bytes plus the bytes in mmapped blocks; large allocations go through
// mmap, so both are needed to see the full heap growth.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Text columns are headed "Field 0" to "Field 5", and check columns are numbered from 1; for
// example, column 6 gives "1" and column 165 gives "160".
QString HeaderText(int col) {
    return col < kTextCols ? QStringLiteral("Field %1").arg(col)
                           : QString::number(col - kTextCols + 1);
}

QString CellText(int row, int col) {
    switch (col) {
        case 0:
            return QString::number(row + 1);
        case 1:
            return QStringLiteral("Station %1").arg(row + 1);
        default:
            // For example, row 85, column 3 gives "6:3", because 85 % 80 + 1 = 6.
            return QStringLiteral("%1:%2").arg(row % 80 + 1).arg(col);
    }
}

bool Ticked(int row, int col) {
    // About a third of the boxes are ticked: row 0, column 6 gives 6 % 3 == 0, which is ticked;
    // row 1, column 6 gives 13 % 3 == 1, which is not.
    return (row * 7 + col) % 3 == 0;
}

// Shows, paints, scrolls to the last cell and paints again.
void ShowPaintAndScroll(QTableView& view) {
    // Both views get the same size, so each paints the same visible area.
    view.resize(1024, 700);
    view.show();
    // Pending show and layout events run first, so the synchronous repaint paints the laid-out
    // view.
    QApplication::processEvents();
    view.viewport()->repaint();
    view.scrollToBottom();
    // Scrolling both ways brings the last row and the last column into view, so the final paint
    // covers the far corner.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    view.viewport()->repaint();
    QApplication::processEvents();
}

void FillGrid(vr6200::app::GridWidget& grid) {
    grid.SetCols(kCols);
    // Row 0 becomes a fixed header row, so the data starts at row 1; this matches the
    // QTableWidget's separate header.
    grid.SetRows(kDataRows + 1);
    grid.SetFixedRows(1);
    for (int col = 0; col < kCols; ++col) {
        grid.SetText(0, col, HeaderText(col));
    }
    for (int row = 0; row < kDataRows; ++row) {
        for (int col = 0; col < kTextCols; ++col) {
            grid.SetText(row + 1, col, CellText(row, col));
        }
        for (int col = kTextCols; col < kCols; ++col) {
            grid.SetChecked(row + 1, col, Ticked(row, col));
        }
    }
}

void FillTableWidget(QTableWidget& table) {
    table.setColumnCount(kCols);
    table.setRowCount(kDataRows);
    QStringList headers;
    for (int col = 0; col < kCols; ++col) {
        headers.append(HeaderText(col));
    }
    table.setHorizontalHeaderLabels(headers);
    // The grid has no row-number column, so hiding the vertical header keeps the two views alike.
    table.verticalHeader()->setVisible(false);
    for (int row = 0; row < kDataRows; ++row) {
        for (int col = 0; col < kTextCols; ++col) {
            table.setItem(row, col, new QTableWidgetItem(CellText(row, col)));
        }
        for (int col = kTextCols; col < kCols; ++col) {
            auto* item = new QTableWidgetItem;
            item->setCheckState(Ticked(row, col) ? Qt::Checked : Qt::Unchecked);
            table.setItem(row, col, item);
        }
    }
}

struct Measure {
    double ms;
    double heap_mb;
};

Measure Run(const std::function<QTableView*()>& build) {
    // Events still queued from the previous run, such as deferred deletions, are handled before
    // the heap baseline is read.
    QApplication::processEvents();
    const size_t heap_before = HeapInUse();
    QElapsedTimer clock;
    clock.start();
    QTableView* view = build();
    ShowPaintAndScroll(*view);
    // The time covers building, filling, showing, painting and scrolling, but not the deletion
    // below.
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double heap_mb =
        (static_cast<double>(HeapInUse()) - static_cast<double>(heap_before)) / (1024.0 * 1024.0);
    // The view is deleted after both readings; processing events afterwards lets deferred
    // deletions finish before the next run.
    delete view;
    QApplication::processEvents();
    return {ms, heap_mb};
}

Measure Median(std::vector<Measure> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Measure& a, const Measure& b) { return a.ms < b.ms; });
    // The runs are sorted by time, so with 3 runs the one at index 1 is reported.
    Measure median = runs[runs.size() / 2];
    // Memory does not vary between runs except by allocator noise; report the largest.
    for (const Measure& run : runs) {
        median.heap_mb = std::max(median.heap_mb, run.heap_mb);
    }
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a QT_QPA_PLATFORM already set in the environment; otherwise the
    // offscreen platform lets the program run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // A non-numeric or non-positive argument becomes 1 run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    const auto build_grid = [] {
        auto* grid = new vr6200::app::GridWidget;
        FillGrid(*grid);
        return static_cast<QTableView*>(grid);
    };
    const auto build_table = [] {
        auto* table = new QTableWidget;
        FillTableWidget(*table);
        return static_cast<QTableView*>(table);
    };

    // Warm up fonts, styles and the platform plugin for both.
    {
        // These warm-up widgets are destroyed at the end of the block, before any measured run.
        QTableWidget warm(3, 3);
        warm.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
        ShowPaintAndScroll(warm);
        vr6200::app::GridWidget grid;
        grid.SetCols(3);
        grid.SetRows(3);
        grid.SetChecked(1, 1, true);
        ShowPaintAndScroll(grid);
    }

    std::vector<Measure> grid_runs;
    std::vector<Measure> table_runs;
    // Grid and table runs alternate, so slow drift over the whole run affects both alike.
    for (int i = 0; i < runs; ++i) {
        grid_runs.push_back(Run(build_grid));
        table_runs.push_back(Run(build_table));
    }
    const Measure grid = Median(grid_runs);
    const Measure table = Median(table_runs);
    const double time_ratio = grid.ms / table.ms;
    const double heap_ratio = grid.heap_mb / table.heap_mb;

    std::printf(
        "bench_grid: %d x %d cells (%d check columns), fill + show + paint + scroll to end, "
        "median of %d runs\n",
        kDataRows, kCols, kCols - kTextCols, runs);
    std::printf("  GridWidget   : %8.1f ms   heap growth %7.2f MB\n", grid.ms, grid.heap_mb);
    std::printf("  QTableWidget : %8.1f ms   heap growth %7.2f MB\n", table.ms, table.heap_mb);
    std::printf(
        "  ratio grid/QTableWidget: time %.3f (goal <= 0.333)  memory %.3f (goal <= 0.200)\n",
        time_ratio, heap_ratio);
    // The exit status is 1 when either ratio misses its goal, so a script can test the result.
    const bool met = time_ratio <= 1.0 / 3.0 && heap_ratio <= 0.2;
    std::printf("  goals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
