// The grid's item model against Qt's own model contract: a
// QAbstractItemModelTester in fatal mode watches it, with a table view on
// it, while it is shaped in every order, filled, edited, sorted, emptied and
// refilled. Any broken promise (a signal for rows or columns that do not
// exist, counts that disagree with the signals, an index that does not
// match its data) ends the test program.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

#include "app/gui_test.h"
#include "dialogs/grid_model.h"

namespace vr6200::app {
namespace {

class GridModelContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
    }

    // Sends the pending changes the way the event loop does.
    void Settle() {
        model.FlushChanges();
        QApplication::processEvents();
    }

    void Fill(int rows, int cols) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                model.SetText(r, c, QString::number((r * 7 + c * 3) % 11));
            }
        }
        if (rows > model.FixedRows() && cols > model.FixedCols()) {
            model.SetCheck(model.FixedRows(), cols - 1, CellCheck::Checked);
            model.SetBackColor(rows - 1, model.FixedCols(), QColor(Qt::yellow));
            model.SetForeColor(rows - 1, cols - 1, QColor(Qt::red));
        }
        Settle();
    }

    test::GuiAppGuard app_guard;
    GridModel model;
    QTableView view;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Rows before columns, columns before rows, header rows and columns set
// before or after the cells exist, and every way back to nothing.
TEST_F(GridModelContractTest, ShapesInEveryOrder) {
    struct Step {
        const char* what;
        std::function<void(GridModel&)> apply;
    };
    const std::vector<std::vector<Step>> orders = {
        {{"rows", [](GridModel& m) { m.SetRows(5); }},
         {"fixed rows", [](GridModel& m) { m.SetFixedRows(1); }},
         {"cols", [](GridModel& m) { m.SetCols(4); }},
         {"fixed cols", [](GridModel& m) { m.SetFixedCols(1); }}},
        {{"fixed rows", [](GridModel& m) { m.SetFixedRows(2); }},
         {"fixed cols", [](GridModel& m) { m.SetFixedCols(1); }},
         {"rows", [](GridModel& m) { m.SetRows(1); }},
         {"cols", [](GridModel& m) { m.SetCols(3); }},
         {"more rows", [](GridModel& m) { m.SetRows(6); }}},
        {{"cols", [](GridModel& m) { m.SetCols(3); }},
         {"rows", [](GridModel& m) { m.SetRows(4); }},
         {"fixed cols beyond cols", [](GridModel& m) { m.SetFixedCols(5); }},
         {"fixed rows", [](GridModel& m) { m.SetFixedRows(1); }},
         {"fixed cols back", [](GridModel& m) { m.SetFixedCols(0); }}},
        {{"fixed rows", [](GridModel& m) { m.SetFixedRows(1); }},
         {"rows", [](GridModel& m) { m.SetRows(3); }},
         {"no cols yet: rows again", [](GridModel& m) { m.SetRows(0); }},
         {"rows again", [](GridModel& m) { m.SetRows(2); }},
         {"cols", [](GridModel& m) { m.SetCols(2); }}},
    };
    for (const auto& order : orders) {
        for (const Step& step : order) {
            SCOPED_TRACE(step.what);
            step.apply(model);
            Fill(model.Rows(), model.Cols());
        }
        // Emptied column first, then rows, then the headers.
        model.SetCols(0);
        Settle();
        model.SetRows(0);
        model.SetFixedRows(0);
        model.SetFixedCols(0);
        Settle();
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(model.columnCount(), 0);
    }
}

TEST_F(GridModelContractTest, FilledEditedSortedEmptiedAndRefilled) {
    model.SetRows(12);
    model.SetCols(5);
    model.SetFixedRows(1);
    model.SetFixedCols(1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Fill(model.Rows(), model.Cols());

        // The user's edits: text and check box, and one refused by its column.
        const QModelIndex cell = model.IndexOf(3, 2);
        EXPECT_TRUE(model.setData(cell, QStringLiteral("42"), Qt::EditRole));
        EXPECT_TRUE(model.setData(model.IndexOf(1, 4), Qt::Unchecked, Qt::CheckStateRole));
        model.SetColReadOnly(3, true);
        EXPECT_FALSE(model.setData(model.IndexOf(2, 3), QStringLiteral("x"), Qt::EditRole));
        model.SetColReadOnly(3, false);
        Settle();

        // Sorting moves the persistent indexes with their rows.
        const QPersistentModelIndex followed(model.IndexOf(3, 2));
        model.SortRows(2, SortKind::NumericAscending);
        ASSERT_TRUE(followed.isValid());
        EXPECT_EQ(followed.data().toString(), QStringLiteral("42"));
        model.SortRows(1, SortKind::TextAscending);
        EXPECT_EQ(followed.data().toString(), QStringLiteral("42"));
        Settle();

        // Emptied: rows down to the header rows, then below them, then grown back.
        model.SetRows(model.FixedRows());
        Settle();
        model.SetRows(0);
        Settle();
        model.SetRows(8 + round * 4);
        model.SetCols(model.Cols() + round);
        Settle();
    }
    // Refilled after a reset of the header shape.
    model.SetFixedRows(2);
    model.SetFixedCols(0);
    Fill(model.Rows(), model.Cols());
    model.SortRows(0, SortKind::TextAscending);
    Settle();
}

// Cell changes made while the shape changes before the batch is sent: the
// batch must never name a row or column that is gone.
TEST_F(GridModelContractTest, PendingChangesSurviveShrinking) {
    model.SetCols(6);
    model.SetRows(10);
    model.SetFixedRows(1);
    model.SetFixedCols(1);
    Fill(10, 6);
    model.SetText(9, 5, QStringLiteral("last"));
    model.SetText(0, 5, QStringLiteral("header"));
    model.SetText(9, 0, QStringLiteral("row header"));
    model.SetRows(3);
    model.SetCols(2);
    Settle();
    model.SetText(2, 1, QStringLiteral("kept"));
    model.SetFixedRows(3);
    Settle();
    model.SetText(0, 0, QStringLiteral("corner"));
    model.SetCols(0);
    Settle();
}

}  // namespace
}  // namespace vr6200::app
