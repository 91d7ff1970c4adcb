// What the main frame needs of each of its three views.
#pragma once

#include <QList>
#include <QMenu>
#include <QWidget>

namespace vr6200::app {

class FrameView : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    virtual int ViewId() const = 0;
    virtual QString Title() const = 0;
    // The menus shown in the frame's menu bar while the view is shown; none
    // for the start view.
    virtual QList<QMenu*> Menus() const { return {}; }
    // Whether the user may resize the frame around the view.
    virtual bool Resizable() const { return true; }
    // The frame size the view asks for the first time it is shown.
    virtual QSize InitialFrameSize() const = 0;

  signals:
    // The view's own way back to the start view (its File, Close).
    void CloseRequested();
};

}  // namespace vr6200::app
