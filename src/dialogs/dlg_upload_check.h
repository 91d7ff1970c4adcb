// Before an upload: what the check found, one line per finding, with the
// buttons "Upload anyway" and "Cancel".
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace vr6200::app {

class DlgUploadCheck : public QDialog {
    Q_OBJECT
  public:
    struct Texts {
        QString title;
        QString header;  // above the list
        QString upload_anyway;
        QString cancel;
    };
    DlgUploadCheck(const Texts& texts, const QStringList& findings, QWidget* parent = nullptr);

    QString Findings() const;
    QPushButton* UploadAnywayButton() const { return upload_anyway_; }

  private:
    QPlainTextEdit* list_ = nullptr;
    QPushButton* upload_anyway_ = nullptr;
};

// Shows the dialog (through RunDialog); true when the user chose "Upload
// anyway". Without findings nothing is shown and the answer is true.
bool ConfirmUploadFindings(QWidget* parent, const DlgUploadCheck::Texts& texts,
                           const QStringList& findings);

}  // namespace vr6200::app
