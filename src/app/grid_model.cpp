/*
 * Stores a rectangular grid of cells in one row-major vector and exposes it as a Qt table model
 * whose indexes skip the leading fixed rows and columns. The fixed rows' texts become the
 * horizontal header and the fixed columns' texts the vertical header. Each cell holds small
 * indexes rather than values: text slots in a shared table, with freed slots reused, and colour
 * slots in a palette capped at 256 entries, where slot 0 gives data() no colour. Setters take grid
 * coordinates and only record a dirty rectangle. One queued FlushChanges per event-loop pass turns
 * that rectangle into dataChanged and header signals, and shape changes and sorting flush first.
 */
#include "app/grid_model.h"

#include <QMetaObject>
#include <QStringList>
#include <algorithm>
#include <numeric>

namespace vr6200::app {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Grid coordinates, fixed rows and columns included.
bool GridModel::InRange(int row, int col) const {
    return row >= 0 && col >= 0 && row < rows_ && col < cols_;
}

QModelIndex GridModel::IndexOf(int row, int col) const {
    // Fixed cells have no model index, so they get an invalid index, as cells outside the grid do.
    if (!InRange(row, col) || row < fixed_rows_ || col < fixed_cols_) {
        return {};
    }
    return index(row - fixed_rows_, col - fixed_cols_);
}

// Copies the overlapping cells into a vector with the new row stride. Example: going from 3×4 to
// 2×5, the cell at row 1, column 3 moves from index 7 to index 8 (1*5+3), and row 2's four cells
// are dropped.
void GridModel::Reshape(int rows, int cols) {
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            Cell& old_cell = At(r, c);
            if (r < rows && c < cols) {
                cells[static_cast<size_t>(r) * cols + c] = old_cell;
            } else {
                // Dropped cells give their text slots back to the free list; colour slots need no
                // release.
                StoreText(old_cell, QString());
            }
        }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    // Existing column flags keep their values; new columns start writable.
    col_read_only_.resize(cols, false);
}

void GridModel::SetRows(int rows) {
    rows = std::max(rows, 0);
    if (rows == rows_) {
        return;
    }
    // Flushing first reports pending changes while the old row numbers still mean the same cells.
    FlushChanges();
    const int old_count = rowCount();
    // Clamped so that fewer rows than fixed rows gives 0 model rows. Example: with 2 fixed rows, 1
    // row gives 0 model rows, not -1.
    const int new_count = std::max(rows - fixed_rows_, 0);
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
    // The header rows are the horizontal header's text; with no columns
    // there is no header section to announce.
    if ((rows < fixed_rows_ || old_count == 0) && columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

void GridModel::SetCols(int cols) {
    cols = std::max(cols, 0);
    if (cols == cols_) {
        return;
    }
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

void GridModel::SetFixedRows(int rows) {
    rows = std::max(rows, 0);
    if (rows != fixed_rows_) {
        FlushChanges();
        // A reset, because every model index shifts when the fixed count changes.
        beginResetModel();
        fixed_rows_ = rows;
        endResetModel();
    }
}

void GridModel::SetFixedCols(int cols) {
    cols = std::max(cols, 0);
    if (cols != fixed_cols_) {
        FlushChanges();
        beginResetModel();
        fixed_cols_ = cols;
        endResetModel();
    }
}

// A text index of 0 means no text; StoreText never allocates or writes slot 0. Emptying a cell
// frees its slot, and a cell gaining text takes the last freed slot before growing the table.
// Example: with 3 slots and slot 1 free, new text on an empty cell goes into slot 1.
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

// A programmatic change: unlike setData, it checks no read-only flag and emits no ValidateEdit or
// AfterEdit.
bool GridModel::SetText(int row, int col, const QString& text) {
    if (!InRange(row, col)) {
        return false;
    }
    StoreText(At(row, col), text);
    MarkChanged(row, col);
    return true;
}

QString GridModel::Text(int row, int col) const {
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

// Returns 0 for an invalid colour, the index of an equal entry after slot 0, or a newly appended
// slot. It returns -1 once 256 entries exist, so every slot fits the cells' 8-bit fields. Example:
// with 255 entries a new colour gets slot 255; the next new colour gets -1.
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
    // A full palette is treated like a cell outside the grid: false, with the cell's colour
    // unchanged.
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
    // Only the read-only bit changes; other flag bits stay.
    cell.flags = read_only ? (cell.flags | kReadOnly) : (cell.flags & ~kReadOnly);
    MarkChanged(row, col);
    return true;
}

void GridModel::SetColReadOnly(int col, bool read_only) {
    if (col >= 0 && col < cols_) {
        col_read_only_[col] = read_only;
        if (rows_ > fixed_rows_) {
            // Marking the first and last data rows stretches the dirty rectangle over the whole
            // column between them, so one signal covers it.
            MarkChanged(fixed_rows_, col);
            MarkChanged(rows_ - 1, col);
        }
    }
}

bool GridModel::IsEditable(int row, int col) const {
    // The model-wide switch, a data cell, a writable column and a writable cell must all hold.
    return editable_ && InRange(row, col) && row >= fixed_rows_ && col >= fixed_cols_ &&
           !col_read_only_[col] && !(At(row, col).flags & kReadOnly);
}

void GridModel::SortRows(int col, SortKind kind) {
    // `col` is a grid column; with fewer than two data rows there is nothing to reorder.
    if (col < 0 || col >= cols_ || rows_ - fixed_rows_ < 2) {
        return;
    }
    // Flushing first keeps a pending rectangle from being reported against rows that are about to
    // move.
    FlushChanges();
    const int data_rows = rows_ - fixed_rows_;
    struct Key {
        bool numeric;
        double number;
        const QString* text;
    };
    std::vector<Key> keys(data_rows);
    for (int i = 0; i < data_rows; ++i) {
        const QString& text = texts_[At(i + fixed_rows_, col).text];
        bool ok = false;
        // Only the numeric kind parses numbers; for any other kind every key is text.
        const double number = kind == SortKind::NumericAscending ? text.trimmed().toDouble(&ok) : 0;
        keys[i] = {ok, number, &text};
    }
    std::vector<int> order(data_rows);  // order[new position] = old position
    std::iota(order.begin(), order.end(), 0);
    // Numeric keys sort before text keys, numbers ascend, and texts compare with QString's
    // operator<. The sort is stable, so equal keys keep their old order. Example: "10", "abc",
    // "9", "" in numeric order become "9", "10", "", "abc", since "" does not parse.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        if (ka.numeric != kb.numeric) {
            return ka.numeric;
        }
        if (ka.numeric) {
            return ka.number < kb.number;
        }
        return *ka.text < *kb.text;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Cell> sorted(cells_.size());
    // Fixed rows stay in place; each data row moves whole, its fixed columns included.
    std::copy(cells_.begin(), cells_.begin() + static_cast<ptrdiff_t>(fixed_rows_) * cols_,
              sorted.begin());
    std::vector<int> new_position(data_rows);
    for (int to = 0; to < data_rows; ++to) {
        const int from = order[to];
        // new_position is the inverse of order and moves persistent indexes with their rows.
        // Example: order {2,0,1} gives new_position {1,2,0}.
        new_position[from] = to;
        std::copy_n(cells_.begin() + static_cast<ptrdiff_t>(from + fixed_rows_) * cols_, cols_,
                    sorted.begin() + static_cast<ptrdiff_t>(to + fixed_rows_) * cols_);
    }
    cells_ = std::move(sorted);
    const QModelIndexList old_indexes = persistentIndexList();
    QModelIndexList new_indexes;
    new_indexes.reserve(old_indexes.size());
    for (const QModelIndex& old_index : old_indexes) {
        new_indexes.append(index(new_position[old_index.row()], old_index.column()));
    }
    changePersistentIndexList(old_indexes, new_indexes);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The fixed columns moved with their rows, so the vertical header's text changed too.
    emit headerDataChanged(Qt::Vertical, 0, data_rows - 1);
}

// Takes grid coordinates and keeps the rectangle in model coordinates; top greater than bottom
// means it is empty.
void GridModel::MarkChanged(int row, int col) {
    if (row < fixed_rows_) {
        header_cols_dirty_ = true;  // horizontal header shows the header rows
    } else if (col < fixed_cols_) {
        header_rows_dirty_ = true;
    } else {
        const int r = row - fixed_rows_;
        const int c = col - fixed_cols_;
        if (dirty_top_ > dirty_bottom_) {
            dirty_top_ = dirty_bottom_ = r;
            dirty_left_ = dirty_right_ = c;
        } else {
            dirty_top_ = std::min(dirty_top_, r);
            dirty_bottom_ = std::max(dirty_bottom_, r);
            dirty_left_ = std::min(dirty_left_, c);
            dirty_right_ = std::max(dirty_right_, c);
        }
    }
    ScheduleFlush();
}

void GridModel::ScheduleFlush() {
    if (!flush_scheduled_) {
        flush_scheduled_ = true;
        // Queued, so many setters in one pass cost one flush; the flag stops a second queued call.
        QMetaObject::invokeMethod(this, &GridModel::FlushChanges, Qt::QueuedConnection);
    }
}

void GridModel::FlushChanges() {
    flush_scheduled_ = false;
    const int rows = rowCount();
    const int cols = columnCount();
    if (dirty_top_ <= dirty_bottom_) {
        // Clamped because rows or columns may have gone since the cells were marked.
        const int bottom = std::min(dirty_bottom_, rows - 1);
        const int right = std::min(dirty_right_, cols - 1);
        if (dirty_top_ <= bottom && dirty_left_ <= right) {
            emit dataChanged(index(dirty_top_, dirty_left_), index(bottom, right));
        }
        // Top 1 over bottom 0 is the empty rectangle MarkChanged tests for.
        dirty_top_ = 1;
        dirty_bottom_ = 0;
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
    return parent.isValid() ? 0 : std::max(rows_ - fixed_rows_, 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(cols_ - fixed_cols_, 0);
}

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

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int row = GridRow(index);
    const int col = GridCol(index);
    if (!index.isValid() || !IsEditable(row, col)) {
        return false;
    }
    if (role == Qt::EditRole) {
        const QString text = value.toString();
        bool cancel = false;
        // Handlers get the new text and may set `cancel` to refuse it, leaving the old text in
        // place.
        emit ValidateEdit(row, col, text, &cancel);
        if (cancel) {
            return false;
        }
        StoreText(At(row, col), text);
        emit dataChanged(index, index);
        emit AfterEdit(row, col);
        return true;
    }
    // Only a cell that already shows a box can be toggled, and BeforeEdit handlers may refuse.
    if (role == Qt::CheckStateRole && At(row, col).check != CellCheck::None) {
        bool cancel = false;
        emit BeforeEdit(row, col, &cancel);
        if (cancel) {
            return false;
        }
        // Any state but Checked, PartiallyChecked included, is stored as Unchecked.
        const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
        At(row, col).check = checked ? CellCheck::Checked : CellCheck::Unchecked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit CellChanged(row, col);
        return true;
    }
    return false;
}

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

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    QStringList lines;
    if (orientation == Qt::Horizontal) {
        // Each header row gives one line. Example: with 2 fixed rows holding "Unit" and "3" above
        // a column, its header reads "Unit\n3".
        for (int r = 0; r < fixed_rows_ && r < rows_; ++r) {
            lines.append(Text(r, section + fixed_cols_));
        }
        return lines.join(QLatin1Char('\n'));
    }
    // Fixed column texts of the row are joined with spaces.
    for (int c = 0; c < fixed_cols_ && c < cols_; ++c) {
        lines.append(Text(section + fixed_rows_, c));
    }
    return lines.join(QLatin1Char(' '));
}

}  // namespace vr6200::app
