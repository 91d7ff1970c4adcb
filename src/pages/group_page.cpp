/*
 * Gathers the three group pages under one tab control, hands each the same system, and asks only
 * the shown page to finish an unfinished edit. The pages are created without a parent; addTab
 * reparents them into the tab control.
 */
#include "pages/group_page.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "pages/group_block_member_page.h"
#include "pages/group_block_page.h"
#include "pages/remote_group_page.h"

namespace vr6200::pages {

DlgGroup::DlgGroup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("group_page"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("group_tabs"));
    member_page_ = new DlgGroupBlockMember;
    block_page_ = new DlgGroupBlock;
    remote_page_ = new DlgRemoteGrp;
    tabs_->addTab(member_page_, tr("Group blocking group"));
    tabs_->addTab(block_page_, tr("Group blocking to"));
    tabs_->addTab(remote_page_, tr("Remote response group"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
}

void DlgGroup::SetSystem(System* system) {
    member_page_->SetSystem(system);
    block_page_->SetSystem(system);
    remote_page_->SetSystem(system);
}

bool DlgGroup::CommitPending() {
    // A current widget that is not a ConfigPage has nothing to commit, so it counts as done and
    // the call returns true.
    auto* page = qobject_cast<ConfigPage*>(tabs_->currentWidget());
    return page == nullptr || page->CommitPending();
}

}  // namespace vr6200::pages
