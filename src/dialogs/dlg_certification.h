// The start-up question: which system to work on, and its system password.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

namespace vr6200::app {

// Checks a typed password against the stored one of a known system.
using PasswordCheck = std::function<bool(const std::string& name, const std::string& typed)>;

class DlgCertification : public QDialog {
    Q_OBJECT
  public:
    // `systems` are the known system names; `current` is preselected when
    // known, otherwise the "(New System)" entry.
    DlgCertification(const std::vector<std::string>& systems, const std::string& current,
                     PasswordCheck check, QWidget* parent = nullptr);

    // After OK: the chosen known system, or empty for a new system.
    const std::string& ChosenName() const { return chosen_; }

    QComboBox* SystemList() const { return list_; }
    QLineEdit* PasswordBox() const { return password_; }
    // Asks for the password of the selected system when OK came without one
    // (empty while nothing needs saying).
    QString HintText() const { return hint_->text(); }

  public slots:
    void accept() override;

  private:
    bool IsKnownSelected() const { return list_->currentIndex() > 0; }
    void SelectionChanged();

    QComboBox* list_;
    QLineEdit* password_;
    QLabel* hint_;
    PasswordCheck check_;
    std::string chosen_;
};

}  // namespace vr6200::app
