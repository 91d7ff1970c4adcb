// The grid control shared by the scan list, the import dialog, the equipment
// and station tables and the communication matrices.
#pragma once

#include <QPointer>
#include <QTableView>
#include <vector>

#include "dialogs/grid_model.h"

namespace vr6200::app {

// A QTableView over its own GridModel. Every operation takes grid
// coordinates: row 0 is the first header row when there are header rows.
class GridWidget : public QTableView {
    Q_OBJECT
  public:
    explicit GridWidget(QWidget* parent = nullptr);

    GridModel& Model() { return model_; }
    const GridModel& Model() const { return model_; }

    // Shape; emptying a list is SetRows(FixedRows()).
    void SetRows(int rows) { model_.SetRows(rows); }
    int Rows() const { return model_.Rows(); }
    void SetCols(int cols) { model_.SetCols(cols); }
    int Cols() const { return model_.Cols(); }
    void SetFixedRows(int rows);
    int FixedRows() const { return model_.FixedRows(); }
    void SetFixedCols(int cols);
    int FixedCols() const { return model_.FixedCols(); }

    // Cells.
    bool SetText(int row, int col, const QString& text) { return model_.SetText(row, col, text); }
    QString Text(int row, int col) const { return model_.Text(row, col); }
    bool SetCheck(int row, int col, CellCheck check) { return model_.SetCheck(row, col, check); }
    bool SetChecked(int row, int col, bool checked) {
        return model_.SetCheck(row, col, checked ? CellCheck::Checked : CellCheck::Unchecked);
    }
    bool IsChecked(int row, int col) const { return model_.Check(row, col) == CellCheck::Checked; }
    bool SetBackColor(int row, int col, const QColor& c) {
        return model_.SetBackColor(row, col, c);
    }
    bool SetForeColor(int row, int col, const QColor& c) {
        return model_.SetForeColor(row, col, c);
    }
    bool SetCellReadOnly(int row, int col, bool ro) { return model_.SetCellReadOnly(row, col, ro); }
    void SetEditable(bool editable) { model_.SetEditable(editable); }
    void SetColReadOnly(int col, bool read_only) { model_.SetColReadOnly(col, read_only); }

    // Drop-down cells of a column ("a|b|c" or "#code;text|..."); see
    // ParseComboList. A before-edit handler may set the list per cell.
    void SetColComboList(int col, const QString& list) { model_.SetColComboList(col, list); }
    QString ComboCode(int row, int col) const { return model_.ComboCode(row, col); }

    // Opens the editor of a cell: a data cell's own editor, or a line over
    // the header for a cell of a header row (the before-edit event is asked
    // first). The typed text goes through the validate and after-edit events.
    void EditCell(int row, int col);
    // The open header editor, null when none (for tests).
    QWidget* HeaderEditor() const { return header_editor_; }

    // Rows. A hidden row keeps its cells.
    void SetRowHidden(int row, bool hidden) { model_.SetRowHidden(row, hidden); }
    bool IsRowHidden(int row) const { return model_.IsRowHidden(row); }

    // Columns. A hidden column keeps its cells; they can be read and sorted on.
    void SetColHidden(int col, bool hidden);
    bool IsColHidden(int col) const;
    void SetColWidth(int col, int pixels);
    // Width of every column without its own width (check matrices use narrow ones).
    void SetDefaultColWidth(int pixels);

    void SortRows(int col, SortKind kind = SortKind::NumericAscending) {
        model_.SortRows(col, kind);
    }

    // Selection by whole data rows: first and last selected grid row, -1
    // when nothing is selected. SetSelectedRows(-1, -1) clears it.
    int Row() const;
    int RowSel() const;
    void SetSelectedRows(int first, int last);
    // Every selected data row, in ascending order, gaps allowed; and
    // selecting exactly such a list.
    std::vector<int> SelectedRowList() const;
    void SetSelectedRowList(const std::vector<int>& rows);
    // The cell with the focus, -1/-1 when none.
    int CurrentRow() const;
    int CurrentCol() const;

  signals:
    void BeforeEdit(int row, int col, bool* cancel);
    void ValidateEdit(int row, int col, const QString& text, bool* cancel);
    void AfterEdit(int row, int col);
    void SelectionChanged();
    void CellChanged(int row, int col);
    // The user clicked a cell (header cells included).
    void CellClicked(int row, int col);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyColumnState();
    void ApplyRowState();
    void FinishHeaderEdit(bool commit);

    GridModel model_;
    std::vector<char> hidden_;  // per grid column
    std::vector<int> widths_;   // per grid column, 0 = default
    QPointer<QWidget> header_editor_;
    int header_edit_row_ = -1;
    int header_edit_col_ = -1;
};

}  // namespace vr6200::app
