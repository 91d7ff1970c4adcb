#pragma once

#include <QDialog>

namespace vr6200::app {

// The program's version as the build knows it.
QString ProgramVersion();

// Help, About: the application title and the version of this build.
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    QString VersionText() const { return version_text_; }

  private:
    QString version_text_;
};

}  // namespace vr6200::app
