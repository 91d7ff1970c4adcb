/*
 * Stores cells in one flat row-major vector of eight-byte Cell records in grid coordinates. Texts
 * sit in a pool of recycled slots and colours in a palette of up to 256 entries. Setters write a
 * cell and call MarkChanged, which widens that row's changed column span or flags a header.
 * ScheduleFlush then queues a single FlushChanges, which merges adjacent rows into dataChanged
 * ranges. Shape changes flush first and wrap Reshape in Qt's insert, remove or reset
 * notifications. User edits come in through setData or CommitEdit, which raise the edit signals.
 */
#include "dialogs/grid_model.h"

#include <QMetaObject>
#include <QStringList>
#include <algorithm>
#include <numeric>

namespace vr6200::app {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Checks grid coordinates, header rows and columns included.
bool GridModel::InRange(int row, int col) const {
    return row >= 0 && col >= 0 && row < rows_ && col < cols_;
}

// Header cells have no Qt index, so an invalid one is returned. With one fixed row and one fixed
// column, grid (3, 2) becomes Qt (2, 1).
QModelIndex GridModel::IndexOf(int row, int col) const {
    if (!InRange(row, col) || row < fixed_rows_ || col < fixed_cols_) {
        return {};
    }
    return index(row - fixed_rows_, col - fixed_cols_);
}

// Copies each old cell that still fits into the same row and column of a new array. Cut-off cells
// release their text slots so the pool can reuse them. Callers announce the change around this
// call. For example, going from 3x4 to 2x5 drops row 2 and adds an empty column 4.
void GridModel::Reshape(int rows, int cols) {
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols);
    // rows_ and cols_ still describe the old shape here, so At reads the old layout.
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            Cell& old_cell = At(r, c);
            if (r < rows && c < cols) {
                cells[static_cast<size_t>(r) * cols + c] = old_cell;
            } else {
                StoreText(old_cell, QString());
            }
        }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    col_read_only_.resize(cols, false);
    combo_lists_.resize(cols);
    row_hidden_.resize(rows, 0);
    // rows_ already holds the new count, so the spans match the new data rows. The flush before
    // every reshape left them empty.
    dirty_spans_.resize(static_cast<size_t>(rowCount()));
}

void GridModel::SetRows(int rows) {
    rows = std::max(rows, 0);
    if (rows == rows_) {
        return;
    }
    // The pending spans are numbered by the old rows, so they go out before the shape changes.
    FlushChanges();
    const int old_count = rowCount();
    // Qt sees only the rows below the header rows. Five rows with two fixed give three data rows,
    // and one row with two fixed gives none.
    const int new_count = std::max(rows - fixed_rows_, 0);
    // The begin call must come before Reshape and the matching end call after it, or views would
    // read a shape that disagrees with the announced one.
    if (new_count > old_count) {
        beginInsertRows({}, old_count, new_count - 1);
    } else if (new_count < old_count) {
        beginRemoveRows({}, new_count, old_count - 1);
    }
    Reshape(rows, cols_);
    if (new_count > old_count) {
        endInsertRows();
    } else if (new_count < old_count) {
        endRemoveRows();
    }
    // The header rows came or went: the column headers read them. Without
    // columns there is no header section to announce.
    if ((rows < fixed_rows_ || old_count == 0) && columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

void GridModel::SetCols(int cols) {
    cols = std::max(cols, 0);
    if (cols == cols_) {
        return;
    }
    // As in SetRows, the pending batch is flushed before the column numbering changes.
    FlushChanges();
    const int old_count = columnCount();
    const int new_count = std::max(cols - fixed_cols_, 0);
    if (new_count > old_count) {
        beginInsertColumns({}, old_count, new_count - 1);
    } else if (new_count < old_count) {
        beginRemoveColumns({}, new_count, old_count - 1);
    }
    Reshape(rows_, cols);
    if (new_count > old_count) {
        endInsertColumns();
    } else if (new_count < old_count) {
        endRemoveColumns();
    }
}

// Changing the number of header rows shifts every Qt row number, so views get a full reset. For
// example, 10 rows with the fixed count going from 1 to 2 move rowCount from 9 to 8, and the spans
// are rebuilt for that count.
void GridModel::SetFixedRows(int rows) {
    rows = std::max(rows, 0);
    if (rows != fixed_rows_) {
        FlushChanges();
        beginResetModel();
        fixed_rows_ = rows;
        dirty_spans_.assign(static_cast<size_t>(rowCount()), Span{});
        endResetModel();
    }
}

// Only the column numbering moves. dirty_spans_ is kept per row, keeps its size and was just
// emptied by the flush.
void GridModel::SetFixedCols(int cols) {
    cols = std::max(cols, 0);
    if (cols != fixed_cols_) {
        FlushChanges();
        beginResetModel();
        fixed_cols_ = cols;
        endResetModel();
    }
}

// Slot 0 is the shared empty text and is never written or freed. Emptying a cell blanks its slot
// and puts the slot on the free list. A non-empty text overwrites the cell's own slot, else takes
// a freed one, else appends a new one. For example, with texts_ holding the empty text and "a" and
// nothing free, a new "b" gets slot 2.
void GridModel::StoreText(Cell& cell, const QString& text) {
    if (text.isEmpty()) {
        if (cell.text != 0) {
            texts_[cell.text] = QString();
            free_texts_.push_back(cell.text);
            cell.text = 0;
        }
        return;
    }
    if (cell.text == 0) {
        if (free_texts_.empty()) {
            cell.text = static_cast<std::uint32_t>(texts_.size());
            texts_.push_back(text);
            return;
        }
        cell.text = free_texts_.back();
        free_texts_.pop_back();
    }
    texts_[cell.text] = text;
}

bool GridModel::SetText(int row, int col, const QString& text) {
    if (!InRange(row, col)) {
        return false;
    }
    // Plain setters raise no edit signals. They only queue a view update.
    StoreText(At(row, col), text);
    MarkChanged(row, col);
    return true;
}

QString GridModel::Text(int row, int col) const {
    // An empty cell points at slot 0, so it reads as a null QString.
    return InRange(row, col) ? texts_[At(row, col).text] : QString();
}

bool GridModel::SetCheck(int row, int col, CellCheck check) {
    if (!InRange(row, col)) {
        return false;
    }
    At(row, col).check = check;
    MarkChanged(row, col);
    return true;
}

CellCheck GridModel::Check(int row, int col) const {
    return InRange(row, col) ? At(row, col).check : CellCheck::None;
}

// The search skips slot 0, which holds the invalid default colour, and an invalid colour maps
// straight to 0, which clears the override. Equal colours share one slot. Cells store the slot in
// one byte, so slots 0 to 255 exist. Once all are taken, -1 reports that the palette is full.
int GridModel::PaletteSlot(const QColor& color) {
    if (!color.isValid()) {
        return 0;
    }
    auto found = std::find(palette_.begin() + 1, palette_.end(), color);
    if (found != palette_.end()) {
        return static_cast<int>(found - palette_.begin());
    }
    if (palette_.size() > 255) {
        return -1;
    }
    palette_.push_back(color);
    return static_cast<int>(palette_.size()) - 1;
}

bool GridModel::SetBackColor(int row, int col, const QColor& color) {
    // An out-of-range cell and a full palette both yield -1, so the cell is left unchanged and
    // false is returned.
    const int slot = InRange(row, col) ? PaletteSlot(color) : -1;
    if (slot < 0) {
        return false;
    }
    At(row, col).back = static_cast<std::uint8_t>(slot);
    MarkChanged(row, col);
    return true;
}

QColor GridModel::BackColor(int row, int col) const {
    return InRange(row, col) ? palette_[At(row, col).back] : QColor();
}

bool GridModel::SetForeColor(int row, int col, const QColor& color) {
    const int slot = InRange(row, col) ? PaletteSlot(color) : -1;
    if (slot < 0) {
        return false;
    }
    At(row, col).fore = static_cast<std::uint8_t>(slot);
    MarkChanged(row, col);
    return true;
}

QColor GridModel::ForeColor(int row, int col) const {
    return InRange(row, col) ? palette_[At(row, col).fore] : QColor();
}

bool GridModel::SetCellReadOnly(int row, int col, bool read_only) {
    if (!InRange(row, col)) {
        return false;
    }
    Cell& cell = At(row, col);
    cell.flags = read_only ? (cell.flags | kReadOnly) : (cell.flags & ~kReadOnly);
    MarkChanged(row, col);
    return true;
}

void GridModel::SetColReadOnly(int col, bool read_only) {
    if (col >= 0 && col < cols_) {
        col_read_only_[col] = read_only;
        if (rows_ > fixed_rows_) {
            MarkChanged(fixed_rows_, col);
            MarkChanged(rows_ - 1, col);
        }
    }
}

// Header cells are never editable here. CommitEdit grants them editing separately, through
// editable_ alone.
bool GridModel::IsEditable(int row, int col) const {
    return editable_ && InRange(row, col) && row >= fixed_rows_ && col >= fixed_cols_ &&
           !col_read_only_[col] && !(At(row, col).flags & kReadOnly);
}

// Builds one key per data row, stable-sorts a permutation of row numbers, then rebuilds cells_ and
// row_hidden_ in that order. Persistent indexes are moved so that selections follow their rows.
// For a numeric sort of "10", "x", "2" and "", the result is "2", "10", "", "x": the empty text
// fails to parse and sorts by text.
void GridModel::SortRows(int col, SortKind kind) {
    // With fewer than two data rows there is nothing to reorder.
    if (col < 0 || col >= cols_ || rows_ - fixed_rows_ < 2) {
        return;
    }
    // Pending ranges refer to row positions before the sort, so they are sent first.
    FlushChanges();
    const int data_rows = rows_ - fixed_rows_;
    struct Key {
        bool numeric;
        double number;
        // The pointer stays valid because texts_ is not touched while the keys are in use.
        const QString* text;
    };
    std::vector<Key> keys(data_rows);
    for (int i = 0; i < data_rows; ++i) {
        const QString& text = texts_[At(i + fixed_rows_, col).text];
        bool ok = false;
        // A text sort leaves ok false, so every key is non-numeric and the comparison falls
        // through to QString ordering.
        const double number = kind == SortKind::NumericAscending ? text.trimmed().toDouble(&ok) : 0;
        keys[i] = {ok, number, &text};
    }
    std::vector<int> order(data_rows);  // order[new position] = old position
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        if (ka.numeric != kb.numeric) {
            // Numeric keys go before non-numeric ones.
            return ka.numeric;
        }
        if (ka.numeric) {
            return ka.number < kb.number;
        }
        return *ka.text < *kb.text;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Cell> sorted(cells_.size());
    std::copy(cells_.begin(), cells_.begin() + static_cast<ptrdiff_t>(fixed_rows_) * cols_,
              sorted.begin());
    // This is the inverse of order: old data row to new data row, used to remap persistent
    // indexes.
    std::vector<int> new_position(data_rows);
    for (int to = 0; to < data_rows; ++to) {
        const int from = order[to];
        new_position[from] = to;
        std::copy_n(cells_.begin() + static_cast<ptrdiff_t>(from + fixed_rows_) * cols_, cols_,
                    sorted.begin() + static_cast<ptrdiff_t>(to + fixed_rows_) * cols_);
    }
    cells_ = std::move(sorted);
    // Header rows keep their hidden flags. Only the data rows' flags move with their rows.
    std::vector<char> hidden(row_hidden_);
    for (int to = 0; to < data_rows; ++to) {
        hidden[to + fixed_rows_] = row_hidden_[order[to] + fixed_rows_];
    }
    row_hidden_ = std::move(hidden);
    const QModelIndexList old_indexes = persistentIndexList();
    QModelIndexList new_indexes;
    new_indexes.reserve(old_indexes.size());
    for (const QModelIndex& old_index : old_indexes) {
        // Persistent indexes are in Qt coordinates, which are data-row numbers, the same numbering
        // new_position uses.
        new_indexes.append(index(new_position[old_index.row()], old_index.column()));
    }
    changePersistentIndexList(old_indexes, new_indexes);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The vertical header shows the header-column texts, which moved with their rows.
    emit headerDataChanged(Qt::Vertical, 0, data_rows - 1);
}

// Header-row cells flag the horizontal header and header-column cells the vertical one. A data
// cell widens its Qt row's span and enters dirty_rows_ only when that span was empty, so each row
// appears once per batch. Marking column 3, then column 1 of a row leaves the span 1 to 3.
void GridModel::MarkChanged(int row, int col) {
    if (row < fixed_rows_) {
        header_cols_dirty_ = true;  // horizontal header shows the header rows
    } else if (col < fixed_cols_) {
        header_rows_dirty_ = true;
    } else {
        const int r = row - fixed_rows_;
        const int c = col - fixed_cols_;
        // Grows the span list on demand, so a row beyond its current end cannot index past it.
        if (dirty_spans_.size() <= static_cast<size_t>(r)) {
            dirty_spans_.resize(static_cast<size_t>(rowCount()));
        }
        Span& span = dirty_spans_[r];
        if (span.right < span.left) {
            span.left = span.right = c;
            dirty_rows_.push_back(r);
        } else {
            span.left = std::min(span.left, c);
            span.right = std::max(span.right, c);
        }
    }
    ScheduleFlush();
}

// However many cells change, only one queued call is posted until FlushChanges clears the flag.
void GridModel::ScheduleFlush() {
    if (!flush_scheduled_) {
        flush_scheduled_ = true;
        QMetaObject::invokeMethod(this, &GridModel::FlushChanges, Qt::QueuedConnection);
    }
}

// The flag is cleared first, so changes made by slots reacting to these signals schedule a new
// batch. For example, dirty rows 2 (columns 1 to 1), 3 (columns 4 to 5) and 7 (column 0) go out as
// (2,1)-(3,5) and (7,0)-(7,0).
void GridModel::FlushChanges() {
    flush_scheduled_ = false;
    const int rows = rowCount();
    const int cols = columnCount();
    if (!dirty_rows_.empty()) {
        std::vector<int> changed;
        // Swapping empties the pending list before any signal goes out, so rows marked from a slot
        // start a fresh list.
        changed.swap(dirty_rows_);
        std::sort(changed.begin(), changed.end());
        // Adjacent changed rows go out as one range over their columns;
        // rows apart stay apart, so a view repaints only what changed.
        int top = -1, bottom = -1, left = 0, right = -1;
        const auto emit_range = [&] {
            // Ranges are clipped to the current shape, and a range that clips to nothing is not
            // sent.
            const int last_row = std::min(bottom, rows - 1);
            const int last_col = std::min(right, cols - 1);
            if (top >= 0 && top <= last_row && left <= last_col) {
                emit dataChanged(index(top, left), index(last_row, last_col));
            }
        };
        for (const int r : changed) {
            Span& span = dirty_spans_[r];
            if (top >= 0 && r == bottom + 1) {
                bottom = r;
                left = std::min(left, span.left);
                right = std::max(right, span.right);
            } else {
                emit_range();
                top = bottom = r;
                left = span.left;
                right = span.right;
            }
            // The row's span is reset so the row starts empty in the next batch.
            span = Span{};
        }
        emit_range();
    }
    if (header_cols_dirty_ && cols > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    }
    if (header_rows_dirty_ && rows > 0) {
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }
    header_cols_dirty_ = header_rows_dirty_ = false;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Header rows are not Qt rows. More fixed rows than rows gives zero, not a negative count.
    return parent.isValid() ? 0 : std::max(rows_ - fixed_rows_, 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(cols_ - fixed_cols_, 0);
}

// The Qt index is turned back into grid coordinates. Palette slot 0 returns no value, so the
// view's default colour applies.
QVariant GridModel::data(const QModelIndex& index, int role) const {
    const int row = GridRow(index);
    const int col = GridCol(index);
    if (!index.isValid() || !InRange(row, col)) {
        return {};
    }
    const Cell& cell = At(row, col);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return texts_[cell.text];
        case Qt::CheckStateRole:
            if (cell.check == CellCheck::None) {
                return {};
            }
            return cell.check == CellCheck::Checked ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole:
            return cell.back ? QVariant(palette_[cell.back]) : QVariant();
        case Qt::ForegroundRole:
            return cell.fore ? QVariant(palette_[cell.fore]) : QVariant();
        default:
            return {};
    }
}

// Only editable data cells accept data. Text goes through CommitEdit and its hooks. A check toggle
// asks BeforeEdit, which may cancel it, then stores the new state and announces it at once rather
// than in the batch. A cell without a check box refuses the check role.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int row = GridRow(index);
    const int col = GridCol(index);
    if (!index.isValid() || !IsEditable(row, col)) {
        return false;
    }
    if (role == Qt::EditRole) {
        return CommitEdit(row, col, value.toString());
    }
    if (role == Qt::CheckStateRole && At(row, col).check != CellCheck::None) {
        bool cancel = false;
        emit BeforeEdit(row, col, &cancel);
        if (cancel) {
            return false;
        }
        const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
        At(row, col).check = checked ? CellCheck::Checked : CellCheck::Unchecked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit CellChanged(row, col);
        return true;
    }
    return false;
}

bool GridModel::CommitEdit(int row, int col, const QString& text) {
    // Header cells need only the grid to be editable, while data cells must pass IsEditable. A
    // stored header text goes through the batch because it shows in a header section. A data cell
    // announces its change at once.
    const bool header = InRange(row, col) && (row < fixed_rows_ || col < fixed_cols_);
    if (committing_ || !(header ? editable_ : IsEditable(row, col))) {
        return false;
    }
    // A handler that shows a message moves the focus, which may close the
    // editor and commit the same text again: that second commit is dropped.
    committing_ = true;
    bool cancel = false;
    emit ValidateEdit(row, col, text, &cancel);
    if (!cancel) {
        StoreText(At(row, col), text);
        if (header) {
            MarkChanged(row, col);
        } else {
            const QModelIndex changed = IndexOf(row, col);
            emit dataChanged(changed, changed);
        }
    }
    committing_ = false;
    if (cancel) {
        return false;
    }
    // AfterEdit comes after committing_ is cleared, so a handler here may commit another edit.
    emit AfterEdit(row, col);
    return true;
}

void GridModel::SetColComboList(int col, const QString& list) {
    if (col >= 0 && col < cols_) {
        combo_lists_[col] = list;
    }
}

QString GridModel::ColComboList(int col) const {
    return col >= 0 && col < cols_ ? combo_lists_[col] : QString();
}

// Parses the column's list on every call and returns the code of the first entry whose text equals
// the cell's text exactly. An entry without "#code;" yields an empty code.
QString GridModel::ComboCode(int row, int col) const {
    if (!InRange(row, col)) {
        return {};
    }
    const QString& text = texts_[At(row, col).text];
    for (const ComboItem& item : ParseComboList(combo_lists_[col]).items) {
        if (item.text == text) {
            return item.code;
        }
    }
    return {};
}

void GridModel::SetRowHidden(int row, bool hidden) {
    // The signal is raised only when the hidden state actually changes.
    if (row >= 0 && row < rows_ && static_cast<bool>(row_hidden_[row]) != hidden) {
        row_hidden_[row] = hidden;
        emit RowHiddenChanged(row, hidden);
    }
}

bool GridModel::IsRowHidden(int row) const {
    return row >= 0 && row < rows_ && row_hidden_[row];
}

// For example, "|#1;One|Two|" gives an editable list with items (code "1", text "One") and (code
// empty, text "Two"). "#;x" gives an empty code with text "x".
ComboList ParseComboList(const QString& list) {
    ComboList result;
    QStringView rest(list);
    if (rest.startsWith(QLatin1Char('|'))) {
        result.editable = true;
        rest = rest.mid(1);
    }
    for (const QStringView entry : rest.split(QLatin1Char('|'))) {
        if (entry.isEmpty()) {
            continue;  // the trailing "|" of "a|b|"
        }
        if (entry.startsWith(QLatin1Char('#'))) {
            const qsizetype semicolon = entry.indexOf(QLatin1Char(';'));
            // A "#" entry without a semicolon is kept whole as plain text.
            if (semicolon > 0) {
                result.items.push_back(
                    {entry.mid(1, semicolon - 1).toString(), entry.mid(semicolon + 1).toString()});
                continue;
            }
        }
        result.items.push_back({QString(), entry.toString()});
    }
    return result;
}

// Every valid cell is enabled and selectable. An editable cell gets either a text editor or a
// check box, never both.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int row = GridRow(index);
    const int col = GridCol(index);
    if (IsEditable(row, col)) {
        // A check box cell toggles; it opens no text editor.
        result |=
            At(row, col).check == CellCheck::None ? Qt::ItemIsEditable : Qt::ItemIsUserCheckable;
    }
    return result;
}

// Horizontal section s joins, one per line, the header-row texts of grid column s plus the fixed
// column count. A vertical section joins the header-column texts of its row with spaces. Two
// header rows reading "Unit" and "IP" give "Unit\nIP". With no header rows the result is an empty
// string.
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    QStringList lines;
    if (orientation == Qt::Horizontal) {
        for (int r = 0; r < fixed_rows_ && r < rows_; ++r) {
            lines.append(Text(r, section + fixed_cols_));
        }
        return lines.join(QLatin1Char('\n'));
    }
    for (int c = 0; c < fixed_cols_ && c < cols_; ++c) {
        lines.append(Text(section + fixed_rows_, c));
    }
    return lines.join(QLatin1Char(' '));
}

}  // namespace vr6200::app
