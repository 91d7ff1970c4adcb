// Image buttons of the start view: three pictures each (normal, pointer
// over it, pressed), drawn in code, the button sized to its first picture.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <array>

namespace vr6200::app {

enum class ButtonPicture { Normal = 0, Hover = 1, Pressed = 2 };

// The width a button of `height` needs for `label`: the arrow, the text (on
// two lines at most for buttons taller than 50), the margins.
int ButtonLabelWidth(const QString& label, int height);
// `size` made wide enough for `label`.
QSize FitButtonSize(const QString& label, QSize size);

// Draws the three pictures of a button with the given label.
std::array<QPixmap, 3> DrawButtonPictures(const QString& label, QSize size, bool accent);

class CRolloverBitmapButton : public QAbstractButton {
    Q_OBJECT
  public:
    CRolloverBitmapButton(std::array<QPixmap, 3> pictures, QWidget* parent = nullptr);

    QSize sizeHint() const override { return pictures_[0].deviceIndependentSize().toSize(); }
    // The picture painted now, for the tests.
    ButtonPicture CurrentPicture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    std::array<QPixmap, 3> pictures_;
    bool hovered_ = false;
};

}  // namespace vr6200::app
