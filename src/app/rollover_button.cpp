/*
 * Draws the three state pictures of the start view's buttons in code and shows them on a
 * QAbstractButton subclass. FitButtonSize widens a requested size to the width that
 * ButtonLabelWidth measures. That measurement uses the same font that LabelFont gives the drawing,
 * so measured and painted text agree. DrawButtonPictures then paints the normal, hover and pressed
 * variants at that size. The button sizes itself to its first picture and chooses which picture to
 * paint from isDown and a hover flag kept by its enter and leave events.
 */
#include "app/rollover_button.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace vr6200::app {

namespace {

QFont LabelFont(int height) {
    QFont font;
    // The cut at 50 is the same as ButtonLabelWidth's two-line rule: a 70-high button gets 17 px
    // text, a 44-high one 15 px.
    font.setPixelSize(height > 50 ? 17 : 15);
    font.setBold(true);
    return font;
}

}  // namespace

int ButtonLabelWidth(const QString& label, int height) {
    const QFontMetrics metrics(LabelFont(height));
    int text = metrics.horizontalAdvance(label);
    // Binary search over widths from 1 to the one-line width. For example, with a one-line width
    // of 300, middle 150 is tried first. If the wrapped label fits in 2 lines within 150, high
    // becomes 150; otherwise low becomes 151. The search narrows until low meets high at the
    // smallest width that fits. The one-line width itself always fits. An empty label skips the
    // loop.
    if (height > 50) {
        // Two lines: the narrowest width at which the wrapped label takes
        // no more.
        int low = 1;
        int high = text;
        while (low < high) {
            const int middle = (low + high) / 2;
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, middle, 10 * height), Qt::TextWordWrap, label);
            if (needed.width() <= middle && needed.height() <= 2 * metrics.lineSpacing()) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        text = high;
    }
    // The arrow and the left margin, the right margin, the pressed shift.
    return 30 + text + 8 + 4;
}

QSize FitButtonSize(const QString& label, QSize size) {
    // The width is only ever increased: with a requested width of 280, a label needing 250 gets
    // 280 and one needing 320 gets 320. The height is kept as given.
    return {std::max(size.width(), ButtonLabelWidth(label, size.height())), size.height()};
}

std::array<QPixmap, 3> DrawButtonPictures(const QString& label, QSize size, bool accent) {
    struct Look {
        QColor top, bottom, border, text;
        int shift;
    };
    const QColor base = accent ? QColor(0xd9, 0x5f, 0x3c) : QColor(0x2b, 0x6c, 0xb0);
    // Order matches ButtonPicture: 0 is normal, 1 is hover (lighter, with a thicker yellow
    // border), 2 is pressed (darker, shifted 1 px, with a fainter shadow and gloss).
    const Look looks[3] = {
        {base.lighter(135), base, base.darker(150), Qt::white, 0},
        {base.lighter(165), base.lighter(115), QColor(0xff, 0xd8, 0x4a), Qt::white, 0},
        {base.darker(125), base.darker(105), base.darker(190), QColor(0xe8, 0xe8, 0xe8), 1},
    };
    std::array<QPixmap, 3> pictures;
    for (int i = 0; i < 3; ++i) {
        const Look& look = looks[i];
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame =
            QRectF(0, 0, size.width(), size.height()).adjusted(1.5, 1.5, -1.5, -1.5);
        QPainterPath path;
        path.addRoundedRect(frame, 9, 9);
        // Drop shadow, then the body with a glossy upper half.
        painter.fillPath(path.translated(1.5, 2), QColor(0, 0, 0, i == 2 ? 30 : 70));
        QLinearGradient body(frame.topLeft(), frame.bottomLeft());
        body.setColorAt(0, look.top);
        body.setColorAt(1, look.bottom);
        painter.fillPath(path.translated(look.shift, look.shift), body);
        QPainterPath gloss;
        // The gloss covers the upper half: its bottom edge is raised by half the frame height, and
        // it is inset 3 px on the other sides.
        gloss.addRoundedRect(frame.adjusted(3, 3, -3, -frame.height() / 2), 7, 7);
        painter.fillPath(gloss.translated(look.shift, look.shift),
                         QColor(255, 255, 255, i == 2 ? 25 : 60));
        painter.setPen(QPen(look.border, i == 1 ? 2.5 : 1.5));
        painter.drawPath(path.translated(look.shift, look.shift));
        // A small arrow marks the button, then its label.
        const QRectF arrow(frame.left() + 12 + look.shift, frame.center().y() - 6 + look.shift, 10,
                           12);
        QPainterPath triangle;
        triangle.moveTo(arrow.topLeft());
        triangle.lineTo(arrow.right(), arrow.center().y());
        triangle.lineTo(arrow.bottomLeft());
        triangle.closeSubpath();
        painter.fillPath(triangle, look.text);
        painter.setFont(LabelFont(size.height()));
        painter.setPen(look.text);
        // The 30 and 8 px text margins are those that ButtonLabelWidth adds; its extra 4 px leaves
        // room for the 1 px pressed shift.
        painter.drawText(frame.adjusted(30 + look.shift, look.shift, -8 + look.shift, look.shift),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, label);
        // The painter is ended before the pixmap is copied into the array, so the copy holds the
        // finished picture.
        painter.end();
        pictures[i] = picture;
    }
    return pictures;
}

CRolloverBitmapButton::CRolloverBitmapButton(std::array<QPixmap, 3> pictures, QWidget* parent)
    : QAbstractButton(parent), pictures_(std::move(pictures)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Sized from sizeHint, meaning the first picture, because AddButton only moves the button and
    // no layout sizes it.
    resize(sizeHint());
}

ButtonPicture CRolloverBitmapButton::CurrentPicture() const {
    // Pressed takes precedence over hover, so a button held down under the pointer shows picture
    // 2.
    if (isDown()) {
        return ButtonPicture::Pressed;
    }
    return hovered_ ? ButtonPicture::Hover : ButtonPicture::Normal;
}

void CRolloverBitmapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled()) {
        // There is no separate disabled picture; the current one is drawn at 40% opacity.
        painter.setOpacity(0.4);
    }
    // The enum values 0 to 2 index pictures_ directly.
    painter.drawPixmap(0, 0, pictures_[static_cast<int>(CurrentPicture())]);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
        painter.drawRoundedRect(rect().adjusted(4, 4, -5, -5), 6, 6);
    }
}

void CRolloverBitmapButton::enterEvent(QEnterEvent* event) {
    // The flag drives CurrentPicture; update() schedules the repaint that switches the picture.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CRolloverBitmapButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace vr6200::app
