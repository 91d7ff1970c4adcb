// The unit-against-unit matrix of the communication pages: its layout, the
// flags it shows, what a tick writes and which ticks are undone, and how it
// follows the units' names and replacements.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <memory>
#include <string>

#include "app/gui_test.h"
#include "dialogs/grid_widget.h"
#include "model/model_names.h"
#include "model/system.h"
#include "pages/comm_matrix.h"

namespace vr6200::pages {
namespace {

using app::CellCheck;

// A system of three units (exchange, multi-interface unit, exchange) named
// U1 to U3, no pair connected and no multicast received, and a grid.
struct MatrixSystem {
    explicit MatrixSystem(int units = 3) {
        system_.Load();
        for (int slot = 1; slot <= units; ++slot) {
            system_.InsertUnit(slot, slot == 2 ? kModelVR6200MI : kModelVR6200EX);
            Unit(slot).SetExName("U" + std::to_string(slot));
        }
        // Start from no pair connected and no multicast received.
        for (int i = 1; i <= units; ++i) {
            for (int j = 1; j <= units; ++j) {
                Unit(i).SetConnectable(j, 0);
                Unit(i).SetReceiveMulticast(j, 0);
            }
        }
    }
    Exchange& Unit(int slot) { return *system_.GetExchange(slot); }
    // Grid index of slot n's row and column.
    static int At(int slot) { return slot + 1; }

    // What a click on a check box does.
    bool Click(int row_slot, int col_slot, bool ticked) {
        const QModelIndex index = grid_.Model().IndexOf(At(row_slot), At(col_slot));
        return grid_.Model().setData(index, ticked ? Qt::Checked : Qt::Unchecked,
                                     Qt::CheckStateRole);
    }
    bool Ticked(int row_slot, int col_slot) const {
        return grid_.IsChecked(At(row_slot), At(col_slot));
    }

    test::GuiAppGuard app_;
    VR6200System system_;
    GridWidget grid_;
    QAbstractItemModelTester tester_{&grid_.Model(),
                                     QAbstractItemModelTester::FailureReportingMode::Warning};
};

class CommMatrixTest : public ::testing::TestWithParam<CommKind>, protected MatrixSystem {};
class CommMatrixFlags : public ::testing::Test, protected MatrixSystem {};

TEST_P(CommMatrixTest, HeadersNumberAndNameEveryUnitAndAnEmptySystemShowsOnlyThem) {
    CommMatrix matrix(grid_, GetParam());
    EXPECT_EQ(grid_.Rows(), 2);
    EXPECT_EQ(grid_.Cols(), 2);

    matrix.Build(&system_);
    ASSERT_EQ(grid_.Rows(), 5);
    ASSERT_EQ(grid_.Cols(), 5);
    EXPECT_EQ(grid_.FixedRows(), 2);
    EXPECT_EQ(grid_.FixedCols(), 2);
    EXPECT_EQ(grid_.Text(0, 1), "Equipment No.");
    EXPECT_EQ(grid_.Text(1, 0), "Equipment No.");
    EXPECT_EQ(grid_.Text(1, 1), "Equipment name");
    for (int slot = 1; slot <= 3; ++slot) {
        const QString name = QString::fromStdString("U" + std::to_string(slot));
        EXPECT_EQ(grid_.Text(At(slot), 0), QString::number(slot));
        EXPECT_EQ(grid_.Text(At(slot), 1), name);
        EXPECT_EQ(grid_.Text(0, At(slot)), QString::number(slot));
        EXPECT_EQ(grid_.Text(1, At(slot)), name);
        EXPECT_EQ(matrix.UnitAt(At(slot)), &Unit(slot));
        for (int other = 1; other <= 3; ++other) {
            EXPECT_NE(grid_.Model().Check(At(slot), At(other)), CellCheck::None)
                << "every cell is a check box";
        }
    }

    VR6200System empty;
    empty.Load();
    matrix.Build(&empty);
    EXPECT_EQ(grid_.Rows(), 2);
    EXPECT_EQ(grid_.Cols(), 2);
    EXPECT_EQ(matrix.UnitCount(), 0);
    matrix.Build(nullptr);
    EXPECT_EQ(grid_.Rows(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothPages, CommMatrixTest,
                         ::testing::Values(CommKind::kConnectable, CommKind::kReceiveMulticast));

TEST_F(CommMatrixFlags, TheNetworkMatrixShowsConnectabilityBelowTheDiagonalOnly) {
    Unit(3).SetConnectable(1, 1);  // both sides
    Unit(2).SetReceiveMulticast(1, 1);
    CommMatrix matrix(grid_, CommKind::kConnectable);
    matrix.Build(&system_);
    EXPECT_TRUE(Ticked(3, 1));
    EXPECT_FALSE(Ticked(1, 3)) << "the upper triangle is never ticked";
    EXPECT_FALSE(Ticked(2, 1)) << "multicast is not shown here";
    EXPECT_FALSE(Ticked(1, 1));
}

TEST_F(CommMatrixFlags, TheMulticastMatrixShowsEachDirectionOffTheDiagonal) {
    Unit(1).SetReceiveMulticast(3, 1);
    Unit(1).SetReceiveMulticast(1, 1);  // a flag for itself has no cell
    Unit(3).SetConnectable(2, 1);
    CommMatrix matrix(grid_, CommKind::kReceiveMulticast);
    matrix.Build(&system_);
    EXPECT_TRUE(Ticked(1, 3));
    EXPECT_FALSE(Ticked(3, 1));
    EXPECT_FALSE(Ticked(1, 1));
    EXPECT_FALSE(Ticked(3, 2)) << "connectability is not shown here";
}

// A click on one cell, and what it leaves in the units and the grid.
struct ClickCase {
    const char* what;
    CommKind kind;
    int row, col;      // slots of the row and column unit
    bool cell_after;   // the clicked cell afterwards
    int conn_row_col;  // row unit's connectable flag for the column slot
    int conn_col_row;  // column unit's connectable flag for the row slot
    int recv_row_col;  // row unit's receive-multicast flag for the column slot
    int recv_col_row;  // column unit's receive-multicast flag for the row slot
};

TEST(CommMatrixClicks, ATickWritesItsUnitsAndMeaninglessTicksAreUndone) {
    const ClickCase cases[] = {
        {"network below the diagonal", CommKind::kConnectable, 3, 1, true, 1, 1, 0, 0},
        {"network above the diagonal", CommKind::kConnectable, 1, 3, false, 0, 0, 0, 0},
        {"network diagonal", CommKind::kConnectable, 2, 2, false, 0, 0, 0, 0},
        {"multicast one direction", CommKind::kReceiveMulticast, 1, 3, true, 0, 0, 1, 0},
        {"multicast other direction", CommKind::kReceiveMulticast, 3, 1, true, 0, 0, 1, 0},
        {"multicast diagonal", CommKind::kReceiveMulticast, 2, 2, false, 0, 0, 0, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        MatrixSystem f;
        CommMatrix matrix(f.grid_, c.kind);
        matrix.Build(&f.system_);
        f.grid_.Model().FlushChanges();
        QSignalSpy changed(&f.grid_.Model(), &QAbstractItemModel::dataChanged);
        ASSERT_TRUE(f.Click(c.row, c.col, true));
        f.grid_.Model().FlushChanges();
        EXPECT_EQ(f.Ticked(c.row, c.col), c.cell_after);
        EXPECT_EQ(f.Unit(c.row).GetConnectable(c.col), c.conn_row_col);
        EXPECT_EQ(f.Unit(c.col).GetConnectable(c.row), c.conn_col_row);
        EXPECT_EQ(f.Unit(c.row).GetReceiveMulticast(c.col), c.recv_row_col);
        EXPECT_EQ(f.Unit(c.col).GetReceiveMulticast(c.row), c.recv_col_row);
        // Only the clicked cell was announced.
        const QModelIndex cell =
            f.grid_.Model().IndexOf(MatrixSystem::At(c.row), MatrixSystem::At(c.col));
        for (const QList<QVariant>& args : changed) {
            EXPECT_EQ(args[0].toModelIndex(), cell);
            EXPECT_EQ(args[1].toModelIndex(), cell);
        }
        // The other cells kept their state.
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                if (i != c.row || j != c.col) {
                    EXPECT_FALSE(f.Ticked(i, j)) << i << "," << j;
                }
            }
        }
        if (c.cell_after) {
            ASSERT_TRUE(f.Click(c.row, c.col, false));
            EXPECT_FALSE(f.Ticked(c.row, c.col));
            EXPECT_EQ(f.Unit(c.row).GetConnectable(c.col), 0);
            EXPECT_EQ(f.Unit(c.col).GetConnectable(c.row), 0);
            EXPECT_EQ(f.Unit(c.row).GetReceiveMulticast(c.col), 0);
        }
    }
}

TEST_P(CommMatrixTest, NamesFollowTheUnitsWithoutARebuild) {
    CommMatrix matrix(grid_, GetParam());
    matrix.Build(&system_);
    Unit(1).SetReceiveMulticast(3, 1);  // not announced: the matrix must not rebuild
    Unit(3).SetConnectable(1, 1);
    grid_.Model().FlushChanges();
    QSignalSpy data(&grid_.Model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&grid_.Model(), &QAbstractItemModel::modelReset);

    ASSERT_EQ(Unit(2).SetExName("LOBBY"), 1);
    Unit(2).NotifyObservers(kHintExName);
    grid_.Model().FlushChanges();
    EXPECT_EQ(grid_.Text(At(2), 1), "LOBBY");
    EXPECT_EQ(grid_.Text(1, At(2)), "LOBBY");
    EXPECT_EQ(grid_.Text(At(2), 0), "2");
    EXPECT_TRUE(data.isEmpty()) << "a name touches only the header cells";
    EXPECT_TRUE(reset.isEmpty());
    EXPECT_FALSE(Ticked(1, 3));
    EXPECT_FALSE(Ticked(3, 1));
}

TEST_P(CommMatrixTest, AReplacedUnitKeepsItsRowAndTheMatrixWritesTheNewOne) {
    CommMatrix matrix(grid_, GetParam());
    matrix.Build(&system_);
    Exchange* replaced = system_.ChangeExchangeModel(2, kModelVR6700MS);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(matrix.UnitAt(At(2)), replaced);
    EXPECT_EQ(grid_.Text(At(2), 1), QString::fromStdString(replaced->GetExName()));
    EXPECT_EQ(grid_.Text(1, At(2)), QString::fromStdString(replaced->GetExName()));

    ASSERT_TRUE(Click(2, 1, true));
    if (GetParam() == CommKind::kConnectable) {
        EXPECT_EQ(replaced->GetConnectable(1), 1);
        EXPECT_EQ(Unit(1).GetConnectable(2), 1);
    } else {
        EXPECT_EQ(replaced->GetReceiveMulticast(1), 1);
    }
    replaced->SetExName("DOOR");
    replaced->NotifyObservers(kHintExName);
    EXPECT_EQ(grid_.Text(At(2), 1), "DOOR");
}

TEST_P(CommMatrixTest, ClearingTheSystemUnderTheMatrixLeavesNoUnitBehind) {
    CommMatrix matrix(grid_, GetParam());
    matrix.Build(&system_);
    system_.Clear();
    for (int index = 2; index < 5; ++index) {
        EXPECT_EQ(matrix.UnitAt(index), nullptr);
    }
    // A click before the rebuild writes nothing (and reaches no freed unit).
    EXPECT_TRUE(Click(3, 1, true));
    EXPECT_FALSE(Ticked(3, 1));
    system_.Initialize();
    matrix.Build(&system_);
    EXPECT_EQ(grid_.Rows(), 2);
}

}  // namespace
}  // namespace vr6200::pages
