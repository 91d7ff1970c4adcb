// "Group blocking to": which groups each group-blocking group may not call
// and which paging zones it may not page. A column per group 1..31 (the
// group whose members are blocked); rows for the groups 1..31, then for the
// paging zones 0..160 (zone 0, "ALL", is every zone).
#pragma once

#include "pages/config_page.h"

namespace vr6200::app {
class GridWidget;
}

namespace vr6200::pages {

class DlgGroupBlock : public ConfigPage {
    Q_OBJECT
  public:
    enum Column { kColKind = 0, kColNumber, kLeadingCols };
    static constexpr int kHeaderRows = 1;

    explicit DlgGroupBlock(QWidget* parent = nullptr);
    ~DlgGroupBlock() override;

    app::GridWidget* Grid() const { return grid_; }
    static int ColumnOfGroup(int group) { return kLeadingCols + group - 1; }
    int RowOfGroup(int group) const { return kHeaderRows + group - 1; }
    int RowOfZone(int zone) const { return kHeaderRows + group_count_ + zone; }

  protected:
    void Rebuild() override;

  private:
    void OnCellChanged(int row, int col);
    void OnBeforeEdit(int row, int col, bool* cancel);

    app::GridWidget* grid_;
    int group_count_ = 0;
    int zone_count_ = 0;  // zones 0..zone_count_
};

}  // namespace vr6200::pages
