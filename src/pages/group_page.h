// The "Group" tab: the three group pages ("Group blocking group", "Group
// blocking to", "Remote response group") under one tab control, all given the
// same system.
#pragma once

#include <QWidget>

namespace vr6200 {
class System;
}
class QTabWidget;

namespace vr6200::pages {

class DlgGroupBlock;
class DlgGroupBlockMember;
class DlgRemoteGrp;

class DlgGroup : public QWidget {
    Q_OBJECT
  public:
    explicit DlgGroup(QWidget* parent = nullptr);

    void SetSystem(System* system);
    // The shown page's unfinished field, as the other tabs do.
    bool CommitPending();

    QTabWidget* Tabs() const { return tabs_; }
    DlgGroupBlockMember* MemberPage() const { return member_page_; }
    DlgGroupBlock* BlockPage() const { return block_page_; }
    DlgRemoteGrp* RemotePage() const { return remote_page_; }

  private:
    QTabWidget* tabs_;
    DlgGroupBlockMember* member_page_;
    DlgGroupBlock* block_page_;
    DlgRemoteGrp* remote_page_;
};

}  // namespace vr6200::pages
