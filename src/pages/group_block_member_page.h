// "Group blocking group": which group-blocking group each station, line
// input and contact output of the system's units belongs to, one column per
// group 1..31 (group 0, no group, has none), a member in one group at a time.
#pragma once

#include <unordered_map>
#include <vector>

#include "pages/config_page.h"

namespace vr6200 {
class AudioIn;
class BlockGroup;
class BlockGroupMember;
class ContactOut;
class Exchange;
class Station;
}  // namespace vr6200
namespace vr6200::app {
class GridWidget;
}

namespace vr6200::pages {

class DlgGroupBlockMember : public ConfigPage {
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

    explicit DlgGroupBlockMember(QWidget* parent = nullptr);
    ~DlgGroupBlockMember() override;

    app::GridWidget* Grid() const { return grid_; }
    int GroupCount() const { return group_count_; }
    static int ColumnOfGroup(int group) { return kLeadingCols + group - 1; }
    // The grid row of a member, -1 when it has none.
    int RowOf(const BlockGroupMember* member) const;
    BlockGroupMember* RowMember(int row) const;

  protected:
    void Rebuild() override;
    void DropPointers() override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

  private:
    struct Row {
        BlockGroupMember* member = nullptr;
        Station* station = nullptr;  // for a station row
        AudioIn* input = nullptr;    // for a line input row
        int slot = 0;
    };

    int DataRow(int row) const { return row - kHeaderRows; }
    void AddRow(Row row);
    void FillRowTexts(int row);
    void ApplyInputMode(int row);
    void FillGroupColumns(int first, int last);
    void OnCellChanged(int row, int col);
    void OnBeforeEdit(int row, int col, bool* cancel);

    app::GridWidget* grid_;
    int group_count_ = 0;
    bool applying_ = false;
    std::vector<Row> rows_;
    std::unordered_map<const BlockGroupMember*, int> member_row_;
    std::unordered_map<const Observable*, int> unit_slot_;
    std::unordered_map<const Observable*, int> group_number_;
    std::vector<int> unit_first_row_;  // per slot: grid row of line 1
};

}  // namespace vr6200::pages
