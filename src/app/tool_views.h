// The configuration view as the frame sees it: title, menus and commands.
// Its pages are filled in by the layers that own the model.
#pragma once

#include <QAction>
#include <QTabWidget>
#include <functional>

#include "app/frame_view.h"
#include "app/view_ids.h"
#include "dialogs/grid_widget.h"

namespace vr6200::app {

class ConfigView : public FrameView {
    Q_OBJECT
  public:
    explicit ConfigView(QWidget* parent = nullptr);

    int ViewId() const override { return kConfigViewId; }
    QString Title() const override;
    QList<QMenu*> Menus() const override { return {file_menu_, config_menu_, help_menu_}; }
    QMenu* FileMenu() const { return file_menu_; }
    QSize InitialFrameSize() const override { return {720, 540}; }

    QTabWidget* Tabs() const { return tabs_; }
    // The page of tab 0..6, an empty widget until the page is built.
    QWidget* Page(int tab) const;
    // Replaces the page of a tab (takes ownership).
    void SetPage(int tab, QWidget* page);

    // Upload and Download are offered only while the system has exchanges.
    void SetHasExchanges(std::function<bool()> has_exchanges);
    void RefreshCommands();

    QAction* NewAction() const { return new_; }
    QAction* OpenAction() const { return open_; }
    QAction* SaveAction() const { return save_; }
    QAction* SaveAsAction() const { return save_as_; }
    QAction* CloseAction() const { return close_; }
    QAction* UploadAction() const { return upload_; }
    QAction* DownloadAction() const { return download_; }
    // Checked: an upload keeps what the units hold first (a snapshot) and
    // reads back what they took. Toggling it emits UploadSafetyToggled.
    QAction* UploadSafetyAction() const { return upload_safety_; }
    QAction* AboutAction() const { return about_; }

  signals:
    void NewRequested();
    void OpenRequested();
    void SaveRequested();
    void SaveAsRequested();
    void UploadRequested();
    void DownloadRequested();
    void UploadSafetyToggled(bool on);
    void AboutRequested();

  private:
    QTabWidget* tabs_;
    QMenu* file_menu_;
    QMenu* config_menu_;
    QMenu* help_menu_;
    QAction *new_, *open_, *save_, *save_as_, *close_, *upload_, *download_, *about_;
    QAction* upload_safety_;
    std::function<bool()> has_exchanges_;
};

}  // namespace vr6200::app
