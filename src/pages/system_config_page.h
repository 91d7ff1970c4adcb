// The configuration view's "General" tab: the system-wide pages on tabs of
// their own, all showing the same System.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QTabWidget;

namespace vr6200 {
class System;
}

namespace vr6200::pages {

class DlgSystemList;

// One tab of the window: its title (translated in the DlgSystemConfig
// context) and the page it shows, made once when the window is built.
struct SystemConfigTab {
    const char* title;
    std::function<QWidget*()> make;
};
// The tabs in their order; a new page is one more line in this table.
const std::vector<SystemConfigTab>& SystemConfigTabs();

class DlgSystemConfig : public QWidget {
    Q_OBJECT
  public:
    explicit DlgSystemConfig(QWidget* parent = nullptr);

    // Hands the system to every page (each page follows it from then on).
    void SetSystem(System* system);

    QTabWidget* Tabs() const { return tabs_; }
    QWidget* Page(int tab) const;
    DlgSystemList* SystemList() const;

    // Applies the shown page's unfinished field; false when refused.
    bool CommitPending();

  private:
    QTabWidget* tabs_;
    std::vector<QWidget*> pages_;
    int shown_ = 0;
    bool switching_back_ = false;
};

}  // namespace vr6200::pages
