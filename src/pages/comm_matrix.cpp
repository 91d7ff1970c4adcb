/*
 * Mirrors one flag per pair of units in a grid of check boxes. Build takes the units in slot
 * order, sizes a square grid with two header rows and two header columns, writes the names, sets
 * each cell from the row unit's flag, and then observes the units. refreshing_ makes OnCellChanged
 * ignore the class's own cell writes. OnCellChanged writes user ticks back to the units and undoes
 * ticks in cells that have no meaning. Update and OnObservableGone keep units_ in step with
 * renames, replacements and deaths.
 */
#include "pages/comm_matrix.h"

#include <string_view>

#include "dialogs/grid_widget.h"
#include "model/exchange.h"
#include "model/hints.h"
#include "model/model_names.h"
#include "model/system.h"

namespace vr6200::pages {

CommMatrix::CommMatrix(GridWidget& grid, CommKind kind, QObject* parent)
    : QObject(parent), grid_(grid), kind_(kind) {
    grid_.SetFixedRows(kHeaderRows);
    grid_.SetFixedCols(kHeaderCols);
    connect(&grid_, &GridWidget::CellChanged, this, &CommMatrix::OnCellChanged);
    // Starts as a 2x2 grid that holds only header cells until a system is built.
    Build(nullptr);
}

CommMatrix::~CommMatrix() = default;

void CommMatrix::Build(System* system) {
    // Cell changes made from here to the end of Build come from the model, not the user, so
    // OnCellChanged must not write them back.
    refreshing_ = true;
    // Stops observing the previous units before the list that names them is emptied.
    observations_.Clear();
    units_.clear();
    if (system != nullptr) {
        // Units fill the slots from 1 without gaps.
        for (int slot = 1; slot <= system->GetMaxExchange(); ++slot) {
            Exchange* unit = system->GetExchange(slot);
            if (unit == nullptr || std::string_view(unit->GetModelName()) == kModelNone) {
                // Stops at the first empty or model-less slot; no unit after it is shown.
                break;
            }
            units_.push_back(unit);
        }
    }
    const int count = static_cast<int>(units_.size());
    // With 3 units the grid is 5x5, and unit i sits at row and column i + 2.
    const int size = count + kHeaderRows;
    grid_.SetCols(size);
    grid_.SetRows(size);

    const QString number_header = tr("Equipment No.");
    grid_.SetText(0, 0, QString());
    grid_.SetText(0, 1, number_header);
    grid_.SetText(1, 0, number_header);
    grid_.SetText(1, 1, tr("Equipment name"));
    for (int i = 0; i < count; ++i) {
        WriteNames(i + kHeaderRows);
    }
    // One pass over the cells, each set once from its unit's flag.
    for (int i = 0; i < count; ++i) {
        const Exchange& row_unit = *units_[i];
        const int row = i + kHeaderRows;
        for (int j = 0; j < count; ++j) {
            bool ticked = false;
            if (kind_ == CommKind::kConnectable) {
                // Only the lower triangle (j < i) is read, from the row unit's flag keyed by the
                // column unit's id.
                ticked = j < i && row_unit.GetConnectable(units_[j]->GetExId()) != 0;
            } else {
                ticked = j != i && row_unit.GetReceiveMulticast(units_[j]->GetExId()) != 0;
            }
            grid_.SetChecked(row, j + kHeaderCols, ticked);
        }
    }
    // Observation starts only after every cell is written.
    for (Exchange* unit : units_) {
        observations_.Add(unit);
    }
    refreshing_ = false;
}

void CommMatrix::Drop() {
    observations_.Clear();
    units_.clear();
}

Exchange* CommMatrix::UnitAt(int index) const {
    const int i = index - kHeaderRows;
    // Header indices and out-of-range indices give null, as does a slot that Update or
    // OnObservableGone emptied.
    return i >= 0 && i < static_cast<int>(units_.size()) ? units_[i] : nullptr;
}

int CommMatrix::IndexOf(const Observable* unit) const {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (static_cast<const Observable*>(units_[i]) == unit) {
            return static_cast<int>(i) + kHeaderRows;
        }
    }
    return -1;
}

bool CommMatrix::IsMeaningful(int row, int col) const {
    if (row < kHeaderRows || col < kHeaderCols) {
        return false;
    }
    // Connectable example: row 4, column 3 is meaningful; row 3, column 4 is not. Multicast allows
    // every cell except the diagonal.
    return kind_ == CommKind::kConnectable ? col < row : col != row;
}

void CommMatrix::WriteNames(int index) {
    const Exchange* unit = UnitAt(index);
    if (unit == nullptr) {
        return;
    }
    const QString number = QString::number(unit->GetExId());
    // The name's bytes as they are (the units' single-byte code page).
    const std::string bytes = unit->GetExName();
    // fromLatin1 maps each byte to exactly one character.
    const QString name = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    grid_.SetText(index, 0, number);
    grid_.SetText(index, 1, name);
    // The same unit also heads its column, at the same index.
    grid_.SetText(0, index, number);
    grid_.SetText(1, index, name);
}

void CommMatrix::OnCellChanged(int row, int col) {
    // Header cells and the class's own writes never reach the model.
    if (refreshing_ || row < kHeaderRows || col < kHeaderCols) {
        return;
    }
    const bool ticked = grid_.IsChecked(row, col);
    Exchange* row_unit = UnitAt(row);
    Exchange* col_unit = UnitAt(col);
    if (!IsMeaningful(row, col) || row_unit == nullptr || col_unit == nullptr) {
        // No meaning (or a unit already gone): undone at once.
        if (ticked) {
            // The reset happens under refreshing_ so it does not come back into this method.
            refreshing_ = true;
            grid_.SetChecked(row, col, false);
            refreshing_ = false;
        }
        return;
    }
    if (kind_ == CommKind::kConnectable) {
        // Both units get the flag, which keeps it symmetric even though Build reads only the row
        // unit's copy.
        row_unit->SetConnectable(col_unit->GetExId(), ticked ? 1 : 0);
        col_unit->SetConnectable(row_unit->GetExId(), ticked ? 1 : 0);
    } else {
        // One direction only: the row unit receives the column unit's multicast.
        row_unit->SetReceiveMulticast(col_unit->GetExId(), ticked ? 1 : 0);
    }
}

void CommMatrix::Update(Observable* source, Hint hint) {
    if (hint == kHintExName) {
        // An unknown source gives -1, for which UnitAt returns null and WriteNames does nothing.
        WriteNames(IndexOf(source));
        return;
    }
    if (hint != kHintReplaced) {
        return;
    }
    // The registration moved to the slot's new unit (a change of model):
    // it takes the old one's row and column.
    auto* unit = dynamic_cast<Exchange*>(source);
    if (unit == nullptr) {
        return;
    }
    int index = IndexOf(unit);
    if (index < 0) {
        // Falls back to the slot's row: slot 3 maps to index 3 - 1 + 2 = 4, used only while inside
        // the unit rows.
        const int by_slot = unit->GetExId() - 1 + kHeaderRows;
        if (by_slot >= kHeaderRows && by_slot < UnitCount() + kHeaderRows) {
            index = by_slot;
        }
    }
    if (index < 0) {
        // A unit the matrix cannot place is no longer observed.
        observations_.Remove(unit);
        return;
    }
    if (std::string_view(unit->GetModelName()) == kModelNone) {
        // The unit was removed; the system's rebuild notice follows.
        units_[index - kHeaderRows] = nullptr;
        observations_.Remove(unit);
        return;
    }
    units_[index - kHeaderRows] = unit;
    WriteNames(index);
}

void CommMatrix::OnObservableGone(Observable* source) {
    const int index = IndexOf(source);
    if (index >= 0) {
        // The pointer is cleared so nothing dereferences the dead unit; its row and column stay in
        // the grid until the next Build.
        units_[index - kHeaderRows] = nullptr;
    }
}

}  // namespace vr6200::pages
