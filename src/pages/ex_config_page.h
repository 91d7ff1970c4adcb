// The "Exchange" tab (DlgExConfig) and the shell it shares with the "Multi
// Interface" tab: a unit selector (number and name lists, the first entry
// standing for all units of the kind) above the tab pages that show the
// chosen unit.
#pragma once

#include <memory>
#include <vector>

#include "pages/unit_page.h"

class QComboBox;
class QTabWidget;

namespace vr6200 {
class AllExchange;
}

namespace vr6200::pages {

class DlgUnitConfig : public ConfigPage {
    Q_OBJECT
  public:
    DlgUnitConfig(UnitKind kind, QWidget* parent = nullptr);
    ~DlgUnitConfig() override;

    // Hands the system to the selector and every page.
    void Attach(System* system);

    // Chooses a unit as the user would (0: all units of the kind); false
    // when the lists do not offer it.
    bool ChooseSlot(int slot);
    int ShownSlot() const { return slot_; }

    QComboBox* NumberList() const { return numbers_; }
    QComboBox* NameList() const { return names_; }
    QTabWidget* Tabs() const { return tabs_; }
    UnitPage* Page(int tab) const;
    // The collective object, made on first use (null without a system).
    AllExchange* All();
    bool HasAll() const { return all_ != nullptr; }

    bool CommitPending() override;

  protected:
    void AddPage(UnitPage* page, const QString& title);
    void Rebuild() override;
    void DropPointers() override;
    void OnSystemUpdate(Hint hint) override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

  private:
    void Choose(int index);

    UnitKind kind_;
    int slot_ = -1;
    QComboBox* numbers_;
    QComboBox* names_;
    QTabWidget* tabs_;
    std::vector<UnitPage*> pages_;
    std::unique_ptr<AllExchange> all_;
    int shown_tab_ = 0;
    bool switching_back_ = false;
};

class DlgExConfig : public DlgUnitConfig {
    Q_OBJECT
  public:
    explicit DlgExConfig(QWidget* parent = nullptr);
};

}  // namespace vr6200::pages
