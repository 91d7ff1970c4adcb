/*
 * Shows a table view over its own GridModel and maps grid coordinates to model sections by
 * subtracting FixedRows and FixedCols; those header lines are drawn in the view's two headers, not
 * as model cells. The delegate asks the model's before-edit event before opening an editor, swaps
 * in a combo box when the column has a list, and paints check-only cells from two cached pixmaps.
 * Header-row cells get a separate line editor laid over the top header, and its result is
 * committed through a queued call. Column hiding and widths are kept in this widget and reapplied
 * after resets or inserts, while row hiding lives in the model and is copied into the view.
 */
#include "dialogs/grid_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>

namespace vr6200::app {
namespace {

// Asks the grid's before-edit event before any text editor opens, and
// paints cells that hold only a check box from two cached pictures: the
// matrices are mostly such cells, and the style's full item drawing costs
// several times more.
class GridDelegate : public QStyledItemDelegate {
  public:
    // The model is held by reference, not owned; the grid passes its own member model.
    GridDelegate(GridModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        bool cancel = false;
        const int col = model_.GridCol(index);
        // Handlers cancel through the pointer; a null editor means the view opens none.
        emit model_.BeforeEdit(model_.GridRow(index), col, &cancel);
        if (cancel) {
            return nullptr;
        }
        // The list is read after the before-edit event, which may set it.
        const ComboList list = ParseComboList(model_.ColComboList(col));
        // An empty, non-editable list marks an ordinary column, so the base class chooses the
        // editor from the cell's data.
        if (list.items.empty() && !list.editable) {
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        auto* combo = new QComboBox(parent);
        combo->setEditable(list.editable);
        for (const ComboItem& item : list.items) {
            // The visible text is the item text and the code rides along as item data.
            combo->addItem(item.text, item.code);
        }
        // Choosing an entry ends the edit at once.
        auto* self = const_cast<GridDelegate*>(this);
        // Commit runs first so setModelData can compare the choice with the cell before the editor
        // closes.
        connect(combo, &QComboBox::activated, self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString text = index.data(Qt::EditRole).toString();
            // Matching is on exact text: a value missing from a non-editable list leaves the combo
            // on the item it already shows.
            const int found = combo->findText(text);
            if (found >= 0) {
                combo->setCurrentIndex(found);
            } else if (combo->isEditable()) {
                combo->setEditText(text);
            }
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Unchanged: no edit (the events are not raised).
            if (combo->currentText() != index.data(Qt::EditRole).toString()) {
                model->setData(index, combo->currentText(), Qt::EditRole);
            }
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = model_.GridRow(index);
        const int col = model_.GridCol(index);
        const CellCheck check = model_.Check(row, col);
        // The shortcut is only for cells with a check state and no text; any other cell takes the
        // full style drawing.
        if (check == CellCheck::None || !model_.Text(row, col).isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        } else if (const QColor back = model_.BackColor(row, col); back.isValid()) {
            painter->fillRect(option.rect, back);
        }
        const QPixmap& picture = CheckPicture(option, check == CellCheck::Checked);
        // The device-independent size keeps the box centred in logical pixels: a 13-pixel
        // indicator at ratio 2 is a 26×26 pixmap but is placed as 13×13.
        const QSize size = picture.deviceIndependentSize().toSize();
        painter->drawPixmap(CheckRect(option.rect, size).topLeft(), picture);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const int row = model_.GridRow(index);
        const int col = model_.GridCol(index);
        const CellCheck check = model_.Check(row, col);
        // Only mouse releases on check-only cells are handled here; presses, double clicks and
        // other cells keep the base behaviour.
        if (check == CellCheck::None || !model_.Text(row, col).isEmpty() ||
            event->type() != QEvent::MouseButtonRelease) {
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
        // A click on the centred box toggles it; elsewhere it only selects.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Both cached pictures share one extent, so the unchecked one gives the hit area that
        // painting used.
        const QSize size = CheckPicture(option, false).deviceIndependentSize().toSize();
        if (mouse->button() != Qt::LeftButton || !(index.flags() & Qt::ItemIsUserCheckable) ||
            !CheckRect(option.rect, size).contains(mouse->position().toPoint())) {
            // Returning false leaves the event to the view, which then only selects.
            return false;
        }
        // The new state is the opposite of the one just painted, written through the check-state
        // role.
        return model->setData(index, check == CellCheck::Checked ? Qt::Unchecked : Qt::Checked,
                              Qt::CheckStateRole);
    }

  private:
    // For a cell (0,0,40,20) the centre is (19,9), so a 13×13 box spans (13,3) to (25,15).
    static QRect CheckRect(const QRect& cell, QSize size) {
        QRect rect(QPoint(0, 0), size);
        rect.moveCenter(cell.center());
        return rect;
    }

    // Both pictures are rebuilt together when the widget's device pixel ratio changes or before
    // the first use; the style, option and widget seen at that build are reused until the next
    // one.
    const QPixmap& CheckPicture(const QStyleOptionViewItem& option, bool checked) const {
        const QWidget* widget = option.widget;
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        // picture_ratio_ starts at 0, so the first call always builds.
        if (ratio != picture_ratio_ || pictures_[0].isNull()) {
            QStyle* style = widget ? widget->style() : QApplication::style();
            QStyleOptionViewItem box = option;
            // The indicator width is used for both sides of the square picture.
            const int extent = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
            box.rect = QRect(0, 0, extent, extent);
            // The state is reset so the selection, hover or focus of the cell that triggered the
            // build are not baked into the shared pictures.
            box.state = QStyle::State_Enabled;
            for (int i = 0; i < 2; ++i) {
                // The size is in device pixels: a 13-pixel extent at ratio 1.5 gives a 20×20
                // pixmap after rounding.
                QPixmap picture(QSize(extent, extent) * ratio);
                picture.setDevicePixelRatio(ratio);
                picture.fill(Qt::transparent);
                box.state = QStyle::State_Enabled | (i ? QStyle::State_On : QStyle::State_Off);
                QPainter painter(&picture);
                style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, &painter, widget);
                pictures_[i] = picture;
            }
            picture_ratio_ = ratio;
        }
        // Index 1 holds the checked picture and index 0 the unchecked one.
        return pictures_[checked ? 1 : 0];
    }

    GridModel& model_;
    // Mutable because the cache is filled lazily from the const paint path.
    mutable QPixmap pictures_[2];
    mutable qreal picture_ratio_ = 0;
};

// The line editor over a header cell: Enter or leaving it commits, Escape
// cancels.
class HeaderLineEdit : public QLineEdit {
  public:
    // The finish callback runs at most once; its argument tells whether to commit.
    HeaderLineEdit(QWidget* parent, std::function<void(bool)> finish)
        : QLineEdit(parent), finish_(std::move(finish)) {
        // editingFinished fires on Enter and on focus loss, and both commit.
        connect(this, &QLineEdit::editingFinished, this, [this] { Finish(true); });
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Escape cancels and is not passed on to the line edit.
        if (event->key() == Qt::Key_Escape) {
            Finish(false);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

  private:
    void Finish(bool commit) {
        if (finish_) {
            // The callback is moved out and cleared before it runs, so the editingFinished that
            // follows hiding the editor after Escape finds it empty and commits nothing.
            auto finish = std::move(finish_);
            finish_ = nullptr;
            finish(commit);
        }
    }

    std::function<void(bool)> finish_;
};

}  // namespace

GridWidget::GridWidget(QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    // The delegate is parented to the widget and shares its model.
    setItemDelegate(new GridDelegate(model_, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    // Any key press also starts an edit, so typing over a cell replaces its text.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Rows are the font height plus 6 pixels and can be shrunk to the font height plus 2.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setMinimumSectionSize(8);  // check matrices use narrow columns
    // Both headers stay hidden until SetFixedRows or SetFixedCols asks for header lines.
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);

    // The model's edit and change events are re-raised as the widget's own signals.
    connect(&model_, &GridModel::BeforeEdit, this, &GridWidget::BeforeEdit);
    connect(&model_, &GridModel::ValidateEdit, this, &GridWidget::ValidateEdit);
    connect(&model_, &GridModel::AfterEdit, this, &GridWidget::AfterEdit);
    connect(&model_, &GridModel::CellChanged, this, &GridWidget::CellChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GridWidget::SelectionChanged);
    // Header sections are rebuilt when the shape changes; hidden columns and
    // widths belong to the grid and are put back.
    connect(&model_, &QAbstractItemModel::modelReset, this, &GridWidget::ApplyColumnState);
    connect(&model_, &QAbstractItemModel::columnsInserted, this, &GridWidget::ApplyColumnState);
    // Hidden rows likewise belong to the model's rows.
    connect(&model_, &QAbstractItemModel::modelReset, this, &GridWidget::ApplyRowState);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &GridWidget::ApplyRowState);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, &GridWidget::ApplyRowState);
    // The signal carries a grid row; header rows have no view row. With one header row, grid row 5
    // is view row 4.
    connect(&model_, &GridModel::RowHiddenChanged, this, [this](int row, bool hidden) {
        if (row >= FixedRows()) {
            setRowHidden(row - FixedRows(), hidden);
        }
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Clicks on data cells are reported in grid coordinates; header clicks come from
        // eventFilter.
        emit CellClicked(model_.GridRow(index), model_.GridCol(index));
    });
    // The filters see mouse releases on both header viewports, so header cells raise CellClicked
    // too.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
}

// Copies the model's hidden flags into the view, touching only rows whose state differs; view row
// n is grid row n + FixedRows().
void GridWidget::ApplyRowState() {
    const int fixed = FixedRows();
    for (int section = 0; section < model_.rowCount(); ++section) {
        const bool hidden = model_.IsRowHidden(section + fixed);
        if (isRowHidden(section) != hidden) {
            setRowHidden(section, hidden);
        }
    }
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        QHeaderView* top = horizontalHeader();
        QHeaderView* side = verticalHeader();
        // The top header is as tall as all header rows together, so the clicked header row comes
        // from the y proportion: in a 60-pixel header with 3 rows, y 45 gives 45*3/60 = row 2.
        if (watched == top->viewport() && FixedRows() > 0) {
            const int section = top->logicalIndexAt(pos.x());
            const int line =
                std::clamp(pos.y() * FixedRows() / std::max(top->height(), 1), 0, FixedRows() - 1);
            // logicalIndexAt gives -1 past the last section, and then no signal is raised.
            if (section >= 0) {
                emit CellClicked(line, section + FixedCols());
            }
        } else if (watched == side->viewport() && FixedCols() > 0) {
            const int section = side->logicalIndexAt(pos.y());
            // The side header's width is split evenly among the header columns in the same way,
            // even if their set widths differ.
            const int part =
                std::clamp(pos.x() * FixedCols() / std::max(side->width(), 1), 0, FixedCols() - 1);
            if (section >= 0) {
                emit CellClicked(section + FixedRows(), part);
            }
        }
    }
    // The event is never consumed; the headers still handle it.
    return QTableView::eventFilter(watched, event);
}

void GridWidget::EditCell(int row, int col) {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) {
        return;
    }
    // A data cell goes through the view's edit path and so through the delegate, which asks the
    // before-edit event.
    if (row >= FixedRows() && col >= FixedCols()) {
        const QModelIndex index = model_.IndexOf(row, col);
        setCurrentIndex(index);
        edit(index);
        return;
    }
    // A cell of a header row over a data column: a line over its part of
    // the header. (The header columns' cells are not edited.)
    if (row >= FixedRows() || !model_.Editable()) {
        return;
    }
    // An open header editor closes without committing before a new one opens.
    FinishHeaderEdit(false);
    bool cancel = false;
    // The widget's own before-edit signal is raised directly, because this editor bypasses the
    // delegate.
    emit BeforeEdit(row, col, &cancel);
    if (cancel) {
        return;
    }
    QHeaderView* top = horizontalHeader();
    const int section = col - FixedCols();
    // Header rows share the header height evenly with integer division: a 60-pixel header with 3
    // rows puts row 1 at y 20, 20 pixels high.
    const int line_height = top->height() / FixedRows();
    // Remembered for FinishHeaderEdit, which commits into this cell.
    header_edit_row_ = row;
    header_edit_col_ = col;
    auto* editor = new HeaderLineEdit(top->viewport(), [this](bool commit) {
        // Deferred: the editor may be inside its own signal.
        QMetaObject::invokeMethod(
            this, [this, commit] { FinishHeaderEdit(commit); }, Qt::QueuedConnection);
    });
    // header_editor_ is a QPointer, so it reads null once the editor is destroyed.
    header_editor_ = editor;
    editor->setFrame(false);
    editor->setText(model_.Text(row, col));
    // Geometry is in viewport coordinates; sectionViewportPosition already accounts for horizontal
    // scrolling.
    editor->setGeometry(top->sectionViewportPosition(section), line_height * row,
                        top->sectionSize(section), line_height);
    editor->selectAll();
    editor->show();
    editor->setFocus();
}

// Closes the header editor and commits its text when asked; a second queued call finds no editor
// and returns.
void GridWidget::FinishHeaderEdit(bool commit) {
    QWidget* editor = header_editor_;
    if (editor == nullptr) {
        return;
    }
    // Cleared before anything else so a re-entrant call does nothing.
    header_editor_ = nullptr;
    // The text is read before deleteLater, and the cast holds because only HeaderLineEdit is
    // stored here.
    const QString text = static_cast<QLineEdit*>(editor)->text();
    editor->hide();
    // Deleted later because the editor may still be inside its own signal.
    editor->deleteLater();
    // Unchanged text commits nothing.
    if (commit && text != model_.Text(header_edit_row_, header_edit_col_)) {
        model_.CommitEdit(header_edit_row_, header_edit_col_, text);
    }
}

void GridWidget::SetFixedRows(int rows) {
    model_.SetFixedRows(rows);
    // The top header shows only while there are header rows; SetFixedCols does the same for the
    // side header.
    horizontalHeader()->setVisible(rows > 0);
}

void GridWidget::SetFixedCols(int cols) {
    model_.SetFixedCols(cols);
    verticalHeader()->setVisible(cols > 0);
}

void GridWidget::SetColHidden(int col, bool hidden) {
    if (col < 0 || col >= Cols()) {
        return;
    }
    // The vector grows on demand, filled with 0, and is indexed by grid column, header columns
    // included; columns past its end read as shown.
    if (hidden_.size() <= static_cast<size_t>(col)) {
        hidden_.resize(col + 1, 0);
    }
    hidden_[col] = hidden;
    ApplyColumnState();
}

bool GridWidget::IsColHidden(int col) const {
    return col >= 0 && static_cast<size_t>(col) < hidden_.size() && hidden_[col];
}

void GridWidget::SetColWidth(int col, int pixels) {
    if (col < 0 || col >= Cols()) {
        return;
    }
    // A width of 0 means the default width; ApplyColumnState ignores any width not above 0.
    if (widths_.size() <= static_cast<size_t>(col)) {
        widths_.resize(col + 1, 0);
    }
    widths_[col] = pixels;
    ApplyColumnState();
}

void GridWidget::SetDefaultColWidth(int pixels) {
    horizontalHeader()->setDefaultSectionSize(pixels);
    // Sections that exist already keep their size unless reset.
    for (int section = 0; section < model_.columnCount(); ++section) {
        const int col = section + FixedCols();
        // Columns with their own width keep it; every other data section takes the new default.
        if (static_cast<size_t>(col) >= widths_.size() || widths_[col] == 0) {
            setColumnWidth(section, pixels);
        }
    }
}

// Only data columns are view sections; header columns are not hidden one by one, and their set
// widths sum into the side header's width: widths 40 and 60 give 100 pixels.
void GridWidget::ApplyColumnState() {
    const int fixed = FixedCols();
    for (int col = fixed; col < Cols(); ++col) {
        const int section = col - fixed;
        setColumnHidden(section, IsColHidden(col));
        if (static_cast<size_t>(col) < widths_.size() && widths_[col] > 0) {
            setColumnWidth(section, widths_[col]);
        }
    }
    if (fixed > 0 && !widths_.empty()) {
        int header_width = 0;
        for (int col = 0; col < fixed && static_cast<size_t>(col) < widths_.size(); ++col) {
            header_width += widths_[col];
        }
        // When every header column width is 0, the side header keeps its current width.
        if (header_width > 0) {
            verticalHeader()->setFixedWidth(header_width);
        }
    }
}

int GridWidget::Row() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        return -1;
    }
    // Extended selection can hold several ranges, so the smallest top is searched: ranges over
    // model rows 2–3 and 7 with one header row give Row 3 and RowSel 8.
    int first = selection.front().top();
    for (const QItemSelectionRange& range : selection) {
        first = std::min(first, range.top());
    }
    return first + FixedRows();
}

int GridWidget::RowSel() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        return -1;
    }
    int last = selection.front().bottom();
    for (const QItemSelectionRange& range : selection) {
        last = std::max(last, range.bottom());
    }
    return last + FixedRows();
}

void GridWidget::SetSelectedRows(int first, int last) {
    const int fixed = FixedRows();
    // Bounds are swapped if reversed, then clamped to data rows: (-1,-1) leaves first above last
    // and clears the selection.
    if (first > last) {
        std::swap(first, last);
    }
    first = std::max(first, fixed);
    last = std::min(last, Rows() - 1);
    if (first > last || model_.columnCount() == 0) {
        selectionModel()->clearSelection();
        return;
    }
    const QItemSelection range(model_.index(first - fixed, 0),
                               model_.index(last - fixed, model_.columnCount() - 1));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    // The current cell moves to the first row without changing the selection.
    selectionModel()->setCurrentIndex(model_.index(first - fixed, 0),
                                      QItemSelectionModel::NoUpdate);
}

std::vector<int> GridWidget::SelectedRowList() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row + FixedRows());
        }
    }
    std::sort(rows.begin(), rows.end());
    // Ranges may cover the same row more than once, so duplicates are removed after sorting.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void GridWidget::SetSelectedRowList(const std::vector<int>& rows) {
    QItemSelection selection;
    const int last_col = model_.columnCount() - 1;
    for (const int row : rows) {
        // Rows outside the data rows are skipped, and an empty result clears the selection; the
        // current cell is not moved.
        if (row >= FixedRows() && row < Rows() && last_col >= 0) {
            selection.select(model_.index(row - FixedRows(), 0),
                             model_.index(row - FixedRows(), last_col));
        }
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

int GridWidget::CurrentRow() const {
    const QModelIndex index = currentIndex();
    // Grid coordinates come from the model, so a data cell never reports a header row or column.
    return index.isValid() ? model_.GridRow(index) : -1;
}

int GridWidget::CurrentCol() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? model_.GridCol(index) : -1;
}

}  // namespace vr6200::app
