// The units a run could not finish, as a table sorted by unit number (unit,
// name, address, reason) under the run's failure heading, with Copy and Save
// as CSV. Scrolls and resizes, so that 80 failed units fit on the screen.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "dialogs/message_box.h"

namespace vr6200::app {

class DlgFailureList : public QDialog {
    Q_OBJECT
  public:
    // The heading is the first line of the request's text; the caption its
    // title.
    explicit DlgFailureList(const MessageRequest& request, QWidget* parent = nullptr);

    QString Heading() const { return heading_->text(); }
    QTableWidget* Table() const { return table_; }
    QPushButton* CopyButton() const { return copy_; }
    QPushButton* SaveButton() const { return save_; }

    // The rows as shown, one a line, fields apart by tabs, headed by the
    // column names: what Copy puts on the clipboard.
    QString TabText() const;
    // The same as comma-separated values (quoted where needed), what Save as
    // CSV writes.
    QString CsvText() const;

  public slots:
    void Copy();
    void SaveAsCsv();

  private:
    QStringList Row(int row) const;

    QLabel* heading_;
    QTableWidget* table_;
    QPushButton* copy_;
    QPushButton* save_;
};

}  // namespace vr6200::app
