/*
 * Builds the configuration view: seven tabs with empty placeholder pages, and File, Configuration
 * and Help menus whose actions only emit the view's signals for the frame to handle. SetPage swaps
 * real pages in later. Upload and Download follow a callback given by SetHasExchanges. The
 * callback is asked again each time the Configuration menu is about to open, so the commands
 * follow the system without the model telling the view.
 */
#include "app/tool_views.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vr6200::app {

ConfigView::ConfigView(QWidget* parent) : FrameView(parent) {
    tabs_ = new QTabWidget(this);
    // Tab focus only: clicking a tab does not take the focus from the page's controls.
    tabs_->setFocusPolicy(Qt::TabFocus);
    const QString titles[] = {tr("General"),    tr("Exchange"), tr("Multi Interface"),
                              tr("IP Station"), tr("Station"),  tr("Paging"),
                              tr("Group")};
    for (const QString& title : titles) {
        tabs_->addTab(new QWidget, title);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->addWidget(tabs_);

    file_menu_ = new QMenu(tr("&File"), this);
    new_ = file_menu_->addAction(tr("&New"), this, &ConfigView::NewRequested);
    new_->setShortcut(QKeySequence::New);
    open_ = file_menu_->addAction(tr("&Open..."), this, &ConfigView::OpenRequested);
    open_->setShortcut(QKeySequence::Open);
    save_ = file_menu_->addAction(tr("&Save"), this, &ConfigView::SaveRequested);
    save_->setShortcut(QKeySequence::Save);
    save_as_ = file_menu_->addAction(tr("Save &As..."), this, &ConfigView::SaveAsRequested);
    file_menu_->addSeparator();
    close_ = file_menu_->addAction(tr("&Close"), this, &FrameView::CloseRequested);

    config_menu_ = new QMenu(tr("&Configuration"), this);
    upload_ = config_menu_->addAction(tr("&Upload"), this, &ConfigView::UploadRequested);
    download_ = config_menu_->addAction(tr("&Download"), this, &ConfigView::DownloadRequested);
    config_menu_->addSeparator();
    upload_safety_ = config_menu_->addAction(tr("&Snapshot and read-back on upload"));
    upload_safety_->setCheckable(true);
    upload_safety_->setChecked(true);
    connect(upload_safety_, &QAction::toggled, this, &ConfigView::UploadSafetyToggled);
    connect(config_menu_, &QMenu::aboutToShow, this, &ConfigView::RefreshCommands);

    help_menu_ = new QMenu(tr("&Help"), this);
    about_ =
        help_menu_->addAction(tr("&About VR-6200 Software..."), this, &ConfigView::AboutRequested);
    // No callback is set yet, so Upload and Download start disabled.
    RefreshCommands();
}

QString ConfigView::Title() const {
    return tr("VR-6200 Vodove Zevared Edav");
}

QWidget* ConfigView::Page(int tab) const {
    return tabs_->widget(tab);
}

void ConfigView::SetPage(int tab, QWidget* page) {
    // An out-of-range index leaves the tabs unchanged.
    if (tab < 0 || tab >= tabs_->count()) {
        return;
    }
    const QString title = tabs_->tabText(tab);
    // Removing the current tab moves the current index to another tab, so whether this tab was
    // shown is noted first and restored after the insert.
    const bool shown = tabs_->currentIndex() == tab;
    QWidget* old_page = tabs_->widget(tab);
    tabs_->removeTab(tab);
    // removeTab only takes the page out of the tab widget, so the old page is deleted here.
    delete old_page;
    tabs_->insertTab(tab, page, title);
    if (shown) {
        tabs_->setCurrentIndex(tab);
    }
}

void ConfigView::SetHasExchanges(std::function<bool()> has_exchanges) {
    has_exchanges_ = std::move(has_exchanges);
    RefreshCommands();
}

void ConfigView::RefreshCommands() {
    // An empty callback counts as no exchanges.
    const bool enabled = has_exchanges_ && has_exchanges_();
    upload_->setEnabled(enabled);
    download_->setEnabled(enabled);
}

}  // namespace vr6200::app
