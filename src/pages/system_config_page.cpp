/*
 * Builds a tab widget whose pages come, in order, from a fixed table of titles and factory
 * functions, and passes a system to each page that is a ConfigPage. Before a tab change takes
 * effect, the page being left must commit its pending edits; if it refuses, the old tab is
 * selected again. CommitPending asks the same of the current page.
 */
#include "pages/system_config_page.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "pages/config_page.h"
#include "pages/multicast_page.h"
#include "pages/network_entry_page.h"
#include "pages/station_list_page.h"
#include "pages/system_list_page.h"

namespace vr6200::pages {

// The titles are marked under the dialog's context so that tr() in the constructor can translate
// them; the static table is built on the first call only.
const std::vector<SystemConfigTab>& SystemConfigTabs() {
    static const std::vector<SystemConfigTab> tabs = {
        {QT_TRANSLATE_NOOP("vr6200::pages::DlgSystemConfig", "Equipment Registration"),
         [] { return new DlgSystemList; }},
        {QT_TRANSLATE_NOOP("vr6200::pages::DlgSystemConfig", "Station Table"),
         [] { return new DlgStationList; }},
        {QT_TRANSLATE_NOOP("vr6200::pages::DlgSystemConfig", "Network Communication Registration"),
         [] { return new DlgNetworkEntry; }},
        {QT_TRANSLATE_NOOP("vr6200::pages::DlgSystemConfig", "Multicast Registration"),
         [] { return new DlgMulticast; }},
    };
    return tabs;
}

DlgSystemConfig::DlgSystemConfig(QWidget* parent) : QWidget(parent) {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("system_config_tabs"));
    for (const SystemConfigTab& tab : SystemConfigTabs()) {
        QWidget* page = tab.make();
        pages_.push_back(page);
        tabs_->addTab(page, tr(tab.title));
    }
    // SystemList casts page 0, so the equipment page must stay first in the table or no maximum is
    // set.
    if (DlgSystemList* list = SystemList()) {
        list->SetMaximum(80);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    tabs_->setCurrentIndex(0);

    // A page whose field the model refuses keeps the tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // The setCurrentIndex call below emits currentChanged again; this flag stops that nested
        // call from repeating the commit check.
        if (switching_back_) {
            return;
        }
        // shown_ still holds the tab being left; Page returns null for an index outside the pages.
        auto* left = qobject_cast<ConfigPage*>(Page(shown_));
        if (left != nullptr && !left->CommitPending()) {
            switching_back_ = true;
            tabs_->setCurrentIndex(shown_);
            switching_back_ = false;
            return;
        }
        shown_ = index;
    });
}

void DlgSystemConfig::SetSystem(System* system) {
    for (QWidget* page : pages_) {
        if (auto* config_page = qobject_cast<ConfigPage*>(page)) {
            config_page->SetSystem(system);
        }
    }
}

QWidget* DlgSystemConfig::Page(int tab) const {
    return tab >= 0 && tab < static_cast<int>(pages_.size()) ? pages_[tab] : nullptr;
}

DlgSystemList* DlgSystemConfig::SystemList() const {
    return qobject_cast<DlgSystemList*>(Page(0));
}

bool DlgSystemConfig::CommitPending() {
    auto* page = qobject_cast<ConfigPage*>(tabs_->currentWidget());
    // A tab that is not a ConfigPage has nothing pending, so it counts as committed.
    return page == nullptr || page->CommitPending();
}

}  // namespace vr6200::pages
