// The small captionless window shown during a long operation ("Loading
// File..."). Create it, run the operation, let it go out of scope.
#pragma once

#include <QDialog>

namespace vr6200::app {

class DlgMsg : public QDialog {
    Q_OBJECT
  public:
    // Shows the message centred on `parent` (on the screen without one) and
    // paints it at once, before the caller's operation blocks the loop.
    explicit DlgMsg(const QString& text, QWidget* parent = nullptr);
    QString Text() const { return text_; }

  private:
    QString text_;
};

}  // namespace vr6200::app
