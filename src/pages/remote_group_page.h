// "Remote response group": which stations form each remote response group,
// a column per group (in the order the system keeps them), "New" for another
// column and "Delete" for the selected one. A station answers in one group at
// a time; a group holds at most 16 stations.
#pragma once

#include <unordered_map>
#include <vector>

#include "pages/config_page.h"

class QPushButton;

namespace vr6200 {
class Exchange;
class RemoteAnsGroup;
class Station;
}  // namespace vr6200
namespace vr6200::app {
class GridWidget;
}

namespace vr6200::pages {

class DlgRemoteGrp : public ConfigPage {
    Q_OBJECT
  public:
    enum Column {
        kColUnitNumber = 0,
        kColUnitName,
        kColLine,
        kColStationNumber,
        kColStationName,
        kLeadingCols
    };
    static constexpr int kHeaderRows = 1;

    explicit DlgRemoteGrp(QWidget* parent = nullptr);
    ~DlgRemoteGrp() override;

    app::GridWidget* Grid() const { return grid_; }
    QPushButton* NewButton() const { return new_button_; }
    QPushButton* DeleteButton() const { return delete_button_; }
    int GroupColumns() const { return static_cast<int>(column_groups_.size()); }
    // The group of the n-th group column (1-based), null while it has none.
    RemoteAnsGroup* ColumnGroup(int n) const;
    static int ColumnOf(int n) { return kLeadingCols + n - 1; }
    int RowOf(const Station* station) const;
    Station* RowStation(int row) const;

    // The buttons' actions.
    void NewGroup();
    void DeleteGroup();

  protected:
    void Rebuild() override;
    void DropPointers() override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

  private:
    struct Row {
        Station* station = nullptr;
        int slot = 0;
    };

    int DataRow(int row) const { return row - kHeaderRows; }
    void FillRowTexts(int row);
    // Headers and ticks of the group columns n = first.. (1-based) to the end.
    void FillGroupColumns(int first);
    void EnableButtons();
    void OnCellChanged(int row, int col);
    void OnBeforeEdit(int row, int col, bool* cancel);

    app::GridWidget* grid_;
    QPushButton* new_button_;
    QPushButton* delete_button_;
    int limit_ = 32;
    std::vector<Row> rows_;
    std::vector<RemoteAnsGroup*> column_groups_;         // per group column, null: none yet
    std::unordered_map<const Observable*, int> row_of_;  // station -> row
    std::unordered_map<const Observable*, int> unit_slot_;
    std::vector<int> unit_first_row_;
};

}  // namespace vr6200::pages
