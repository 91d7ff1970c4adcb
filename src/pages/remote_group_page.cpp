/*
 * Shows a grid with one row per line of each unit whose GetModelFlag17() is 1, and one tick column
 * per remote answer group, and turns ticks into membership changes on the system's groups. Rebuild
 * fills the rows_, row_of_, unit_slot_ and unit_first_row_ caches from the system and watches
 * every unit, station and group it shows. The watch callbacks then patch single rows or columns,
 * or schedule a new Rebuild when the shape changes. A group column may hold no group: New adds
 * such a column, the first tick brings a group, and removing the last member deletes it again.
 * OnBeforeEdit limits editing to the tick cells of station rows, and OnCellChanged writes each
 * tick to the model and then resets the cell from it.
 */
#include "pages/remote_group_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/grid_widget.h"
#include "model/exchange.h"
#include "model/remote_group.h"
#include "model/station.h"
#include "model/system.h"
#include "pages/model_text.h"
#include "pages/station_matrix.h"

namespace vr6200::pages {

// The grid comes from MakeStationMatrix, so the column and header-row indices used on this page
// must agree with the layout it builds.
static_assert(DlgRemoteGrp::kLeadingCols == kStationMatrixLeadingCols &&
              DlgRemoteGrp::kHeaderRows == 1);

DlgRemoteGrp::DlgRemoteGrp(QWidget* parent) : ConfigPage(parent) {
    setObjectName(QStringLiteral("remote_group_page"));
    grid_ = MakeStationMatrix(this, QStringLiteral("remote_group_matrix"), 70);
    connect(grid_, &app::GridWidget::CellChanged, this, &DlgRemoteGrp::OnCellChanged);
    connect(grid_, &app::GridWidget::BeforeEdit, this, &DlgRemoteGrp::OnBeforeEdit);

    new_button_ = new QPushButton(tr("New"), this);
    new_button_->setObjectName(QStringLiteral("remote_group_new"));
    delete_button_ = new QPushButton(tr("Delete"), this);
    delete_button_->setObjectName(QStringLiteral("remote_group_delete"));
    connect(new_button_, &QPushButton::clicked, this, &DlgRemoteGrp::NewGroup);
    connect(delete_button_, &QPushButton::clicked, this, &DlgRemoteGrp::DeleteGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(new_button_);
    buttons->addWidget(delete_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    Rebuild();
}

DlgRemoteGrp::~DlgRemoteGrp() = default;

RemoteAnsGroup* DlgRemoteGrp::ColumnGroup(int n) const {
    // Columns are numbered from 1, so column n lives at column_groups_[n - 1]. An out-of-range n
    // gives null, as does a column still waiting for its first tick.
    return n >= 1 && n <= GroupColumns() ? column_groups_[n - 1] : nullptr;
}

// Returns the grid row of a station on this page, or -1 when it is not shown, as for stations of
// skipped units or ones forgotten by OnWatchedGone.
int DlgRemoteGrp::RowOf(const Station* station) const {
    const auto found = row_of_.find(station);
    return found == row_of_.end() ? -1 : found->second;
}

Station* DlgRemoteGrp::RowStation(int row) const {
    const int data = DataRow(row);
    // Header rows and rows past the data fall outside rows_ and give null; so does a line whose
    // unit had no station there.
    return data >= 0 && data < static_cast<int>(rows_.size()) ? rows_[data].station : nullptr;
}

// Forgets every cached model pointer; Rebuild starts with it, so nothing read from a previous
// system stays in the caches.
void DlgRemoteGrp::DropPointers() {
    rows_.clear();
    column_groups_.clear();
    row_of_.clear();
    unit_slot_.clear();
    unit_first_row_.clear();
}

void DlgRemoteGrp::Rebuild() {
    DropPointers();
    Watched().Clear();
    System* system = CurrentSystem();
    grid_->SetRows(kHeaderRows);
    if (system != nullptr) {
        limit_ = system->GetLimit13();
        const int units = system->GetUnitCount();
        // Indexed directly by slot 1..units, hence one extra entry; -1 stays for slots that get no
        // rows.
        unit_first_row_.assign(static_cast<size_t>(units) + 1, -1);
        row_of_.reserve(static_cast<size_t>(units) * 16);
        for (int slot = 1; slot <= units; ++slot) {
            Exchange* unit = system->GetExchange(slot);
            if (unit == nullptr || unit->GetModelFlag17() != 1) {
                continue;  // multi-interface units have no stations to answer
            }
            Watched().Add(unit);
            unit_slot_[unit] = slot;
            unit_first_row_[slot] = kHeaderRows + static_cast<int>(rows_.size());
            for (int line = 1; line <= unit->GetStationCount(); ++line) {
                Station* station = unit->GetStation(line);
                // A row is pushed for every line, even when its station is null, so that
                // unit_first_row_[slot] + line - 1 stays the row of that line; OnWatchedReplaced
                // depends on this.
                rows_.push_back(Row{station, slot});
                if (station != nullptr) {
                    // The row just pushed: with one header row, the first station goes to grid row
                    // 1.
                    row_of_[station] = kHeaderRows + static_cast<int>(rows_.size()) - 1;
                    Watched().Add(station);
                }
            }
        }
        column_groups_ = system->GetRemoteGroups();
        for (RemoteAnsGroup* group : column_groups_) {
            Watched().Add(group);
        }
    }
    grid_->SetCols(kLeadingCols + GroupColumns());
    grid_->SetRows(kHeaderRows + static_cast<int>(rows_.size()));
    for (int row = kHeaderRows; row < grid_->Rows(); ++row) {
        FillRowTexts(row);
    }
    FillGroupColumns(1);
    EnableButtons();
}

void DlgRemoteGrp::FillRowTexts(int row) {
    // Unit number and name come from the system by the row's slot, so they are filled even on a
    // row without a station.
    const Row& entry = rows_[DataRow(row)];
    const Exchange* unit =
        CurrentSystem() != nullptr ? CurrentSystem()->GetExchange(entry.slot) : nullptr;
    grid_->SetText(row, kColUnitNumber, unit != nullptr ? QString::number(unit->GetExId()) : "");
    grid_->SetText(row, kColUnitName, unit != nullptr ? FromModel(unit->GetExName()) : "");
    if (entry.station == nullptr) {
        return;
    }
    const std::string number = entry.station->GetStaNo();
    grid_->SetText(row, kColLine, QString::number(entry.station->GetStaId()));
    // A station number of "NONE" is shown as an empty cell.
    grid_->SetText(row, kColStationNumber, number == "NONE" ? QString() : FromModel(number));
    grid_->SetText(row, kColStationName, FromModel(entry.station->GetStaName()));
}

void DlgRemoteGrp::FillGroupColumns(int first) {
    app::GridModel& model = grid_->Model();
    // Clears every tick in the given columns first, then sets one for each member that has a row
    // here. Members without a row are skipped, and a column without a group stays empty.
    for (int n = first; n <= GroupColumns(); ++n) {
        grid_->SetText(0, ColumnOf(n), tr("Group %1").arg(n));
    }
    for (int row = kHeaderRows; row < grid_->Rows(); ++row) {
        for (int n = first; n <= GroupColumns(); ++n) {
            model.SetCheck(row, ColumnOf(n), app::CellCheck::Unchecked);
        }
    }
    // One pass over each group's members.
    for (int n = first; n <= GroupColumns(); ++n) {
        if (const RemoteAnsGroup* group = column_groups_[n - 1]) {
            for (const Station* station : group->GetMembers()) {
                const int row = RowOf(station);
                if (row >= 0) {
                    model.SetCheck(row, ColumnOf(n), app::CellCheck::Checked);
                }
            }
        }
    }
}

void DlgRemoteGrp::EnableButtons() {
    const bool system = CurrentSystem() != nullptr;
    // New stays off once the column count reaches the system's limit; Delete stays off while there
    // are no columns.
    new_button_->setEnabled(system && GroupColumns() < limit_);
    delete_button_->setEnabled(system && GroupColumns() > 0);
}

void DlgRemoteGrp::NewGroup() {
    if (CurrentSystem() == nullptr || GroupColumns() >= limit_) {
        return;
    }
    column_groups_.push_back(nullptr);  // a group comes with the first tick
    grid_->SetCols(kLeadingCols + GroupColumns());
    // Only the new last column needs its header and its empty ticks.
    FillGroupColumns(GroupColumns());
    EnableButtons();
}

void DlgRemoteGrp::DeleteGroup() {
    System* system = CurrentSystem();
    const int col = grid_->CurrentCol();
    if (system == nullptr || GroupColumns() == 0) {
        return;
    }
    // Only a selected group column says which group to remove. A leading column or no selection is
    // refused with a message.
    if (col < kLeadingCols || col >= kLeadingCols + GroupColumns()) {
        ShowMessage(tr("Select the group to delete."));
        return;
    }
    // Example: with five leading columns, grid column 7 is group column 3, held at
    // column_groups_[2].
    const int n = col - kLeadingCols + 1;
    RemoteAnsGroup* group = column_groups_[n - 1];
    column_groups_.erase(column_groups_.begin() + (n - 1));
    // A column that never got a tick has no group, so only the column goes.
    if (group != nullptr) {
        Watched().Remove(group);
        // Every station's group pointer is cleared with the group.
        system->DeleteRemoteGroup(group);
    }
    // The following columns move left and are renumbered.
    grid_->SetCols(kLeadingCols + GroupColumns());
    FillGroupColumns(n);
    EnableButtons();
}

void DlgRemoteGrp::OnBeforeEdit(int row, int col, bool* cancel) {
    // Only tick cells on rows with a station may be edited; headers, the leading text columns and
    // empty lines refuse.
    if (row < kHeaderRows || col < kLeadingCols || RowStation(row) == nullptr) {
        *cancel = true;
    }
}

void DlgRemoteGrp::OnCellChanged(int row, int col) {
    System* system = CurrentSystem();
    Station* station = RowStation(row);
    const int n = col - kLeadingCols + 1;
    // Ignored while Rebuilding() holds, and for cells outside the group columns or on rows without
    // a station.
    if (Rebuilding() || system == nullptr || station == nullptr || n < 1 || n > GroupColumns()) {
        return;
    }
    RemoteAnsGroup* group = column_groups_[n - 1];
    QStringList notes;
    if (grid_->IsChecked(row, col)) {
        // A station is in at most one group, so any current group, in this column or another,
        // refuses the tick.
        if (station->GetRemoteGroup() != nullptr) {
            notes << tr("Only one group can select at a time.");
        } else {
            const bool created = group == nullptr;
            if (created) {
                // A column without a group asks the system for one for this station; `created`
                // remembers that it came from this tick.
                group = system->GetRemoteGroup(station);
            }
            // AddMember returning 0 counts as a refusal and is reported with the member limit.
            if (group != nullptr && group->AddMember(station) == 0) {
                notes << tr("Up to %1 stations can be preset.").arg(RemoteAnsGroup::kMaxMembers);
            }
            if (created && group != nullptr) {
                // A group made for a refused tick has no members, so it is deleted at once instead
                // of staying empty in the column.
                if (group->GetMemberCount() == 0) {
                    system->DeleteRemoteGroup(group);
                    group = nullptr;
                } else {
                    column_groups_[n - 1] = group;
                    Watched().Add(group);
                }
            }
        }
    } else if (group != nullptr && group->HasMember(station)) {
        // Removing the last member deletes the group and leaves the column waiting for its next
        // first tick.
        group->RemoveMember(station);
        if (group->GetMemberCount() == 0) {
            // The column has no group again.
            Watched().Remove(group);
            system->DeleteRemoteGroup(group);
            column_groups_[n - 1] = group = nullptr;
        }
    }
    // The cell shows what the model holds (a refusal takes the tick back).
    grid_->SetChecked(row, col, group != nullptr && group->HasMember(station));
    if (!notes.isEmpty()) {
        Deferred().PostWarning(notes.join(QLatin1Char('\n')));
    }
}

void DlgRemoteGrp::OnWatchedUpdate(Observable* source, Hint hint) {
    // A source is looked up first among the group columns, then among the units, then among the
    // stations; each kind returns after handling its own hints.
    const auto column = std::find(column_groups_.begin(), column_groups_.end(), source);
    if (column != column_groups_.end()) {
        if (hint == kHintMembers) {
            // Pruned before writing: the column shows what is left.
            const int n = static_cast<int>(column - column_groups_.begin()) + 1;
            for (int row = kHeaderRows; row < grid_->Rows(); ++row) {
                grid_->SetChecked(row, ColumnOf(n), false);
            }
            for (const Station* station : (*column)->GetMembers()) {
                const int row = RowOf(station);
                if (row >= 0) {
                    grid_->SetChecked(row, ColumnOf(n), true);
                }
            }
        }
        return;
    }
    if (const auto unit = unit_slot_.find(source); unit != unit_slot_.end()) {
        // Each row repeats its unit's name, so a new name is written to every row of that slot.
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
    const auto found = row_of_.find(source);
    // Only number and name changes reach the row; other station hints change nothing shown here.
    if (found != row_of_.end() && (hint == kHintStaNo || hint == kHintStaName)) {
        FillRowTexts(found->second);
    }
}

void DlgRemoteGrp::OnWatchedReplaced(Observable* successor) {
    auto* station = dynamic_cast<Station*>(successor);
    if (station == nullptr) {
        // Only a replaced station can be patched in place; any other successor rebuilds the page.
        ScheduleRebuild();
        return;
    }
    const int slot = station->GetExNo();
    const int row = slot >= 1 && slot < static_cast<int>(unit_first_row_.size())
                        ? unit_first_row_[slot] + station->GetStaId() - 1
                        : -1;
    Station* old = RowStation(row);
    if (row < kHeaderRows || old == nullptr || rows_[DataRow(row)].slot != slot) {
        ScheduleRebuild();
        return;
    }
    // The old station's row_of_ key is dropped and the successor takes the same row with fresh
    // texts; the group ticks are left as they are.
    row_of_.erase(old);
    rows_[DataRow(row)].station = station;
    row_of_[station] = row;
    FillRowTexts(row);
}

void DlgRemoteGrp::OnWatchedGone(Observable* gone) {
    // A group that Save or Upload dissolved: the pointer goes now, the
    // columns follow the system's groups on the next turn.
    for (RemoteAnsGroup*& group : column_groups_) {
        // Clearing the pointers at once makes RowStation and ColumnGroup return null until the
        // rebuild, so OnBeforeEdit refuses edits on a gone station's row.
        if (static_cast<const Observable*>(group) == gone) {
            group = nullptr;
        }
    }
    if (const auto found = row_of_.find(gone); found != row_of_.end()) {
        rows_[DataRow(found->second)].station = nullptr;
        row_of_.erase(found);
    }
    unit_slot_.erase(gone);
    ScheduleRebuild();
}

}  // namespace vr6200::pages
