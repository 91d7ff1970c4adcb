// The configuration view and the scan view as the frame sees them: titles,
// menus and commands. Their pages and the scan list are filled in by the
// layers that own the model and the scan engine.
#pragma once

#include <QAction>
#include <QTabWidget>
#include <functional>

#include "app/frame_view.h"
#include "app/grid_widget.h"
#include "app/view_ids.h"

namespace vr6200::app {

class ConfigView : public FrameView {
    Q_OBJECT
  public:
    explicit ConfigView(QWidget* parent = nullptr);

    int ViewId() const override { return kConfigViewId; }
    QString Title() const override;
    QList<QMenu*> Menus() const override { return {file_menu_, config_menu_, help_menu_}; }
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
    QAction* AboutAction() const { return about_; }

  signals:
    void NewRequested();
    void OpenRequested();
    void SaveRequested();
    void SaveAsRequested();
    void UploadRequested();
    void DownloadRequested();
    void AboutRequested();

  private:
    QTabWidget* tabs_;
    QMenu* file_menu_;
    QMenu* config_menu_;
    QMenu* help_menu_;
    QAction *new_, *open_, *save_, *save_as_, *close_, *upload_, *download_, *about_;
    std::function<bool()> has_exchanges_;
};

class ScanView : public FrameView {
    Q_OBJECT
  public:
    explicit ScanView(QWidget* parent = nullptr);

    int ViewId() const override { return kScanViewId; }
    QString Title() const override;
    QList<QMenu*> Menus() const override { return {file_menu_, scan_menu_, help_menu_}; }
    QSize InitialFrameSize() const override { return {760, 480}; }

    GridWidget* List() const { return list_; }
    QAction* CloseAction() const { return close_; }

  signals:
    void AboutRequested();

  private:
    GridWidget* list_;
    QMenu* file_menu_;
    QMenu* scan_menu_;
    QMenu* help_menu_;
    QAction* close_;
};

}  // namespace vr6200::app
