/*
 * Shows a run's failed units in a read-only four-column table and exports it. The constructor
 * copies the request's rows, orders them by unit, fills the table before turning sorting on, and
 * sizes the window from the columns and row count within limits set by the screen. Copy and Save
 * as CSV both read the table through Row, so they follow the order shown, including a re-sort the
 * user made by clicking a header.
 */
#include "dialogs/dlg_failure_list.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/file_dialogs.h"

namespace vr6200::app {

namespace {

// Returns the text as is unless it holds a comma, a double quote or a newline; then each quote is
// doubled and the whole is wrapped in quotes, so a,b becomes "a,b" and say "x" becomes "say
// ""x""".
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

DlgFailureList::DlgFailureList(const MessageRequest& request, QWidget* parent) : QDialog(parent) {
    setWindowTitle(request.caption);
    setSizeGripEnabled(true);
    // Only the first line of the request's text becomes the heading; an empty text gives an empty
    // heading.
    heading_ = new QLabel(request.text.section(QLatin1Char('\n'), 0, 0), this);
    heading_->setWordWrap(true);

    std::vector<FailureRow> rows = request.failures;
    // The copy is sorted so that equal unit numbers keep the request's order when inserted.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FailureRow& a, const FailureRow& b) { return a.unit < b.unit; });
    table_ = new QTableWidget(static_cast<int>(rows.size()), 4, this);
    table_->setHorizontalHeaderLabels({tr("Unit"), tr("Name"), tr("Address"), tr("Reason")});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const FailureRow& failure = rows[static_cast<size_t>(row)];
        auto* unit = new QTableWidgetItem;
        unit->setData(Qt::DisplayRole, failure.unit);  // sorts as a number
        table_->setItem(row, 0, unit);
        table_->setItem(row, 1, new QTableWidgetItem(failure.name));
        table_->setItem(row, 2, new QTableWidgetItem(failure.address));
        table_->setItem(row, 3, new QTableWidgetItem(failure.reason));
    }
    // Enabled only after filling: with sorting on, setting a cell could move its row and later
    // cells would land in the wrong row.
    table_->setSortingEnabled(true);
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);

    copy_ = new QPushButton(tr("Copy"), this);
    save_ = new QPushButton(tr("Save as CSV..."), this);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(copy_, &QPushButton::clicked, this, &DlgFailureList::Copy);
    connect(save_, &QPushButton::clicked, this, &DlgFailureList::SaveAsCsv);
    connect(close, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Without auto-default, Enter on a focused Copy or Save button doesn't trigger it.
    copy_->setAutoDefault(false);
    save_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy_);
    buttons->addWidget(save_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    // Wide enough for the columns, at most as tall as a good part of the
    // screen; the table scrolls beyond.
    int width = table_->verticalHeader()->width() + 2 * table_->frameWidth() + 24;
    for (int column = 0; column < table_->columnCount(); ++column) {
        width += table_->columnWidth(column);
    }
    // Without a screen the limits come from a 1024 by 768 area.
    const QRect screen_rect = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // The height grows by one default row height per row plus a fixed margin, then is clamped
    // between 200 and 70% of the screen height, e.g. at most 756 on a 1080-pixel-high area.
    const int rows_height = table_->horizontalHeader()->sizeHint().height() +
                            table_->rowCount() * table_->verticalHeader()->defaultSectionSize() +
                            120;
    // The width is the larger of the column total and the dialog's own size hint, clamped between
    // 360 and 90% of the available width.
    resize(std::clamp(std::max(width, sizeHint().width()), 360, screen_rect.width() * 9 / 10),
           std::clamp(rows_height, 200, screen_rect.height() * 7 / 10));
}

// A missing cell reads as an empty field, so each row has columnCount fields.
QStringList DlgFailureList::Row(int row) const {
    QStringList fields;
    for (int column = 0; column < table_->columnCount(); ++column) {
        const QTableWidgetItem* item = table_->item(row, column);
        fields << (item ? item->text() : QString());
    }
    return fields;
}

QString DlgFailureList::TabText() const {
    QStringList lines;
    QStringList header;
    for (int column = 0; column < table_->columnCount(); ++column) {
        header << table_->horizontalHeaderItem(column)->text();
    }
    lines << header.join(QLatin1Char('\t'));
    for (int row = 0; row < table_->rowCount(); ++row) {
        lines << Row(row).join(QLatin1Char('\t'));
    }
    // The text ends with a newline after the last row too; with no rows it is just the header
    // line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString DlgFailureList::CsvText() const {
    QStringList lines;
    QStringList header;
    for (int column = 0; column < table_->columnCount(); ++column) {
        header << CsvField(table_->horizontalHeaderItem(column)->text());
    }
    lines << header.join(QLatin1Char(','));
    for (int row = 0; row < table_->rowCount(); ++row) {
        QStringList fields;
        for (const QString& field : Row(row)) {
            fields << CsvField(field);
        }
        lines << fields.join(QLatin1Char(','));
    }
    // Lines end in CR LF, the last one included; header names are quoted like any field.
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

void DlgFailureList::Copy() {
    QApplication::clipboard()->setText(TabText());
}

void DlgFailureList::SaveAsCsv() {
    SaveFileRequest request;
    request.caption = tr("Save as CSV");
    request.default_name = QStringLiteral("failures.csv");
    request.filter = tr("CSV files (*.csv)");
    request.default_suffix = QStringLiteral("csv");
    const std::optional<QString> path = Files().AskSaveFile(this, request);
    // A cancelled dialog writes nothing and shows nothing.
    if (!path) {
        return;
    }
    // Written aside and renamed: a failed write leaves no half file.
    QSaveFile file(*path);
    // The steps short-circuit: the write is tried only after a successful open, and the commit
    // only after a successful write; uncommitted, the temporary file is discarded. The text is
    // UTF-8.
    if (!file.open(QIODevice::WriteOnly) || file.write(CsvText().toUtf8()) < 0 || !file.commit()) {
        ShowMessage(this, tr("The file %1 could not be written.").arg(*path), MsgIcon::Warning);
    }
}

}  // namespace vr6200::app
