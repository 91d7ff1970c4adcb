// The save dialog that names a new system: system name, password and the
// password again. Its OK applies the name and the encoded password to the
// system, with the files layer's rules and messages.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "files/document.h"

namespace vr6200 {
class System;
}

namespace vr6200::app {

class DlgSave : public QDialog {
    Q_OBJECT
  public:
    DlgSave(System& system, QWidget* parent = nullptr);

    QLineEdit* NameField() const { return name_; }
    QLineEdit* PasswordField() const { return password_; }
    QLineEdit* PasswordAgainField() const { return password_again_; }

    // After OK: the trimmed system name and the plain password.
    std::string SystemName() const;
    std::string Password() const;

  public slots:
    void accept() override;

  private:
    System& system_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* password_again_;
};

// The document's save dialog as a window (through RunDialog).
class QtSaveDialog : public files::SaveDialog {
  public:
    explicit QtSaveDialog(QWidget* parent) : parent_(parent) {}
    std::optional<Answer> Run(System& system) override;

  private:
    QWidget* parent_;
};

// Texts of the single-byte files and units as the user interface shows them.
QString FromLatin1(const std::string& text);
std::string ToLatin1(const QString& text);

}  // namespace vr6200::app
