/*
 * Shows and edits, as a check matrix, which groups and paging zones each group-blocking group
 * blocks. Rebuild sizes the grid from the system's group and zone counts, writes the kind and
 * number labels, unticks every check cell, and then ticks one cell for each blocked group or zone
 * read from each BlockGroup. Edits flow back the other way: OnBeforeEdit cancels edits outside the
 * check area, and OnCellChanged maps the cell to a column group and a row target, adds or removes
 * the block, and rereads it so the cell shows what the group holds.
 */
#include "pages/group_block_page.h"

#include <QVBoxLayout>

#include "dialogs/grid_widget.h"
#include "model/block_group.h"
#include "model/paging.h"
#include "model/system.h"

namespace vr6200::pages {

DlgGroupBlock::DlgGroupBlock(QWidget* parent) : ConfigPage(parent) {
    setObjectName(QStringLiteral("group_block_page"));
    grid_ = new app::GridWidget(this);
    grid_->setObjectName(QStringLiteral("group_block_matrix"));
    // Only the header row and the two label columns exist here; Rebuild adds the group columns and
    // the group and zone rows.
    grid_->SetCols(kLeadingCols);
    grid_->SetRows(kHeaderRows);
    grid_->SetFixedRows(kHeaderRows);
    grid_->SetText(0, kColKind, tr("Group blocking to"));
    grid_->SetColWidth(kColKind, 150);
    grid_->SetColWidth(kColNumber, 50);
    grid_->SetColReadOnly(kColKind, true);
    grid_->SetColReadOnly(kColNumber, true);
    grid_->SetDefaultColWidth(64);
    connect(grid_, &app::GridWidget::CellChanged, this, &DlgGroupBlock::OnCellChanged);
    connect(grid_, &app::GridWidget::BeforeEdit, this, &DlgGroupBlock::OnBeforeEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    Rebuild();
}

DlgGroupBlock::~DlgGroupBlock() = default;

void DlgGroupBlock::Rebuild() {
    System* system = CurrentSystem();
    group_count_ = system != nullptr ? system->GetMaxBlockGroup() : 0;
    // With no system the zone count is -1, so the row total below is 1 + 0 + (-1) + 1 = 1: only
    // the header row, and the zone loop runs no pass.
    zone_count_ = system != nullptr ? system->GetMaxPagingZone() : -1;
    grid_->SetRows(kHeaderRows);
    grid_->SetCols(kLeadingCols + group_count_);
    // Zones run from 0 to zone_count_, hence the extra row; with 31 groups, rows 1..31 are groups
    // and row 32 is zone 0 ("ALL").
    grid_->SetRows(kHeaderRows + group_count_ + zone_count_ + 1);
    for (int group = 1; group <= group_count_; ++group) {
        grid_->SetText(0, ColumnOfGroup(group), tr("Group %1").arg(group));
        grid_->SetText(RowOfGroup(group), kColKind, tr("Group blocking group"));
        grid_->SetText(RowOfGroup(group), kColNumber, QString::number(group));
    }
    for (int zone = 0; zone <= zone_count_; ++zone) {
        grid_->SetText(RowOfZone(zone), kColKind, tr("Paging"));
        grid_->SetText(RowOfZone(zone), kColNumber, zone == 0 ? tr("ALL") : QString::number(zone));
    }
    app::GridModel& model = grid_->Model();
    for (int row = kHeaderRows; row < grid_->Rows(); ++row) {
        for (int col = kLeadingCols; col < grid_->Cols(); ++col) {
            model.SetCheck(row, col, app::CellCheck::Unchecked);
        }
    }
    if (system == nullptr) {
        return;
    }
    // One pass over each group's blocked groups and zones.
    for (int group = 1; group <= group_count_; ++group) {
        const BlockGroup* block = system->GetBlockGroup(group);
        if (block == nullptr) {
            continue;
        }
        const int col = ColumnOfGroup(group);
        for (const BlockGroup* blocked : block->GetBlockedGroups()) {
            const int number = blocked->GetNumber();
            // Numbers outside the grid's range are skipped rather than written to a row that does
            // not exist.
            if (number >= 1 && number <= group_count_) {
                model.SetCheck(RowOfGroup(number), col, app::CellCheck::Checked);
            }
        }
        for (const Paging* zone : block->GetBlockedZones()) {
            const int number = zone->GetNumber();
            if (number >= 0 && number <= zone_count_) {
                model.SetCheck(RowOfZone(number), col, app::CellCheck::Checked);
            }
        }
    }
}

void DlgGroupBlock::OnBeforeEdit(int row, int col, bool* cancel) {
    // Only the check cells can be edited, and only while a system is set.
    if (row < kHeaderRows || col < kLeadingCols || CurrentSystem() == nullptr) {
        *cancel = true;
    }
}

void DlgGroupBlock::OnCellChanged(int row, int col) {
    System* system = CurrentSystem();
    // Edits reported while the page is rebuilding are ignored, so filling the grid does not write
    // back into the model.
    if (Rebuilding() || system == nullptr || row < kHeaderRows || col < kLeadingCols) {
        return;
    }
    // Column 2 is group 1, because the two label columns come first.
    BlockGroup* group = system->GetBlockGroup(col - kLeadingCols + 1);
    if (group == nullptr) {
        return;
    }
    const bool ticked = grid_->IsChecked(row, col);
    bool blocked = false;
    // Rows before RowOfZone(0) are groups (row 1 is group 1); the rest are zones (RowOfZone(0) is
    // zone 0, "ALL").
    if (row < RowOfZone(0)) {
        BlockGroup* target = system->GetBlockGroup(row - kHeaderRows + 1);
        if (ticked) {
            group->AddBlockedGroup(target);
        } else {
            group->RemoveBlockedGroup(target);
        }
        // A missing target counts as not blocked, so ticking it puts the cell back to unticked.
        blocked = target != nullptr && group->IsBlockedGroup(target);
    } else {
        Paging* zone = system->GetPagingZone(row - RowOfZone(0));
        if (zone != nullptr && ticked) {
            group->AddBlockedZone(zone);
        } else if (zone != nullptr) {
            group->RemoveBlockedZone(zone);
        }
        blocked = zone != nullptr && group->IsBlockedZone(zone);
    }
    // A refusal leaves the cell as the group has it.
    if (blocked != ticked) {
        // For example, when AddBlockedZone does not keep the zone, the cell is unticked again.
        grid_->SetChecked(row, col, blocked);
    }
}

}  // namespace vr6200::pages
