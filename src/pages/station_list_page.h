// "Station Table": the system's station-number digit count and one row per
// station slot of every unit, with the station's number, name and type.
#pragma once

#include <unordered_map>
#include <vector>

#include "pages/config_page.h"

class QLineEdit;
class QPushButton;

namespace vr6200 {
class Exchange;
class Station;
}  // namespace vr6200
namespace vr6200::app {
class GridWidget;
}

namespace vr6200::pages {

class FieldBinding;
struct CollectiveChoices;

class DlgStationList : public ConfigPage {
    Q_OBJECT
  public:
    enum Column { kColExNo = 0, kColExName, kColLine, kColStaNo, kColStaName, kColType, kColumns };

    explicit DlgStationList(QWidget* parent = nullptr);
    ~DlgStationList() override;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The station of a data row (1 = the first), null when none.
    Station* RowStation(int row) const;
    int RowSlot(int row) const;
    int RowLine(int row) const;
    // How often the whole table was filled (a one-row change fills one row).
    int Rebuilds() const { return rebuilds_; }

    // Applies collective choices to every row, or to `selected` rows only.
    void ApplyCollective(const CollectiveChoices& choices, const std::vector<int>& selected);
    // Whether the "Station No." cell of a row is marked as shared.
    bool NumberMarked(int row) const;

    app::GridWidget* Grid() const { return grid_; }
    QLineEdit* DigitsField() const { return digits_field_; }
    QPushButton* CollectiveButton() const { return collective_button_; }

  protected:
    void Rebuild() override;
    void DropPointers() override;
    void OnSystemUpdate(Hint hint) override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

  private:
    struct Row {
        int slot;
        int line;
        Station* station;  // null once it died
    };

    int RowOf(const Observable* station) const;
    void SetRowStation(int row, Station* station);
    void FillRow(int row);
    void MarkSharedNumbers();
    bool ChangeType(int row, const QString& type);
    void OnBeforeEdit(int row, int col, bool* cancel);
    void OnValidateEdit(int row, int col, const QString& text, bool* cancel);
    void OnAfterEdit(int row, int col);
    void OpenCollective();
    QStringList TypeNames() const;

    std::vector<Row> rows_;
    std::unordered_map<const Observable*, int> row_of_;  // station -> row
    std::vector<char> marked_;                           // per row: number shared with another row
    bool applying_ = false;  // a collective change marks the numbers once, at its end
    int rebuilds_ = 0;
    app::GridWidget* grid_;
    QLineEdit* digits_field_;
    FieldBinding* digits_binding_;
    QPushButton* collective_button_;
};

}  // namespace vr6200::pages
