// Cell storage of the grid control: a table of rows and columns whose first
// rows and columns may be header ("fixed") rows and columns, addressed
// throughout in grid coordinates (header cells included), the way the pages
// and the scan lists fill them.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

namespace vr6200::app {

enum class CellCheck : std::uint8_t { None, Unchecked, Checked };
enum class SortKind { NumericAscending, TextAscending };

// One entry of a drop-down list. A list is its entries separated by "|";
// an entry "#code;text" shows the text and carries the code, any other entry
// is its own text with no code. A list that begins with "|" also lets the
// user type a text of their own.
struct ComboItem {
    QString code;  // empty for an entry without "#code;"
    QString text;
    friend bool operator==(const ComboItem&, const ComboItem&) = default;
};
struct ComboList {
    std::vector<ComboItem> items;
    bool editable = false;
};
ComboList ParseComboList(const QString& list);

// Holds every cell in eight bytes (text slot, check state, flags, two colour
// slots); texts live in one pool and colours in a small palette, so a page
// of 1440 x 166 check boxes costs about 2 MB and no object per cell.
//
// Qt sees only the data cells: header rows become the horizontal header's
// text (one line per header row) and header columns the vertical header's.
//
// Changes made through the setters are announced to views in one batch on
// the next turn of the event loop. Only the user's edits raise the events.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(QObject* parent = nullptr);

    // Shape. Growing keeps every cell; shrinking drops the cut-off ones.
    void SetRows(int rows);
    int Rows() const { return rows_; }
    void SetCols(int cols);
    int Cols() const { return cols_; }
    void SetFixedRows(int rows);
    int FixedRows() const { return fixed_rows_; }
    void SetFixedCols(int cols);
    int FixedCols() const { return fixed_cols_; }

    // Cells. Out-of-range cells read as empty and refuse writes (false).
    bool SetText(int row, int col, const QString& text);
    QString Text(int row, int col) const;
    bool SetCheck(int row, int col, CellCheck check);
    CellCheck Check(int row, int col) const;
    // An invalid colour restores the default. Fails when the palette of 255
    // distinct colours is full.
    bool SetBackColor(int row, int col, const QColor& color);
    QColor BackColor(int row, int col) const;
    bool SetForeColor(int row, int col, const QColor& color);
    QColor ForeColor(int row, int col) const;
    bool SetCellReadOnly(int row, int col, bool read_only);

    // Editing is allowed for a data cell when the grid is editable, its
    // column is not read-only and the cell is not read-only. Header cells
    // are never edited. Check boxes follow the same rule.
    void SetEditable(bool editable) { editable_ = editable; }
    bool Editable() const { return editable_; }
    void SetColReadOnly(int col, bool read_only);
    bool IsEditable(int row, int col) const;

    // Drop-down cells: a column with a list edits its cells by choosing an
    // entry (the cell stores the entry's text). A before-edit handler may
    // change the list of the column for the cell about to be edited. An
    // empty list makes the column a text column again.
    void SetColComboList(int col, const QString& list);
    QString ColComboList(int col) const;
    // The code of the entry whose text the cell shows, empty when none.
    QString ComboCode(int row, int col) const;

    // Hidden rows keep their cells; they are only not shown.
    void SetRowHidden(int row, bool hidden);
    bool IsRowHidden(int row) const;

    // Applies a text typed by the user to a cell, as the editors do: the
    // validate hook may refuse it (the cell keeps its text), then the text
    // is stored and the after-edit event follows. Header cells are edited
    // only through this call. False when refused or not editable.
    bool CommitEdit(int row, int col, const QString& text);

    // Reorders the data rows (header rows stay) by one column; stable.
    // Numeric: cells that read as numbers come first in their order, then
    // the others by text.
    void SortRows(int col, SortKind kind);

    // Sends the pending batch of changes to the views now.
    void FlushChanges();

    // Grid coordinates of a Qt index of this model, and back.
    int GridRow(const QModelIndex& index) const { return index.row() + fixed_rows_; }
    int GridCol(const QModelIndex& index) const { return index.column() + fixed_cols_; }
    QModelIndex IndexOf(int row, int col) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  signals:
    // Asked before an editor opens or a check box toggles; set *cancel to refuse.
    void BeforeEdit(int row, int col, bool* cancel);
    // The user's text before it is stored; set *cancel to keep the old text.
    void ValidateEdit(int row, int col, const QString& text, bool* cancel);
    // The user's text was stored.
    void AfterEdit(int row, int col);
    // The user ticked or cleared a check box.
    void CellChanged(int row, int col);
    // A row changed its hidden state.
    void RowHiddenChanged(int row, bool hidden);

  private:
    struct Cell {
        std::uint32_t text = 0;  // slot in texts_, 0 = empty
        CellCheck check = CellCheck::None;
        std::uint8_t flags = 0;
        std::uint8_t back = 0;  // slot in palette_, 0 = default
        std::uint8_t fore = 0;
    };
    static_assert(sizeof(Cell) == 8);
    static constexpr std::uint8_t kReadOnly = 1;

    bool InRange(int row, int col) const;
    Cell& At(int row, int col) { return cells_[static_cast<size_t>(row) * cols_ + col]; }
    const Cell& At(int row, int col) const {
        return cells_[static_cast<size_t>(row) * cols_ + col];
    }
    void StoreText(Cell& cell, const QString& text);
    int PaletteSlot(const QColor& color);
    void Reshape(int rows, int cols);
    void MarkChanged(int row, int col);
    void ScheduleFlush();

    int rows_ = 0;
    int cols_ = 0;
    int fixed_rows_ = 0;
    int fixed_cols_ = 0;
    bool editable_ = true;
    std::vector<Cell> cells_;
    std::vector<QString> texts_{QString()};  // slot 0 is the empty text
    std::vector<std::uint32_t> free_texts_;
    std::vector<QColor> palette_{QColor()};
    std::vector<bool> col_read_only_;
    std::vector<QString> combo_lists_;  // per grid column, empty = text
    std::vector<char> row_hidden_;      // per grid row
    bool committing_ = false;           // an edit is being applied

    // Pending batch, in Qt coordinates: the changed column span of each
    // changed data row. Runs of adjacent changed rows go out as one range.
    struct Span {
        int left = 0, right = -1;  // empty when right < left
    };
    std::vector<Span> dirty_spans_;
    std::vector<int> dirty_rows_;
    bool header_rows_dirty_ = false;
    bool header_cols_dirty_ = false;
    bool flush_scheduled_ = false;
};

}  // namespace vr6200::app
