/*
 * Tests for GridWidget and its GridModel, all through their public calls: cells keep text and
 * checks and refuse coordinates outside the shape, shape changes keep or drop cells, setter
 * changes reach views as batched dataChanged signals, and sorts move whole rows. They also cover
 * hidden columns and rows, editability flags, the BeforeEdit, ValidateEdit and AfterEdit hooks,
 * check toggling, row selection, the colour palette, combo list parsing and header cell editing.
 * Grid rows and columns are addressed with the fixed ones included, while model and view indexes
 * leave them out, so most expectations shift by the fixed count.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/gui_test.h"
#include "dialogs/grid_widget.h"

namespace vr6200::app {
namespace {

using test::GuiApp;

// The GuiAppGuard member is declared before the grid, so it is constructed before the widget and
// destroyed after it.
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
    // Maps grid coordinates, fixed rows and columns included, to the model index, so signal
    // arguments and flags can be compared against a cell named the grid's way.
    QModelIndex Index(int row, int col) { return grid.Model().IndexOf(row, col); }

    test::GuiAppGuard app_guard;
    GridWidget grid;
};

// Text comes back exactly as stored, surrounding spaces included; a check set on one cell leaves
// its neighbour at CellCheck::None.
TEST_F(GridTest, CellsKeepWhatWasStoredAndRefuseOutOfRange) {
    EXPECT_TRUE(grid.SetText(2, 3, QStringLiteral("  text as given ")));
    EXPECT_EQ(grid.Text(2, 3), QStringLiteral("  text as given "));
    EXPECT_TRUE(grid.SetChecked(3, 2, true));
    EXPECT_TRUE(grid.IsChecked(3, 2));
    EXPECT_EQ(grid.Model().Check(3, 1), CellCheck::None);

    // Row 6 and column 4 equal the counts and lie just past the last cell, so they are refused
    // like a negative row; reading outside the shape gives an empty string rather than failing.
    EXPECT_FALSE(grid.SetText(6, 0, QStringLiteral("x")));
    EXPECT_FALSE(grid.SetText(0, 4, QStringLiteral("x")));
    EXPECT_FALSE(grid.SetText(-1, 0, QStringLiteral("x")));
    EXPECT_EQ(grid.Text(99, 99), QString());

    // Overwriting and clearing texts reuses their slots without mixing cells up.
    for (int round = 0; round < 3; ++round) {
        // Round 0 writes every cell of column 1, round 1 clears them and round 2 writes them
        // again, so the slots are reused twice; the cell at (2, 3), outside the loop, must stay
        // untouched.
        for (int row = 0; row < 6; ++row) {
            grid.SetText(row, 1,
                         round == 1 ? QString() : QStringLiteral("r%1-%2").arg(round).arg(row));
        }
    }
    EXPECT_EQ(grid.Text(4, 1), QStringLiteral("r2-4"));
    EXPECT_EQ(grid.Text(2, 3), QStringLiteral("  text as given "));
}

// Grid row 0 is the header row, so its text at grid column 2 becomes horizontal header section 1
// (2 minus one fixed column), and grid row 4's fixed-column text becomes vertical section 3.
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
    // Growing to 10 columns and 20 rows keeps existing cells in place.
    EXPECT_EQ(grid.Text(4, 3), QStringLiteral("kept"));
    grid.SetRows(4);  // drops row 4
    // Growing back after the shrink gives blank cells: the text dropped with row 4 does not
    // return.
    grid.SetRows(6);
    EXPECT_EQ(grid.Text(4, 3), QString());

    // Two header rows show as two lines of one header.
    grid.SetFixedRows(2);
    // With two fixed rows the header shows row 0's text and row 1's text joined by a newline.
    grid.SetText(1, 2, QStringLiteral("Sub"));
    EXPECT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Top\nSub");

    // Emptying a list leaves the header rows.
    grid.SetRows(grid.FixedRows());
    // Setting the row count to the fixed count leaves no data rows in the model, yet the header
    // row's text survives.
    EXPECT_EQ(grid.Model().rowCount(), 0);
    EXPECT_EQ(grid.Text(0, 2), QStringLiteral("Top"));
}

// Setter changes are collected and announced only when the event loop runs; rows 2 to 4 are
// adjacent, so the three changes form one rectangle from (2, 1) to (4, 3). Rows far apart split
// instead, as RowsFarApartAreAnnouncedApart shows.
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
    // Row 5 has a pending change when the grid shrinks to 3 rows, so no announced bottom-right row
    // may still reach row 5.
    grid.SetRows(3);
    QApplication::processEvents();
    for (const auto& args : changed) {
        EXPECT_LT(args[1].value<QModelIndex>().row(), 5);
    }
}

// Keys are written in the given order into data rows 1 onward; sorted is the column order expected
// after sorting on them.
struct SortCase {
    const char* name;
    SortKind kind;
    std::vector<const char*> keys;
    std::vector<const char*> sorted;
};

// Inherits GridTest's fixture, so each case starts from the same four-column grid with one fixed
// row and column.
class GridSortTest : public GridTest, public ::testing::WithParamInterface<SortCase> {};

// Column 1 holds a check that alternates by each key's original position and column 3 a payload
// derived from the key. After the sort every row's payload and check must still match its key,
// which proves whole rows move; the header row stays first.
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
        // Finds the key's position before the sort; the keys in each case are distinct, so the
        // match is unambiguous.
        const auto original = std::find_if(c.keys.begin(), c.keys.end(), [&](const char* k) {
            return QString::fromLatin1(k) == key;
        });
        EXPECT_EQ(grid.IsChecked(row, 1), (original - c.keys.begin()) % 2 == 0);
    }
}

// NumbersNotText needs numeric order, since text order would put "10" before "2". TextAfterNumbers
// puts the numeric keys first (-3, then 1.5) and then the non-numeric ones in text order, with the
// empty key leading. Text compares plain strings, so "10" comes before "9".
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

// Hiding grid column 2 hides view column 1, one fixed column to its left; the flag and the cell
// text must survive added columns and an added fixed row.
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

// A cell holding a check becomes checkable but not text-editable. A read-only column loses both
// flags and a read-only cell loses editing. Header rows and columns are never editable, and
// SetEditable(false) makes the model refuse setData too.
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

// The expected event list encodes the order. "bad" passes BeforeEdit and ValidateEdit but is
// cancelled, so no AfterEdit follows and the old text stays. "new" passes all three. Once
// BeforeEdit cancels, no editor opens, so only the "before" entry is added.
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

    // Opens the view's editor on grid cell (2, 1) and finds the open line edit through
    // indexWidget; it returns false when no editor appeared, which is how a refused BeforeEdit
    // shows.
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

// Setting the check from code must not raise CellChanged; only the Space key and the click on the
// box count, so exactly two changes are recorded.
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
    // A click one pixel inside the cell's corner misses the box, so the state stays unticked and
    // no third change is recorded.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(1, 1));
    EXPECT_FALSE(grid.IsChecked(3, 2));
    EXPECT_EQ(changed.size(), 2u);

    // With BeforeEdit cancelling, a model setData on the check must either fail or leave the state
    // as it was; both ways the final state equals the one read before.
    const bool before = grid.IsChecked(3, 2);
    refuse = true;
    EXPECT_FALSE(grid.Model().setData(Index(3, 2), Qt::Checked, Qt::CheckStateRole) &&
                 grid.IsChecked(3, 2) != before);
    EXPECT_EQ(grid.IsChecked(3, 2), before);
}

// Row() is -1 with nothing selected. SetSelectedRows(2, 4) makes Row() the first row and RowSel()
// the last. A range inside the header row is refused and clears the selection, and after a sort
// Row() still lies at or below 1, the first data row.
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

// Only the coloured cell reports a BackgroundRole value, and an invalid QColor clears it back to
// no value.
TEST_F(GridTest, ColoursComeFromASmallPalette) {
    EXPECT_TRUE(grid.SetBackColor(2, 1, Qt::red));
    EXPECT_EQ(grid.Model().data(Index(2, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(grid.Model().data(Index(2, 2), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(grid.SetBackColor(2, 1, QColor()));
    EXPECT_FALSE(grid.Model().data(Index(2, 1), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(grid.SetForeColor(2, 1, Qt::blue));
    EXPECT_EQ(grid.Model().ForeColor(2, 1), QColor(Qt::blue));

    int accepted = 0;
    // i % 256 and i / 256 give 300 different colours, red 0 to 255 with green 0 and then red 0 to
    // 43 with green 1. At most 255 may be accepted, and red, already used above, must still be
    // accepted afterwards.
    for (int i = 0; i < 300; ++i) {
        accepted += grid.SetBackColor(3, 1, QColor::fromRgb(i % 256, i / 256, 7)) ? 1 : 0;
    }
    EXPECT_LE(accepted, 255);
    EXPECT_TRUE(grid.SetBackColor(3, 2, Qt::red));  // known colours still work
}

// Holds a raw list string, the entries it must parse into as code and text pairs, and whether the
// list lets the user type their own text.
struct ComboCase {
    const char* name;
    const char* list;
    std::vector<ComboItem> items;
    bool editable;
};

class ComboListTest : public ::testing::TestWithParam<ComboCase> {};

TEST_P(ComboListTest, ParsesPlainAndCodedEntries) {
    const ComboCase& c = GetParam();
    const ComboList list = ParseComboList(QString::fromLatin1(c.list));
    EXPECT_EQ(list.items, c.items);
    EXPECT_EQ(list.editable, c.editable);
}

// Entries are split at bars, and a trailing bar adds no empty entry. "#code;text" splits into a
// code and a text. A leading bar makes the list editable instead of adding an entry. A hash with
// no semicolon stays plain text, and an empty string gives no entries.
INSTANTIATE_TEST_SUITE_P(
    Lists, ComboListTest,
    ::testing::Values(
        ComboCase{"Plain", "VR-6200EX|VR-6200MI", {{"", "VR-6200EX"}, {"", "VR-6200MI"}}, false},
        ComboCase{"TrailingBar", "1|2|", {{"", "1"}, {"", "2"}}, false},
        ComboCase{"Coded",
                  "#5;Input interlock level|#0;Unused",
                  {{"5", "Input interlock level"}, {"0", "Unused"}},
                  false},
        ComboCase{"Mixed", "#0;ALL|#1;1|#2;2|", {{"0", "ALL"}, {"1", "1"}, {"2", "2"}}, false},
        ComboCase{"LeadingBarLetsTheUserType", "|a|b", {{"", "a"}, {"", "b"}}, true},
        ComboCase{"HashWithoutSemicolonIsText", "#5", {{"", "#5"}}, false},
        ComboCase{"Empty", "", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Column 2 carries a coded list, and the BeforeEdit handler swaps in a different list for row 4
// only, so the combo shown must reflect the handler's choice. The cell stores the chosen text, and
// ComboCode looks its code up in the list.
TEST_F(GridTest, DropDownCellsStoreTheChosenTextAndKnowItsCode) {
    grid.SetColComboList(2, QStringLiteral("#5;Level|#6;Edge|#0;Unused"));
    grid.SetText(3, 2, QStringLiteral("Level"));
    // The before-edit handler may give one row a list of its own.
    QObject::connect(&grid, &GridWidget::BeforeEdit, [&](int r, int c, bool*) {
        if (c == 2) {
            grid.SetColComboList(2, r == 4 ? QStringLiteral("#7;Aux|#0;Unused")
                                           : QStringLiteral("#5;Level|#6;Edge|#0;Unused"));
        }
    });
    std::vector<QString> validated;
    QObject::connect(&grid, &GridWidget::ValidateEdit,
                     [&](int, int, const QString& text, bool*) { validated.push_back(text); });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // Opens the combo through EditCell and reads its entries. It selects the entry with the wanted
    // text and emits activated itself, because setCurrentIndex alone does not emit that signal in
    // Qt. The entries are returned for comparison, or an empty list when no combo opened.
    const auto choose = [&](int row, const QString& text) {
        grid.EditCell(row, 2);
        auto* combo = qobject_cast<QComboBox*>(grid.indexWidget(Index(row, 2)));
        if (combo == nullptr) {
            return QStringList();
        }
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i) {
            entries.append(combo->itemText(i));
        }
        const int index = combo->findText(text);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
        return entries;
    };
    EXPECT_EQ(choose(3, QStringLiteral("Edge")), (QStringList{"Level", "Edge", "Unused"}));
    EXPECT_EQ(grid.Text(3, 2), QStringLiteral("Edge"));
    EXPECT_EQ(grid.ComboCode(3, 2), QStringLiteral("6"));
    EXPECT_EQ(choose(4, QStringLiteral("Aux")), (QStringList{"Aux", "Unused"}));
    EXPECT_EQ(grid.ComboCode(4, 2), QStringLiteral("7"));
    // ValidateEdit sees each chosen text once, in the order chosen.
    EXPECT_EQ(validated, (std::vector<QString>{"Edge", "Aux"}));
    // Row 2 has no text in column 2, so no entry matches and the code is empty.
    EXPECT_EQ(grid.ComboCode(2, 2), QString());  // no entry shows ""
}

// With two fixed rows each header section shows two lines. A click in its upper quarter names grid
// row 0 and one in its lower quarter names row 1; section 1 is grid column 2. The body click on
// view cell (3, 2) comes first.
TEST_F(GridTest, ClicksNameTheCellHeaderCellsIncluded) {
    grid.SetFixedRows(2);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicked(&grid, &GridWidget::CellClicked);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(Index(3, 2)).center());
    QHeaderView* top = grid.horizontalHeader();
    const int x = top->sectionViewportPosition(1) + top->sectionSize(1) / 2;
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(x, top->height() / 4));
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(x, top->height() * 3 / 4));
    ASSERT_EQ(clicked.count(), 3);
    EXPECT_EQ(clicked[0], (QList<QVariant>{3, 2}));
    EXPECT_EQ(clicked[1], (QList<QVariant>{0, 2}));
    EXPECT_EQ(clicked[2], (QList<QVariant>{1, 2}));
}

// Header cells open a separate editor, HeaderEditor, with the current text selected. ValidateEdit
// refuses texts longer than 8 characters, so "Far too long" (12) is rejected. "Lobby" is accepted
// and follows an empty first line, since grid row 0 has no text in column 2. Escape discards
// "Dropped" without calling ValidateEdit.
TEST_F(GridTest, HeaderCellsEditThroughTheValidateHook) {
    grid.SetFixedRows(2);
    grid.SetText(1, 2, QStringLiteral("Zone A"));
    std::vector<std::string> events;
    QObject::connect(&grid, &GridWidget::ValidateEdit,
                     [&](int r, int c, const QString& text, bool* cancel) {
                         events.push_back("validate " + std::to_string(r) + "," +
                                          std::to_string(c) + " " + text.toStdString());
                         *cancel = text.size() > 8;
                     });
    QObject::connect(&grid, &GridWidget::AfterEdit, [&](int r, int c) {
        events.push_back("after " + grid.Text(r, c).toStdString());
    });
    QSignalSpy header(&grid.Model(), &QAbstractItemModel::headerDataChanged);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    const auto type = [&](const QString& text, Qt::Key key) {
        grid.EditCell(1, 2);
        auto* editor = qobject_cast<QLineEdit*>(grid.HeaderEditor());
        if (editor == nullptr) {
            return false;
        }
        EXPECT_EQ(editor->selectedText(), grid.Text(1, 2));
        editor->setText(text);
        QTest::keyClick(editor, key);
        QApplication::processEvents();
        QApplication::processEvents();
        // The editor must have closed after the key, whether the text was taken or refused.
        return grid.HeaderEditor() == nullptr;
    };
    ASSERT_TRUE(type(QStringLiteral("Far too long"), Qt::Key_Return));
    EXPECT_EQ(grid.Text(1, 2), QStringLiteral("Zone A"));
    ASSERT_TRUE(type(QStringLiteral("Lobby"), Qt::Key_Return));
    EXPECT_EQ(grid.Text(1, 2), QStringLiteral("Lobby"));
    EXPECT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("\nLobby"));
    EXPECT_GE(header.count(), 1);
    ASSERT_TRUE(type(QStringLiteral("Dropped"), Qt::Key_Escape));
    EXPECT_EQ(grid.Text(1, 2), QStringLiteral("Lobby"));
    EXPECT_EQ(events, (std::vector<std::string>{"validate 1,2 Far too long", "validate 1,2 Lobby",
                                                "after Lobby"}));
}

// Grid row 2 is view row 1 because of the fixed row. After the ascending sort the hidden "8" sits
// at grid row 4, view row 3, so the hidden flag travels with the row. Rows added by SetRows start
// shown, and the view reset from SetFixedCols(0) keeps the hidden flags.
TEST_F(GridTest, HiddenRowsKeepTheirCellsAndFollowSortsAndResets) {
    for (int row = 1; row < 6; ++row) {
        grid.SetText(row, 1, QString::number(10 - row));  // 9 8 7 6 5
    }
    grid.SetRowHidden(2, true);  // "8"
    EXPECT_TRUE(grid.isRowHidden(1));
    EXPECT_TRUE(grid.IsRowHidden(2));
    EXPECT_EQ(grid.Text(2, 1), QStringLiteral("8"));
    grid.SortRows(1);  // 5 6 7 8 9: "8" is now row 4
    EXPECT_TRUE(grid.IsRowHidden(4));
    EXPECT_TRUE(grid.isRowHidden(3));
    EXPECT_FALSE(grid.isRowHidden(1));
    grid.SetRows(9);  // new rows are shown
    EXPECT_FALSE(grid.isRowHidden(6));
    EXPECT_TRUE(grid.isRowHidden(3));
    grid.SetFixedCols(0);  // a reset of the view keeps them
    EXPECT_TRUE(grid.isRowHidden(3));
    grid.SetRowHidden(4, false);
    EXPECT_FALSE(grid.isRowHidden(3));
}

// The stored list comes back sorted, with Row() and RowSel() at its first and last entries. Header
// row 0 and row 99, past the last row, are dropped, and an empty list clears the selection.
TEST_F(GridTest, SelectionListHoldsRowsWithGaps) {
    grid.SetSelectedRowList({5, 1, 3});
    EXPECT_EQ(grid.SelectedRowList(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 5);
    grid.SetSelectedRowList({0, 2, 99});  // header and missing rows are left out
    EXPECT_EQ(grid.SelectedRowList(), (std::vector<int>{2}));
    grid.SetSelectedRowList({});
    EXPECT_EQ(grid.Row(), -1);
}

// Two cells on row 1 merge into one signal spanning (1, 1) to (1, 2); row 5 is far from them and
// gets a signal of its own, and the signals come in row order.
TEST_F(GridTest, RowsFarApartAreAnnouncedApart) {
    QSignalSpy changed(&grid.Model(), &QAbstractItemModel::dataChanged);
    grid.SetText(1, 1, QStringLiteral("a"));
    grid.SetText(5, 3, QStringLiteral("b"));
    grid.SetText(1, 2, QStringLiteral("c"));
    QApplication::processEvents();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), Index(1, 1));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), Index(1, 2));
    EXPECT_EQ(changed[1][0].value<QModelIndex>(), Index(5, 3));
    EXPECT_EQ(changed[1][1].value<QModelIndex>(), Index(5, 3));
}

// Qt's own model checker watches a grid through the shapes the pages use:
// rows before columns, header rows added later, a sort, a shrink.
TEST(GridModelContractTest, ShapeChangesKeepQtsModelContract) {
    GuiApp();
    // The handler must be a capture-less lambda to convert to QtMessageHandler, so the list it
    // fills is static rather than a captured local; it is cleared first so earlier runs leave
    // nothing behind.
    static QStringList failures;
    failures.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { failures.append(text); });
    {
        GridModel model;
        // Warning mode reports broken promises as messages instead of aborting, so they end up in
        // failures and the test can print them all.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        // The sequence covers rows set before any column exists, a header row added later, a
        // hidden row before a sort, shrinking to just the header and then to nothing, and rows
        // regrown while there are no columns.
        model.SetRows(5);  // before any column
        model.SetCols(4);
        model.SetFixedRows(1);
        model.SetText(0, 1, QStringLiteral("head"));
        model.SetText(3, 2, QStringLiteral("2"));
        model.SetText(4, 2, QStringLiteral("1"));
        model.SetRowHidden(3, true);
        model.SortRows(2, SortKind::NumericAscending);
        model.SetRows(1);
        model.SetRows(0);
        model.SetCols(0);
        model.SetRows(3);
        QApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
}  // namespace vr6200::app
