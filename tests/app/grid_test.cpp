#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/gui_test.h"
#include "dialogs/grid_widget.h"

namespace vr6200::app {
namespace {

using test::GuiApp;

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GuiApp();
        grid.SetCols(4);
        grid.SetRows(6);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.resize(400, 300);
    }
    QModelIndex Index(int row, int col) { return grid.Model().IndexOf(row, col); }

    test::GuiAppGuard app_guard;
    GridWidget grid;
};

TEST_F(GridTest, CellsKeepWhatWasStoredAndRefuseOutOfRange) {
    EXPECT_TRUE(grid.SetText(2, 3, QStringLiteral("  text as given ")));
    EXPECT_EQ(grid.Text(2, 3), QStringLiteral("  text as given "));
    EXPECT_TRUE(grid.SetChecked(3, 2, true));
    EXPECT_TRUE(grid.IsChecked(3, 2));
    EXPECT_EQ(grid.Model().Check(3, 1), CellCheck::None);

    EXPECT_FALSE(grid.SetText(6, 0, QStringLiteral("x")));
    EXPECT_FALSE(grid.SetText(0, 4, QStringLiteral("x")));
    EXPECT_FALSE(grid.SetText(-1, 0, QStringLiteral("x")));
    EXPECT_EQ(grid.Text(99, 99), QString());

    // Overwriting and clearing texts reuses their slots without mixing cells up.
    for (int round = 0; round < 3; ++round) {
        for (int row = 0; row < 6; ++row) {
            grid.SetText(row, 1,
                         round == 1 ? QString() : QStringLiteral("r%1-%2").arg(round).arg(row));
        }
    }
    EXPECT_EQ(grid.Text(4, 1), QStringLiteral("r2-4"));
    EXPECT_EQ(grid.Text(2, 3), QStringLiteral("  text as given "));
}

TEST_F(GridTest, ShapeChangesKeepCellsAndHeaderRowsBecomeHeaders) {
    grid.SetText(0, 2, QStringLiteral("Top"));
    grid.SetText(4, 0, QStringLiteral("Row 4"));
    grid.SetText(4, 3, QStringLiteral("kept"));
    EXPECT_EQ(grid.Model().rowCount(), 5);
    EXPECT_EQ(grid.Model().columnCount(), 3);
    EXPECT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Top");
    EXPECT_EQ(grid.Model().headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), "Row 4");

    grid.SetCols(10);
    grid.SetRows(20);
    EXPECT_EQ(grid.Text(4, 3), QStringLiteral("kept"));
    grid.SetRows(4);  // drops row 4
    grid.SetRows(6);
    EXPECT_EQ(grid.Text(4, 3), QString());

    // Two header rows show as two lines of one header.
    grid.SetFixedRows(2);
    grid.SetText(1, 2, QStringLiteral("Sub"));
    EXPECT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Top\nSub");

    // Emptying a list leaves the header rows.
    grid.SetRows(grid.FixedRows());
    EXPECT_EQ(grid.Model().rowCount(), 0);
    EXPECT_EQ(grid.Text(0, 2), QStringLiteral("Top"));
}

TEST_F(GridTest, ViewsHearOfSetterChangesInOneBatch) {
    QSignalSpy changed(&grid.Model(), &QAbstractItemModel::dataChanged);
    grid.SetText(2, 1, QStringLiteral("a"));
    grid.SetChecked(4, 3, true);
    grid.SetText(3, 2, QStringLiteral("b"));
    EXPECT_EQ(changed.count(), 0);
    QApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    const auto top_left = changed[0][0].value<QModelIndex>();
    const auto bottom_right = changed[0][1].value<QModelIndex>();
    EXPECT_EQ(top_left, Index(2, 1));
    EXPECT_EQ(bottom_right, Index(4, 3));

    // A batch pending across a shrink is cut to the new shape.
    grid.SetText(5, 3, QStringLiteral("c"));
    grid.SetRows(3);
    QApplication::processEvents();
    for (const auto& args : changed) {
        EXPECT_LT(args[1].value<QModelIndex>().row(), 5);
    }
}

struct SortCase {
    const char* name;
    SortKind kind;
    std::vector<const char*> keys;
    std::vector<const char*> sorted;
};

class GridSortTest : public GridTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(GridSortTest, SortsDataRowsOnlyAndMovesWholeRows) {
    const SortCase& c = GetParam();
    grid.SetRows(1 + static_cast<int>(c.keys.size()));
    grid.SetText(0, 2, QStringLiteral("Header"));
    grid.SetColHidden(2, true);  // sorting on a hidden column works
    for (size_t i = 0; i < c.keys.size(); ++i) {
        const int row = 1 + static_cast<int>(i);
        grid.SetText(row, 2, QString::fromLatin1(c.keys[i]));
        grid.SetText(row, 3, QStringLiteral("payload ") + QString::fromLatin1(c.keys[i]));
        grid.SetChecked(row, 1, i % 2 == 0);
    }
    grid.SortRows(2, c.kind);
    EXPECT_EQ(grid.Text(0, 2), QStringLiteral("Header"));
    for (size_t i = 0; i < c.sorted.size(); ++i) {
        const int row = 1 + static_cast<int>(i);
        const QString key = QString::fromLatin1(c.sorted[i]);
        EXPECT_EQ(grid.Text(row, 2), key) << "row " << row;
        EXPECT_EQ(grid.Text(row, 3), QStringLiteral("payload ") + key);
        const auto original = std::find_if(c.keys.begin(), c.keys.end(), [&](const char* k) {
            return QString::fromLatin1(k) == key;
        });
        EXPECT_EQ(grid.IsChecked(row, 1), (original - c.keys.begin()) % 2 == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GridSortTest,
                         ::testing::Values(SortCase{"NumbersNotText",
                                                    SortKind::NumericAscending,
                                                    {"10", "9", "100", "2", "3232235777"},
                                                    {"2", "9", "10", "100", "3232235777"}},
                                           SortCase{"TextAfterNumbers",
                                                    SortKind::NumericAscending,
                                                    {"x", "1.5", "", "-3", "abc"},
                                                    {"-3", "1.5", "", "abc", "x"}},
                                           SortCase{"Text",
                                                    SortKind::TextAscending,
                                                    {"00-1B-02", "00-0A-FF", "10", "9"},
                                                    {"00-0A-FF", "00-1B-02", "10", "9"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, HiddenColumnsKeepTextAndSurviveShapeChanges) {
    grid.SetText(2, 2, QStringLiteral("secret"));
    grid.SetColHidden(2, true);
    EXPECT_TRUE(grid.isColumnHidden(1));
    grid.SetCols(8);
    grid.SetFixedRows(2);
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_FALSE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.Text(2, 2), QStringLiteral("secret"));
    grid.SetColHidden(2, false);
    EXPECT_FALSE(grid.isColumnHidden(1));

    // Widths: a column's own width survives a new default and shape changes.
    grid.SetColWidth(3, 80);
    grid.SetDefaultColWidth(30);
    grid.SetFixedRows(1);
    EXPECT_EQ(grid.columnWidth(2), 80);
    EXPECT_EQ(grid.columnWidth(4), 30);
}

TEST_F(GridTest, OnlyEditableDataCellsOfferEditing) {
    grid.SetChecked(2, 2, false);
    grid.SetColReadOnly(3, true);
    grid.SetCellReadOnly(4, 1, true);
    const auto flags = [&](int r, int c) { return grid.Model().flags(Index(r, c)); };
    EXPECT_TRUE(flags(2, 1) & Qt::ItemIsEditable);
    EXPECT_TRUE(flags(2, 2) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(flags(2, 2) & Qt::ItemIsEditable);
    EXPECT_FALSE(flags(2, 3) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    EXPECT_FALSE(flags(4, 1) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.Model().IsEditable(0, 1));  // header row
    EXPECT_FALSE(grid.Model().IsEditable(2, 0));  // header column
    grid.SetEditable(false);
    EXPECT_FALSE(flags(2, 1) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.Model().setData(Index(2, 1), QStringLiteral("x"), Qt::EditRole));
}

TEST_F(GridTest, TypedTextPassesBeforeEditValidateAndAfterEdit) {
    grid.SetText(2, 1, QStringLiteral("old"));
    std::vector<std::string> events;
    bool refuse_edit = false;
    QObject::connect(&grid, &GridWidget::BeforeEdit, [&](int r, int c, bool* cancel) {
        events.push_back("before " + std::to_string(r) + "," + std::to_string(c));
        *cancel = refuse_edit;
    });
    QObject::connect(&grid, &GridWidget::ValidateEdit,
                     [&](int, int, const QString& text, bool* cancel) {
                         events.push_back("validate " + text.toStdString());
                         *cancel = text == QStringLiteral("bad");
                     });
    QObject::connect(&grid, &GridWidget::AfterEdit, [&](int r, int c) {
        events.push_back("after " + grid.Text(r, c).toStdString());
    });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    const auto type = [&](const QString& text) {
        grid.setCurrentIndex(Index(2, 1));
        grid.edit(Index(2, 1));
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(Index(2, 1)));
        if (!editor) {
            return false;
        }
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the delegate commits queued
        return true;
    };
    ASSERT_TRUE(type(QStringLiteral("bad")));
    EXPECT_EQ(grid.Text(2, 1), QStringLiteral("old"));
    ASSERT_TRUE(type(QStringLiteral("new")));
    EXPECT_EQ(grid.Text(2, 1), QStringLiteral("new"));
    refuse_edit = true;
    EXPECT_FALSE(type(QStringLiteral("never")));
    EXPECT_EQ(grid.Text(2, 1), QStringLiteral("new"));
    EXPECT_EQ(events, (std::vector<std::string>{"before 2,1", "validate bad", "before 2,1",
                                                "validate new", "after new", "before 2,1"}));
}

TEST_F(GridTest, UserTicksRaiseCellChangedButSettersDoNot) {
    std::vector<std::pair<int, int>> changed;
    bool refuse = false;
    QObject::connect(&grid, &GridWidget::CellChanged,
                     [&](int r, int c) { changed.emplace_back(r, c); });
    QObject::connect(&grid, &GridWidget::BeforeEdit,
                     [&](int, int, bool* cancel) { *cancel = refuse; });
    grid.SetChecked(3, 2, false);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_TRUE(changed.empty());

    grid.setCurrentIndex(Index(3, 2));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_TRUE(grid.IsChecked(3, 2));
    // A click on the box in the middle of the cell toggles it; the cell's
    // edge only selects.
    const QRect cell = grid.visualRect(Index(3, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(grid.IsChecked(3, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(1, 1));
    EXPECT_FALSE(grid.IsChecked(3, 2));
    EXPECT_EQ(changed.size(), 2u);

    const bool before = grid.IsChecked(3, 2);
    refuse = true;
    EXPECT_FALSE(grid.Model().setData(Index(3, 2), Qt::Checked, Qt::CheckStateRole) &&
                 grid.IsChecked(3, 2) != before);
    EXPECT_EQ(grid.IsChecked(3, 2), before);
}

TEST_F(GridTest, SelectionSpansRowsAndCanBeReducedToOne) {
    QSignalSpy selection(&grid, &GridWidget::SelectionChanged);
    EXPECT_EQ(grid.Row(), -1);
    grid.SetSelectedRows(2, 4);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_GE(selection.count(), 1);
    grid.SetSelectedRows(grid.Row(), grid.Row());
    EXPECT_EQ(grid.RowSel(), 2);
    grid.SetSelectedRows(0, 0);  // header rows cannot be selected
    EXPECT_EQ(grid.Row(), -1);
    grid.SetSelectedRows(3, 3);
    grid.SortRows(1);  // selection follows nothing in particular but stays valid
    EXPECT_GE(grid.Row(), 1);
}

TEST_F(GridTest, ColoursComeFromASmallPalette) {
    EXPECT_TRUE(grid.SetBackColor(2, 1, Qt::red));
    EXPECT_EQ(grid.Model().data(Index(2, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(grid.Model().data(Index(2, 2), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(grid.SetBackColor(2, 1, QColor()));
    EXPECT_FALSE(grid.Model().data(Index(2, 1), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(grid.SetForeColor(2, 1, Qt::blue));
    EXPECT_EQ(grid.Model().ForeColor(2, 1), QColor(Qt::blue));

    int accepted = 0;
    for (int i = 0; i < 300; ++i) {
        accepted += grid.SetBackColor(3, 1, QColor::fromRgb(i % 256, i / 256, 7)) ? 1 : 0;
    }
    EXPECT_LE(accepted, 255);
    EXPECT_TRUE(grid.SetBackColor(3, 2, Qt::red));  // known colours still work
}

}  // namespace
}  // namespace vr6200::app
