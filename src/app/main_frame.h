// The one main window. It shows one of its views at a time and takes the
// title, the menus and the size that view asks for.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <functional>
#include <map>

#include "app/frame_view.h"

namespace vr6200::app {

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // Takes ownership. A view's CloseRequested switches back to the start view.
    void AddView(FrameView* view);
    FrameView* View(int id) const;
    int CurrentViewId() const { return current_ ? current_->ViewId() : 0; }

    // Shows the view with the given id (see ViewId); false for an unknown id.
    // Each view keeps its own frame size between switches.
    bool SwitchView(int id);
    // The client rectangle remembered for a view (empty before its first showing).
    QRect FrameRect(int id) const;

    // The open system as the title names it ("Plant*": name and change
    // marker), before the view's own title; empty: the view's title alone.
    void SetDocumentName(const QString& name);
    // The status bar: the units of the system and the working folder.
    void SetStatus(int units, const QString& working_folder);
    QString StatusText() const;

    // 0 means no minimum. Applies while a resizable view is shown.
    void SetMinimumFrameSize(int width, int height);

    // Asked before the program ends from the start view, e.g. to save a
    // modified system; false keeps the program running.
    void SetCloseGuard(std::function<bool()> guard) { close_guard_ = std::move(guard); }
    // Asked first on every close, whatever the view: false keeps the window
    // as it is (a transfer run still busy).
    void SetRunGuard(std::function<bool()> guard) { run_guard_ = std::move(guard); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowTitle();

    QStackedWidget* stack_;
    QLabel* units_status_;
    QLabel* folder_status_;
    QString document_name_;
    std::map<int, FrameView*> views_;
    std::map<int, QRect> rects_;
    FrameView* current_ = nullptr;
    QSize minimum_{0, 0};
    std::function<bool()> close_guard_;
    std::function<bool()> run_guard_;
};

}  // namespace vr6200::app
