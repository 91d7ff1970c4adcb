// The "Paging" tab: every station line and PA output of the system's units
// against the paging zones, a tick where the row belongs to the zone, the
// zone names in the second header row, and the two system settings above:
// the paging number digits (how many zones the user sees) and the paging
// (multicast start) port.
#pragma once

#include <unordered_map>
#include <vector>

#include "pages/config_page.h"

class QLabel;
class QLineEdit;

namespace vr6200 {
class AudioOut;
class Exchange;
class Paging;
class Station;
}  // namespace vr6200
namespace vr6200::app {
class GridWidget;
}

namespace vr6200::pages {

class FieldBinding;

class DlgPaging : public ConfigPage {
    Q_OBJECT
  public:
    enum Column {
        kColType = 0,
        kColUnitNumber,
        kColUnitName,
        kColLine,
        kColStationNumber,
        kColStationName,
        kLeadingCols
    };
    static constexpr int kHeaderRows = 2;

    explicit DlgPaging(QWidget* parent = nullptr);
    ~DlgPaging() override;

    app::GridWidget* Grid() const { return grid_; }
    QLineEdit* DigitsField() const { return digits_edit_; }
    QLineEdit* PortField() const { return port_edit_; }
    QLabel* RangeLabel() const { return range_label_; }

    // Zone columns shown (9, 99 or 160).
    int ZoneCount() const { return zone_count_; }
    int ColumnOfZone(int zone) const { return kLeadingCols + zone - 1; }
    // 65536 - 4 x unit count; 65535 without a system.
    int HighestPort() const { return highest_port_; }
    // The grid row of a station or PA output, -1 when it has none.
    int RowOf(const Station* station) const;
    int RowOf(const AudioOut* output) const;
    Station* RowStation(int row) const;
    AudioOut* RowOutput(int row) const;

  protected:
    void Rebuild() override;
    void DropPointers() override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

  private:
    struct Row {
        Station* station = nullptr;  // one of the two, or neither once gone
        AudioOut* output = nullptr;
        int slot = 0;
    };

    int DataRow(int row) const { return row - kHeaderRows; }
    int RowOfObject(const Observable* object) const;
    void FillRowTexts(int row);
    void ShowRange();
    // Sets the zone columns [first, last]: headers, and the ticks of the
    // zones' members (one pass over each zone's members).
    void FillZoneColumns(int first, int last);
    void ApplyOutputMode(int row);
    bool ChangeDigits(const QString& text);
    bool ChangePort(const QString& text);
    void OnCellChanged(int row, int col);
    void OnCellClicked(int row, int col);
    void OnBeforeEdit(int row, int col, bool* cancel);
    void OnValidateEdit(int row, int col, const QString& text, bool* cancel);

    app::GridWidget* grid_;
    QLineEdit* digits_edit_;
    QLineEdit* port_edit_;
    QLabel* range_label_;
    FieldBinding* digits_binding_ = nullptr;
    FieldBinding* port_binding_ = nullptr;
    int zone_count_ = 0;
    int highest_port_ = 65535;
    bool applying_ = false;                                   // the page itself changes a zone
    std::vector<Row> rows_;                                   // per data row
    std::unordered_map<const Observable*, int> row_of_;       // station / output -> grid row
    std::unordered_map<const Observable*, int> unit_slot_;    // unit -> slot
    std::unordered_map<const Observable*, int> zone_number_;  // zone -> number
    std::vector<int> unit_first_row_;      // per slot (1-based): grid row of line 1
    std::vector<int> unit_station_count_;  // per slot: station rows before the outputs
};

}  // namespace vr6200::pages
