#include "app/tool_views.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vr6200::app {

ConfigView::ConfigView(QWidget* parent) : FrameView(parent) {
    tabs_ = new QTabWidget(this);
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
    connect(config_menu_, &QMenu::aboutToShow, this, &ConfigView::RefreshCommands);

    help_menu_ = new QMenu(tr("&Help"), this);
    about_ =
        help_menu_->addAction(tr("&About VR-6200 Software..."), this, &ConfigView::AboutRequested);
    RefreshCommands();
}

QString ConfigView::Title() const {
    return tr("VR-6200 Vodove Zevared Edav");
}

QWidget* ConfigView::Page(int tab) const {
    return tabs_->widget(tab);
}

void ConfigView::SetPage(int tab, QWidget* page) {
    if (tab < 0 || tab >= tabs_->count()) {
        return;
    }
    const QString title = tabs_->tabText(tab);
    const bool shown = tabs_->currentIndex() == tab;
    QWidget* old_page = tabs_->widget(tab);
    tabs_->removeTab(tab);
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
    const bool enabled = has_exchanges_ && has_exchanges_();
    upload_->setEnabled(enabled);
    download_->setEnabled(enabled);
}

ScanView::ScanView(QWidget* parent) : FrameView(parent) {
    list_ = new GridWidget(this);
    list_->SetCols(7);
    list_->SetRows(1);
    list_->SetFixedRows(1);
    const QString headers[] = {
        tr("MAC Address"),     tr("Type"),     tr("IP Address"), tr("Subnet Mask"),
        tr("Default Gateway"), tr("Web Port"), tr("Name")};
    for (int col = 0; col < 7; ++col) {
        list_->SetText(0, col, headers[col]);
    }
    list_->SetEditable(false);
    auto* scan_button = new QPushButton(tr("Scan"), this);
    scan_button->setEnabled(false);  // until the scan engine is attached
    auto* config_button = new QPushButton(tr("Configuration"), this);
    config_button->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scan_button);
    buttons->addWidget(config_button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    file_menu_ = new QMenu(tr("&File"), this);
    file_menu_->addAction(tr("&Save..."))->setEnabled(false);
    file_menu_->addSeparator();
    close_ = file_menu_->addAction(tr("&Close"), this, &FrameView::CloseRequested);
    scan_menu_ = new QMenu(tr("&Scan"), this);
    scan_menu_->addAction(tr("&Unit scan"))->setEnabled(false);
    scan_menu_->addAction(tr("&Configuration"))->setEnabled(false);
    QMenu* ip_menu = scan_menu_->addMenu(tr("&IP address"));
    ip_menu->addAction(tr("&Auto assignment"))->setEnabled(false);
    ip_menu->addAction(tr("Assignment &range settings..."))->setEnabled(false);
    scan_menu_->addAction(tr("Subnet &mask setting..."))->setEnabled(false);
    scan_menu_->addAction(tr("Default &gateway setting..."))->setEnabled(false);
    scan_menu_->addSeparator();
    scan_menu_->addAction(tr("Select &All"))->setEnabled(false);
    help_menu_ = new QMenu(tr("&Help"), this);
    help_menu_->addAction(tr("&About VR-6200 Software..."), this, &ScanView::AboutRequested);
}

QString ScanView::Title() const {
    return tr("Unit Scannning Tool - VR-6200 Software");
}

}  // namespace vr6200::app
