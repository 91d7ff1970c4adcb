// The "Station" tab (DlgStationConfig) and the selector it shares with the
// "IP Station" tab: linked lists that choose one station (by unit and line,
// by station number or by name) or "(All Stations)", above tab pages that
// show the chosen station.
//
// The lists follow the stations' numbers and names without being rebuilt:
// a changed number or name updates its own entries, once per turn of the
// event loop however many changes came in. Units added, removed or replaced
// rebuild them.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pages/config_page.h"

class QComboBox;
class QTabWidget;

namespace vr6200 {
class AllExchange;
class AllStation;
class Exchange;
class Station;
}  // namespace vr6200

namespace vr6200::pages {

class StationPage;
class UnitPage;

// A combo box whose entries after the first ("-") are kept in the order of
// an integer key, each entry carrying its key as data.
class KeyedList {
  public:
    explicit KeyedList(QComboBox* box) : box_(box) {}
    void Reset();  // only "-"
    void Set(int key, const QString& text);
    void Remove(int key);
    int IndexOf(int key) const;  // 0 ("-") when absent
    int KeyAt(int index) const;  // -1 for "-"
    QComboBox* Box() const { return box_; }

  private:
    QComboBox* box_;
    std::vector<int> keys_;  // of entries 1..
};

class DlgStationSelect : public ConfigPage {
    Q_OBJECT
  public:
    enum class Scope { kAllStations, kIpStations };
    ~DlgStationSelect() override;

    // Hands the system to the selector and every page.
    void Attach(System* system);

    // Choices as the user makes them. False when the lists do not offer it.
    bool ChooseUnit(int slot);  // 0: "(All Stations)", -1: "-"
    bool ChooseLine(int line);
    bool ChooseNumber(const QString& number);
    bool ChooseName(const QString& name);
    bool ChooseStation(int slot, int line);

    // The choice: slot 0 is "(All Stations)", -1 none.
    int ShownSlot() const { return slot_; }
    int ShownLine() const { return line_; }
    // The chosen station (the pseudo-station under "all"; null: none).
    Station* Chosen();

    QComboBox* UnitList() const { return units_; }
    QComboBox* LineList() const { return lines_; }  // null on the IP Station tab
    QComboBox* NumberList() const { return numbers_.Box(); }
    QComboBox* NameList() const { return names_.Box(); }
    QTabWidget* Tabs() const { return tabs_; }
    QWidget* Page(int tab) const;
    AllStation* All();
    // How often the lists were built whole / updated entry by entry.
    int ListRebuilds() const { return list_rebuilds_; }
    int ListRefreshes() const { return list_refreshes_; }

    bool CommitPending() override;

  protected:
    DlgStationSelect(Scope scope, QWidget* parent);
    void AddStationPage(StationPage* page, const QString& title);
    void AddUnitPage(UnitPage* page, const QString& title);

    void Rebuild() override;
    void DropPointers() override;
    void OnSystemUpdate(Hint hint) override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

  private:
    static int Key(int slot, int line) { return slot * 32 + line; }
    bool InScope(const Exchange* unit) const;
    Station* StationAt(int key) const;
    int KeyOf(const Station* station) const;
    void Select(int slot, int line);
    void ShowChoice();  // the lists and the pages to the choice
    void SyncLists();   // the lists' current entries to the choice
    void FillLines();
    void ListStation(int key);  // its number and name entries as the model has them
    void ScheduleRefresh();
    void Refresh();

    Scope scope_;
    int slot_ = -1;
    int line_ = 0;
    QComboBox* units_;
    QComboBox* lines_ = nullptr;
    int lines_of_slot_ = -2;
    KeyedList numbers_;
    KeyedList names_;
    // Listed numbers and names by station key; each name's stations.
    std::map<int, std::string> number_of_;
    std::map<int, std::string> name_of_;
    std::map<std::string, std::set<int>> keys_of_name_;
    std::set<int> dirty_;
    bool refresh_scheduled_ = false;
    QTabWidget* tabs_;
    std::vector<QWidget*> pages_;
    std::vector<StationPage*> station_pages_;
    std::vector<UnitPage*> unit_pages_;
    std::unique_ptr<AllStation> all_;
    std::unique_ptr<AllExchange> all_units_;
    int list_rebuilds_ = 0;
    int list_refreshes_ = 0;
    int shown_tab_ = 0;
    bool switching_back_ = false;
};

// "Station": every station of the exchanges and IP station units, with the
// "Function Settings", "Speed Dialing" and "Scan Monitor" pages.
class DlgStationConfig : public DlgStationSelect {
    Q_OBJECT
  public:
    explicit DlgStationConfig(QWidget* parent = nullptr);
};

}  // namespace vr6200::pages
