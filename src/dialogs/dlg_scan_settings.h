// The setting dialogs of the unit scanning tool: one subnet mask or one
// default gateway for all ticked units, and the range that auto assignment
// takes addresses from. The checks and their messages belong to the caller;
// the dialogs only keep the fields in the state the user expects after a
// refusal: the previous value back, the focus on the field, still open.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <string>

namespace vr6200::app {

// "Subnet mask settings" and "Default gateway settings".
class DlgScanAddress : public QDialog {
    Q_OBJECT
  public:
    // Checks the typed address on OK and, when it accepts it, applies it;
    // a refusal has shown its own message.
    using Check = std::function<bool(const std::string& typed)>;

    DlgScanAddress(const QString& title, const QString& prompt, const QString& preset, Check check,
                   QWidget* parent = nullptr);

    QLineEdit* AddressField() const { return address_; }
    QString Prompt() const { return prompt_; }

  public slots:
    void accept() override;

  private:
    QString prompt_;
    QLineEdit* address_;
    QString previous_;
    Check check_;
};

// "Assignment range settings".
class DlgScanRange : public QDialog {
    Q_OBJECT
  public:
    enum class Refused { kNothing, kStartAddress, kCount };
    // Checks and stores the typed range on OK; a refusal has shown its own
    // message and says which field was refused. A count that is not a
    // number arrives as 0.
    using Check = std::function<Refused(const std::string& start, int count)>;

    DlgScanRange(const QString& start, int count, Check check, QWidget* parent = nullptr);

    QLineEdit* StartField() const { return start_; }
    QLineEdit* CountField() const { return count_; }

  public slots:
    void accept() override;

  private:
    QLineEdit* start_;
    QLineEdit* count_;
    QString previous_start_;
    Check check_;
};

}  // namespace vr6200::app
