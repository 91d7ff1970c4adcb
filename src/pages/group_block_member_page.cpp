/*
 * Shows a matrix with one row per station, audio input and contact output of each unit, and one
 * column per block group; a tick means the row's member belongs to that group. Rebuild walks the
 * system, fills `rows_` plus lookup maps from member, unit and group to row, slot or number, and
 * watches the stations, inputs, units and groups. A ticked or unticked cell moves the member
 * between that group and group 0, which serves as "no group", then notifies both groups;
 * `applying_` keeps the page from refilling its own column in response. Observer callbacks refresh
 * texts, hide non-line inputs, re-point a row at a replacement station, or drop the pointers
 * involved and schedule a rebuild.
 */
#include "pages/group_block_member_page.h"

#include <QVBoxLayout>

#include "dialogs/grid_widget.h"
#include "model/block_group.h"
#include "model/exchange.h"
#include "model/ports.h"
#include "model/station.h"
#include "model/system.h"
#include "pages/model_text.h"
#include "pages/station_matrix.h"

namespace vr6200::pages {

// The leading columns are laid out by MakeStationMatrix, and the body starts after one header row.
// The grid row of data row i is kHeaderRows + i throughout.
static_assert(DlgGroupBlockMember::kLeadingCols == kStationMatrixLeadingCols &&
              DlgGroupBlockMember::kHeaderRows == 1);

namespace {

// Only inputs in PBX or TIE_LINE mode are shown; rows of other inputs are hidden, not removed.
bool IsLineInput(AudioIn& input) {
    const std::string mode = input.GetMode();
    return mode == "PBX" || mode == "TIE_LINE";
}

}  // namespace

DlgGroupBlockMember::DlgGroupBlockMember(QWidget* parent) : ConfigPage(parent) {
    setObjectName(QStringLiteral("group_block_member_page"));
    grid_ = MakeStationMatrix(this, QStringLiteral("group_member_matrix"), 120);
    connect(grid_, &app::GridWidget::CellChanged, this, &DlgGroupBlockMember::OnCellChanged);
    connect(grid_, &app::GridWidget::BeforeEdit, this, &DlgGroupBlockMember::OnBeforeEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    Rebuild();
}

DlgGroupBlockMember::~DlgGroupBlockMember() = default;

// Returns -1 for a member without a row, including nullptr, which is never entered.
int DlgGroupBlockMember::RowOf(const BlockGroupMember* member) const {
    const auto found = member_row_.find(member);
    return found == member_row_.end() ? -1 : found->second;
}

// nullptr for header rows, rows past the end and rows whose member has gone. Edits of these rows
// are refused.
BlockGroupMember* DlgGroupBlockMember::RowMember(int row) const {
    const int data = DataRow(row);
    return data >= 0 && data < static_cast<int>(rows_.size()) ? rows_[data].member : nullptr;
}

// Empties every container that points into the model, so no stale pointer survives into the next
// build.
void DlgGroupBlockMember::DropPointers() {
    rows_.clear();
    member_row_.clear();
    unit_slot_.clear();
    group_number_.clear();
    unit_first_row_.clear();
}

void DlgGroupBlockMember::AddRow(Row row) {
    // Computed before push_back, so the first body row is kHeaderRows.
    const int grid_row = kHeaderRows + static_cast<int>(rows_.size());
    rows_.push_back(row);
    if (row.member != nullptr) {
        member_row_[row.member] = grid_row;
    }
    // Stations and inputs are watched; contact outputs are not, and their rows go with their unit.
    if (row.station != nullptr) {
        Watched().Add(row.station);
    } else if (row.input != nullptr) {
        Watched().Add(row.input);
    }
}

void DlgGroupBlockMember::Rebuild() {
    DropPointers();
    Watched().Clear();
    System* system = CurrentSystem();
    // The body rows are dropped while the containers are empty and refilled.
    grid_->SetRows(kHeaderRows);
    group_count_ = system != nullptr ? system->GetMaxBlockGroup() : 0;
    if (system != nullptr) {
        const int units = system->GetUnitCount();
        // Indexed by slot 1 to units; a slot without a unit keeps -1.
        unit_first_row_.assign(static_cast<size_t>(units) + 1, -1);
        member_row_.reserve(static_cast<size_t>(units) * 34);
        for (int slot = 1; slot <= units; ++slot) {
            Exchange* unit = system->GetExchange(slot);
            if (unit == nullptr) {
                continue;
            }
            Watched().Add(unit);
            unit_slot_[unit] = slot;
            // Each unit's rows start with its stations in line order. OnWatchedReplaced finds a
            // station's row as this first row plus its line minus one.
            unit_first_row_[slot] = kHeaderRows + static_cast<int>(rows_.size());
            for (int line = 1; line <= unit->GetStationCount(); ++line) {
                Station* station = unit->GetStation(line);
                AddRow(Row{station, station, nullptr, slot});
            }
            for (int n = 1; n <= unit->GetAudioInCount(); ++n) {
                AudioIn* input = unit->GetAudioIn(n);
                AddRow(Row{input, nullptr, input, slot});
            }
            for (int n = 1; n <= unit->GetContactOutCount(); ++n) {
                AddRow(Row{unit->GetContactOut(n), nullptr, nullptr, slot});
            }
        }
        // Group 0 is watched and numbered too, but it has no column.
        for (int group = 0; group <= group_count_; ++group) {
            if (BlockGroup* block = system->GetBlockGroup(group)) {
                group_number_[block] = group;
                Watched().Add(block);
            }
        }
    }
    grid_->SetCols(kLeadingCols + group_count_);
    grid_->SetRows(kHeaderRows + static_cast<int>(rows_.size()));
    for (int group = 1; group <= group_count_; ++group) {
        grid_->SetText(0, ColumnOfGroup(group), tr("Group %1").arg(group));
    }
    for (int row = kHeaderRows; row < grid_->Rows(); ++row) {
        FillRowTexts(row);
        ApplyInputMode(row);
    }
    // Ticks for all groups in one pass, after every row exists.
    FillGroupColumns(1, group_count_);
}

void DlgGroupBlockMember::FillRowTexts(int row) {
    const Row& entry = rows_[DataRow(row)];
    const Exchange* unit =
        CurrentSystem() != nullptr ? CurrentSystem()->GetExchange(entry.slot) : nullptr;
    grid_->SetText(row, kColUnitNumber, unit != nullptr ? QString::number(unit->GetExId()) : "");
    grid_->SetText(row, kColUnitName, unit != nullptr ? FromModel(unit->GetExName()) : "");
    if (entry.station != nullptr) {
        const std::string number = entry.station->GetStaNo();
        grid_->SetText(row, kColLine, QString::number(entry.station->GetStaId()));
        // A station number "NONE" is shown as an empty cell.
        grid_->SetText(row, kColStationNumber, number == "NONE" ? QString() : FromModel(number));
        grid_->SetText(row, kColStationName, FromModel(entry.station->GetStaName()));
        return;
    }
    if (entry.input != nullptr) {
        // Input and contact-output rows have no station number or name; "-" fills both cells.
        grid_->SetText(row, kColLine, tr("PBX / Tie line %1").arg(entry.input->GetId()));
    } else if (auto* output = dynamic_cast<ContactOut*>(entry.member)) {
        grid_->SetText(row, kColLine, tr("Contact Output %1").arg(output->GetId()));
    }
    grid_->SetText(row, kColStationNumber, QStringLiteral("-"));
    grid_->SetText(row, kColStationName, QStringLiteral("-"));
}

void DlgGroupBlockMember::ApplyInputMode(int row) {
    AudioIn* input = rows_[DataRow(row)].input;
    if (input != nullptr) {
        grid_->SetRowHidden(row, !IsLineInput(*input));
    }
}

void DlgGroupBlockMember::FillGroupColumns(int first, int last) {
    System* system = CurrentSystem();
    if (system == nullptr || first > last) {
        return;
    }
    app::GridModel& model = grid_->Model();
    // Every cell of the range is cleared first, then only the members' cells are ticked. The cost
    // follows the members, not the cells.
    for (int row = kHeaderRows; row < grid_->Rows(); ++row) {
        for (int col = ColumnOfGroup(first); col <= ColumnOfGroup(last); ++col) {
            model.SetCheck(row, col, app::CellCheck::Unchecked);
        }
    }
    // One pass over each group's members.
    for (int group = first; group <= last; ++group) {
        const BlockGroup* block = system->GetBlockGroup(group);
        if (block == nullptr) {
            continue;
        }
        for (const BlockGroupMember* member : block->GetMembers()) {
            const int row = RowOf(member);
            // Members without a row in this matrix are skipped.
            if (row >= 0) {
                model.SetCheck(row, ColumnOfGroup(group), app::CellCheck::Checked);
            }
        }
    }
}

void DlgGroupBlockMember::OnBeforeEdit(int row, int col, bool* cancel) {
    // Only group cells of rows with a live member can be edited.
    if (row < kHeaderRows || col < kLeadingCols || RowMember(row) == nullptr) {
        *cancel = true;
    }
}

void DlgGroupBlockMember::OnCellChanged(int row, int col) {
    System* system = CurrentSystem();
    BlockGroupMember* member = RowMember(row);
    // Changes made while rebuilding, and columns outside the group range, are ignored.
    if (Rebuilding() || system == nullptr || member == nullptr || col < kLeadingCols ||
        col >= kLeadingCols + group_count_) {
        return;
    }
    // The first group column, kLeadingCols, is group 1.
    const int number = col - kLeadingCols + 1;
    BlockGroup* group = system->GetBlockGroup(number);
    BlockGroup* none = system->GetBlockGroup(0);
    BlockGroup* current = member->GetBlockGroup();
    const bool ticked = grid_->IsChecked(row, col);
    // A member already in another real group keeps it. Ticking a second group is undone with a
    // warning, so unticking the first group comes before choosing another.
    if (ticked && current != nullptr && current != none && current != group) {
        // One group at a time: the tick goes back, the message follows the event.
        grid_->SetChecked(row, col, false);
        Deferred().PostWarning(tr("Only one group can select at a time."));
        return;
    }
    // Unticking moves the member to group 0.
    BlockGroup* target = ticked ? group : none;
    // With no such group or nothing to move, the cell is set back to what the model holds.
    if (target == nullptr || current == target) {
        grid_->SetChecked(row, col, member->GetBlockGroup() == group);
        return;
    }
    target->MoveMember(member);
    // The cell shows where the member actually ended up after the move.
    grid_->SetChecked(row, col, member->GetBlockGroup() == group);
    // Both groups are notified, the old one being skipped when it was null. `applying_` keeps
    // OnWatchedUpdate from refilling this column for the page's own change.
    applying_ = true;
    for (BlockGroup* changed : {current, target}) {
        if (changed != nullptr) {
            changed->SetChanged();
            changed->NotifyObservers(kHintMembers);
        }
    }
    applying_ = false;
}

void DlgGroupBlockMember::OnWatchedUpdate(Observable* source, Hint hint) {
    // Groups are checked first, then units, then stations and inputs. Group 0 has no column, so
    // its member changes are not refilled.
    if (const auto group = group_number_.find(source); group != group_number_.end()) {
        if (hint == kHintMembers && !applying_ && group->second >= 1) {
            FillGroupColumns(group->second, group->second);
        }
        return;
    }
    if (const auto unit = unit_slot_.find(source); unit != unit_slot_.end()) {
        // A unit name change rewrites the unit-name cell of every row of that slot.
        if (hint == kHintExName) {
            const QString name = FromModel(static_cast<Exchange*>(source)->GetExName());
            for (size_t i = 0; i < rows_.size(); ++i) {
                if (rows_[i].slot == unit->second) {
                    grid_->SetText(kHeaderRows + static_cast<int>(i), kColUnitName, name);
                }
            }
        }
        return;
    }
    // Stations and line inputs: found through the member they are.
    BlockGroupMember* member = nullptr;
    if (auto* station = dynamic_cast<Station*>(source)) {
        member = station;
    } else if (auto* input = dynamic_cast<AudioIn*>(source)) {
        member = input;
    }
    // A source that is neither a station nor an input finds no row and is ignored.
    const int row = RowOf(member);
    if (row < 0) {
        return;
    }
    if (hint == kHintStaNo || hint == kHintStaName) {
        FillRowTexts(row);
    } else if (hint == kHintAudioInMode) {
        // A mode change may hide or show the input's row.
        ApplyInputMode(row);
    }
}

void DlgGroupBlockMember::OnWatchedReplaced(Observable* successor) {
    auto* station = dynamic_cast<Station*>(successor);
    if (station == nullptr) {
        // A successor that is not a station, such as a replaced unit, may bring other lines and
        // ports, so the whole matrix is rebuilt.
        ScheduleRebuild();  // a unit of another model: other lines and ports
        return;
    }
    const int slot = station->GetExNo();
    const int row = slot >= 1 && slot < static_cast<int>(unit_first_row_.size())
                        ? unit_first_row_[slot] + station->GetStaId() - 1
                        : -1;
    const int data = DataRow(row);
    // The computed row must be a station row of the same slot; otherwise the layout no longer fits
    // and the matrix is rebuilt.
    if (row < kHeaderRows || data >= static_cast<int>(rows_.size()) ||
        rows_[data].station == nullptr || rows_[data].slot != slot) {
        ScheduleRebuild();
        return;
    }
    Row& entry = rows_[data];
    // The row's map entry is re-keyed from the old station to its successor before the texts and
    // ticks are refilled from the successor.
    member_row_.erase(entry.member);
    entry.station = station;
    entry.member = station;
    member_row_[entry.member] = row;
    FillRowTexts(row);
    for (int group = 1; group <= group_count_; ++group) {
        grid_->SetChecked(
            row, ColumnOfGroup(group),
            station->GetBlockGroup() != nullptr && station->GetBlockGroup()->GetNumber() == group);
    }
}

void DlgGroupBlockMember::OnWatchedGone(Observable* gone) {
    // Compared only: a dead station or input is matched by address.
    for (Row& entry : rows_) {
        // The dead object's rows keep only their slot, so RowMember returns nullptr and edits are
        // refused until the rebuild.
        if (static_cast<const Observable*>(entry.station) == gone ||
            static_cast<const Observable*>(entry.input) == gone) {
            member_row_.erase(entry.member);
            entry = Row{nullptr, nullptr, nullptr, entry.slot};
        }
    }
    if (const auto unit = unit_slot_.find(gone); unit != unit_slot_.end()) {
        // Its contact outputs went with it (they tell nobody).
        for (Row& entry : rows_) {
            if (entry.slot == unit->second) {
                member_row_.erase(entry.member);
                entry = Row{nullptr, nullptr, nullptr, entry.slot};
            }
        }
        unit_slot_.erase(unit);
    }
    // A gone group loses its number, and any gone object schedules a full rebuild.
    group_number_.erase(gone);
    ScheduleRebuild();
}

}  // namespace vr6200::pages
