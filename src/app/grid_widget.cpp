/*
 * Shows a GridModel in a table view that owns the model as a member. A delegate lets the grid
 * refuse edits and draws cells holding only a check box from cached pictures, and the widget
 * passes the model's edit signals on as its own. Hidden flags and widths are kept per grid column
 * in hidden_ and widths_, and ApplyColumnState applies them again whenever the header's sections
 * are rebuilt. Row queries and selection take and return grid rows, fixed rows counted, while the
 * view itself works in model rows.
 */
#include "app/grid_widget.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace vr6200::app {
namespace {

// Asks the grid's before-edit event before any text editor opens, and
// paints cells that hold only a check box from two cached pictures: the
// matrices are mostly such cells, and the style's full item drawing costs
// several times more.
class GridDelegate : public QStyledItemDelegate {
  public:
    GridDelegate(GridModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        bool cancel = false;
        emit model_.BeforeEdit(model_.GridRow(index), model_.GridCol(index), &cancel);
        // No editor means no edit; the refusal comes from BeforeEdit handlers setting `cancel`.
        return cancel ? nullptr : QStyledItemDelegate::createEditor(parent, option, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = model_.GridRow(index);
        const int col = model_.GridCol(index);
        const CellCheck check = model_.Check(row, col);
        // Cells with text, or with no box, get the style's full drawing; only box-only cells take
        // the fast path.
        if (check == CellCheck::None || !model_.Text(row, col).isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        // The selection colour takes the place of the cell's own background.
        if (selected) {
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        } else if (const QColor back = model_.BackColor(row, col); back.isValid()) {
            painter->fillRect(option.rect, back);
        }
        const QPixmap& picture = CheckPicture(option, check == CellCheck::Checked);
        const QSize size = picture.deviceIndependentSize().toSize();
        painter->drawPixmap(CheckRect(option.rect, size).topLeft(), picture);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const int row = model_.GridRow(index);
        const int col = model_.GridCol(index);
        const CellCheck check = model_.Check(row, col);
        // Only a button release on a box-only cell is handled here; every other event goes to the
        // base class.
        if (check == CellCheck::None || !model_.Text(row, col).isEmpty() ||
            event->type() != QEvent::MouseButtonRelease) {
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
        // A click on the centred box toggles it; elsewhere it only selects.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QSize size = CheckPicture(option, false).deviceIndependentSize().toSize();
        // Other buttons, cells without the user-checkable flag (not editable) and clicks off the
        // box return false, leaving the click to the view's selection.
        if (mouse->button() != Qt::LeftButton || !(index.flags() & Qt::ItemIsUserCheckable) ||
            !CheckRect(option.rect, size).contains(mouse->position().toPoint())) {
            return false;
        }
        // The toggle goes through setData, so BeforeEdit can still refuse it and CellChanged
        // follows.
        return model->setData(index, check == CellCheck::Checked ? Qt::Unchecked : Qt::Checked,
                              Qt::CheckStateRole);
    }

  private:
    // Centres a box of `size` in the cell. Example: a 13×13 box in a cell at (0,0) sized 40×20
    // lands near (13,3).
    static QRect CheckRect(const QRect& cell, QSize size) {
        QRect rect(QPoint(0, 0), size);
        rect.moveCenter(cell.center());
        return rect;
    }

    const QPixmap& CheckPicture(const QStyleOptionViewItem& option, bool checked) const {
        const QWidget* widget = option.widget;
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        // Both pictures are rebuilt together before first use, when picture_ratio_ is still 0, and
        // whenever the widget's device pixel ratio changes.
        if (ratio != picture_ratio_ || pictures_[0].isNull()) {
            QStyle* style = widget ? widget->style() : QApplication::style();
            QStyleOptionViewItem box = option;
            const int extent = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
            box.rect = QRect(0, 0, extent, extent);
            box.state = QStyle::State_Enabled;
            for (int i = 0; i < 2; ++i) {
                // Drawn at physical size with the ratio set, so it paints at the logical extent.
                // Example: extent 13 at ratio 2 gives a 26×26 pixmap shown as 13×13.
                QPixmap picture(QSize(extent, extent) * ratio);
                picture.setDevicePixelRatio(ratio);
                picture.fill(Qt::transparent);
                box.state = QStyle::State_Enabled | (i ? QStyle::State_On : QStyle::State_Off);
                QPainter painter(&picture);
                style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, &painter, widget);
                // Index 0 holds the unchecked box and index 1 the checked one.
                pictures_[i] = picture;
            }
            picture_ratio_ = ratio;
        }
        return pictures_[checked ? 1 : 0];
    }

    GridModel& model_;
    // Mutable because paint is const; one cache per delegate serves every cell.
    mutable QPixmap pictures_[2];
    mutable qreal picture_ratio_ = 0;
};

}  // namespace

GridWidget::GridWidget(QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    // This widget becomes the delegate's parent.
    setItemDelegate(new GridDelegate(model_, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Row heights follow the font with a little padding; rows may shrink to the font height plus
    // 2.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setMinimumSectionSize(8);  // check matrices use narrow columns
    // Both headers stay hidden until SetFixedRows or SetFixedCols gives them text.
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);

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
}

void GridWidget::SetFixedRows(int rows) {
    model_.SetFixedRows(rows);
    // The horizontal header shows the header rows' text, so with none it stays hidden.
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
    // `col` is a grid column; hidden_ grows on demand, so columns never set read as shown.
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
    // A width of 0 means no explicit width, leaving the column to SetDefaultColWidth.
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
        // Columns with an explicit width keep it.
        if (static_cast<size_t>(col) >= widths_.size() || widths_[col] == 0) {
            setColumnWidth(section, pixels);
        }
    }
}

void GridWidget::ApplyColumnState() {
    const int fixed = FixedCols();
    // Fixed columns have no section; their widths are summed into the vertical header below.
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
        if (header_width > 0) {
            // Example: fixed columns of widths 40 and 60 give a 100-pixel vertical header; if they
            // are all 0 the header keeps its own width.
            verticalHeader()->setFixedWidth(header_width);
        }
    }
}

int GridWidget::Row() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        return -1;
    }
    // In extended mode the selection can be several disjoint ranges, so the smallest top over all
    // of them is taken.
    int first = selection.front().top();
    for (const QItemSelectionRange& range : selection) {
        first = std::min(first, range.top());
    }
    // Adding the fixed rows back turns the model row into a grid row; -1 above means nothing is
    // selected.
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

// `first` and `last` are grid rows in either order, clamped to the data rows. Example: with 1
// fixed row and 5 rows, (4, 0) selects grid rows 1 to 4.
void GridWidget::SetSelectedRows(int first, int last) {
    const int fixed = FixedRows();
    if (first > last) {
        std::swap(first, last);
    }
    first = std::max(first, fixed);
    last = std::min(last, Rows() - 1);
    // An empty range, or a model with no columns, clears the selection instead.
    if (first > last || model_.columnCount() == 0) {
        selectionModel()->clearSelection();
        return;
    }
    const QItemSelection range(model_.index(first - fixed, 0),
                               model_.index(last - fixed, model_.columnCount() - 1));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell to the first selected row without disturbing the selection
    // just made.
    selectionModel()->setCurrentIndex(model_.index(first - fixed, 0),
                                      QItemSelectionModel::NoUpdate);
}

int GridWidget::CurrentRow() const {
    const QModelIndex index = currentIndex();
    // -1 when there is no current cell.
    return index.isValid() ? model_.GridRow(index) : -1;
}

int GridWidget::CurrentCol() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? model_.GridCol(index) : -1;
}

}  // namespace vr6200::app
