/*
 * Shows a frameless fixed-size message window centred on the parent's geometry, or without a
 * parent on the screen's available area (an 800 by 600 area if there is no screen), and forces it
 * to paint before the constructor returns.
 */
#include "dialogs/dlg_msg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace vr6200::app {

DlgMsg::DlgMsg(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), text_(text) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    setFixedSize(270, 85);
    const QRect area = parent ? parent->geometry()
                              : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
    QRect rect(QPoint(0, 0), size());
    rect.moveCenter(area.center());
    move(rect.topLeft());
    show();
    repaint();
    // Pending paint events run now, while user input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vr6200::app
