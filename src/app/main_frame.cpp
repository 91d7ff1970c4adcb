/*
 * Keeps every view in one stacked widget and shows one at a time. On a switch it saves the old
 * view's geometry, replaces the menu bar with the new view's menus, updates the title and either
 * restores the new view's remembered geometry or computes a first one. A view's CloseRequested
 * always leads back to the start view. Closing passes a run guard, the rule that only the start
 * view ends the program, and a close guard, in that order. Two status-bar labels show the unit
 * count and the working folder.
 */
#include "app/main_frame.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "app/view_ids.h"

namespace vr6200::app {

// The folder label gets stretch 1, so it takes the width the units label leaves; the size grip is
// off.
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    stack_ = new QStackedWidget(this);
    setCentralWidget(stack_);
    units_status_ = new QLabel(this);
    folder_status_ = new QLabel(this);
    statusBar()->addWidget(units_status_);
    statusBar()->addWidget(folder_status_, 1);
    statusBar()->setSizeGripEnabled(false);
}

void CMainFrame::SetDocumentName(const QString& name) {
    document_name_ = name;
    ShowTitle();
}

// For example, document "Plant*" and view title "Settings" give "Plant* — Settings"; an empty name
// leaves the view title alone, and with no view shown the view part is empty.
void CMainFrame::ShowTitle() {
    const QString view = current_ ? current_->Title() : QString();
    setWindowTitle(document_name_.isEmpty() ? view
                                            : document_name_ + QStringLiteral(" \u2014 ") + view);
}

void CMainFrame::SetStatus(int units, const QString& working_folder) {
    // %n selects the translation's plural form for the count.
    units_status_->setText(tr("%n unit(s)", nullptr, units));
    folder_status_->setText(tr("Working folder: %1").arg(working_folder));
}

QString CMainFrame::StatusText() const {
    return units_status_->text() + QStringLiteral("  ") + folder_status_->text();
}

void CMainFrame::AddView(FrameView* view) {
    views_[view->ViewId()] = view;
    stack_->addWidget(view);
    connect(view, &FrameView::CloseRequested, this, [this] { SwitchView(kStartViewId); });
}

FrameView* CMainFrame::View(int id) const {
    const auto found = views_.find(id);
    return found == views_.end() ? nullptr : found->second;
}

QRect CMainFrame::FrameRect(int id) const {
    const auto found = rects_.find(id);
    return found == rects_.end() ? QRect() : found->second;
}

void CMainFrame::SetMinimumFrameSize(int width, int height) {
    // Negative sizes are clamped to 0; a non-resizable view gets the minimum only when a resizable
    // one is switched to later.
    minimum_ = QSize(std::max(width, 0), std::max(height, 0));
    if (current_ && current_->Resizable()) {
        setMinimumSize(minimum_);
    }
}

bool CMainFrame::SwitchView(int id) {
    FrameView* target = View(id);
    if (!target) {
        return false;
    }
    // Switching to the view already shown changes neither geometry nor menus.
    if (target == current_) {
        return true;
    }
    if (current_) {
        // The saved rectangle must be the normal-state geometry, so a minimized or maximized
        // window is restored first.
        if (isMinimized() || isMaximized()) {
            showNormal();
        }
        rects_[current_->ViewId()] = geometry();
    }
    current_ = target;

    menuBar()->clear();
    const QList<QMenu*> menus = target->Menus();
    for (QMenu* menu : menus) {
        menuBar()->addMenu(menu);
    }
    // With no menus the bar is hidden, and its height is then left out of the first size below.
    menuBar()->setVisible(!menus.isEmpty());
    ShowTitle();
    stack_->setCurrentWidget(target);

    QRect rect = FrameRect(id);
    // An empty remembered rect means first showing; for example, 640x480 asked for, a 24-pixel
    // menu bar and a 20-pixel status bar give 640x524, centred on the available screen area.
    if (rect.isEmpty()) {
        // First showing: the size the view asks for, centred on the screen.
        QSize size = target->InitialFrameSize();
        if (!menus.isEmpty()) {
            size.rheight() += menuBar()->sizeHint().height();
        }
        size.rheight() += statusBar()->sizeHint().height();
        // Without a screen, a 1024x768 area is assumed for centring.
        const QRect screen_rect = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
        rect = QRect(QPoint(0, 0), size);
        rect.moveCenter(screen_rect.center());
    }
    // Lifting the maximum undoes a fixed size left behind by a non-resizable view.
    if (target->Resizable()) {
        setMinimumSize(minimum_);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(rect);
    } else {
        // The geometry is set before the size is fixed to the same rectangle's size.
        setGeometry(rect);
        setFixedSize(rect.size());
    }
    target->setFocus();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (run_guard_ && !run_guard_()) {
        event->ignore();
        return;
    }
    // Closing a tool view returns to the start view; the program ends from
    // the start view only.
    if (current_ && current_->ViewId() != kStartViewId && View(kStartViewId)) {
        event->ignore();
        SwitchView(kStartViewId);
        return;
    }
    if (close_guard_ && !close_guard_()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace vr6200::app
