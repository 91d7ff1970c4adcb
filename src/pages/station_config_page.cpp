/*
 * Builds the station selector shared by the station tabs: unit, line, number and name combo boxes
 * that all name one choice (slot_, line_), above a tab widget whose pages show that choice. Each
 * station is known by a key of slot * 32 + line. KeyedList keeps the number and name entries
 * sorted by that key, and ListStation updates them from number_of_, name_of_ and keys_of_name_, so
 * a name shared by several stations appears once, at its lowest key. Rebuild lists everything anew
 * and watches each unit and station; later number and name changes only mark keys in dirty_, which
 * one queued Refresh applies. Every choice goes through Select and ShowChoice, which align the
 * lists first and then hand the station, or the pseudo-station for "(All Stations)", to each page.
 */
#include "pages/station_config_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/all_exchange.h"
#include "model/all_station.h"
#include "model/exchange.h"
#include "model/station.h"
#include "model/system.h"
#include "pages/model_text.h"
#include "pages/station_pages.h"
#include "pages/unit_page.h"

namespace vr6200::pages {

// ---------------------------------------------------------------------------
// KeyedList

void KeyedList::Reset() {
    // Entry 0 is "-" with data -1, and keys_[i] belongs to box entry i + 1.
    box_->clear();
    box_->addItem(QStringLiteral("-"), -1);
    keys_.clear();
}

int KeyedList::IndexOf(int key) const {
    // Binary search over the sorted keys: with keys {33, 35, 66}, key 35 is entry 2 and key 34
    // gives 0.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    return it != keys_.end() && *it == key ? static_cast<int>(it - keys_.begin()) + 1 : 0;
}

int KeyedList::KeyAt(int index) const {
    return index >= 1 && index <= static_cast<int>(keys_.size()) ? keys_[index - 1] : -1;
}

void KeyedList::Set(int key, const QString& text) {
    // An existing key only gets new text. A new key goes in at its sorted place: Set(34) on {33,
    // 35, 66} inserts at entry 2 and moves 35 and 66 one entry down.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    const int index = static_cast<int>(it - keys_.begin()) + 1;
    if (it != keys_.end() && *it == key) {
        box_->setItemText(index, text);
        return;
    }
    keys_.insert(it, key);
    box_->insertItem(index, text, key);
}

void KeyedList::Remove(int key) {
    // An absent key leaves the box unchanged.
    const int index = IndexOf(key);
    if (index > 0) {
        keys_.erase(keys_.begin() + (index - 1));
        box_->removeItem(index);
    }
}

// ---------------------------------------------------------------------------
// DlgStationSelect

DlgStationSelect::DlgStationSelect(Scope scope, QWidget* parent)
    : ConfigPage(parent),
      scope_(scope),
      units_(new QComboBox),
      numbers_(new QComboBox),
      names_(new QComboBox) {
    // The IP variant builds no line list, so lines_ stays null and every later use checks for it.
    const bool ip = scope == Scope::kIpStations;
    auto* box = new QGroupBox(ip ? tr("IP station selection") : tr("Station selection"), this);
    auto* grid = new QGridLayout(box);
    units_->setParent(box);
    units_->setObjectName(QStringLiteral("station_unit_list"));
    units_->setMinimumWidth(120);
    NumberList()->setParent(box);
    NumberList()->setObjectName(QStringLiteral("station_number_list"));
    NumberList()->setMinimumWidth(90);
    NameList()->setParent(box);
    NameList()->setObjectName(QStringLiteral("station_name_list"));
    NameList()->setMinimumWidth(120);
    int col = 0;
    grid->addWidget(new QLabel(ip ? tr("Unit No.:") : tr("Exchange No.:"), box), 0, col++);
    grid->addWidget(units_, 0, col++);
    if (!ip) {
        lines_ = new QComboBox(box);
        lines_->setObjectName(QStringLiteral("station_line_list"));
        grid->addWidget(new QLabel(tr("Line No.:"), box), 0, col++);
        grid->addWidget(lines_, 0, col++);
        connect(lines_, &QComboBox::activated, this, [this](int index) {
            // The "-" entry carries 0 and clears the choice.
            const int line = lines_->itemData(index).toInt();
            Select(line > 0 ? slot_ : -1, line);
        });
    }
    grid->addWidget(new QLabel(tr("Station No.:"), box), 0, col++);
    grid->addWidget(NumberList(), 0, col++);
    grid->addWidget(new QLabel(tr("Station name:"), box), 0, col++);
    grid->addWidget(NameList(), 0, col++);
    grid->setColumnStretch(col, 1);
    connect(units_, &QComboBox::activated, this, [this](int index) {
        const int slot = units_->itemData(index).toInt();
        // Slot -1 ("-") clears the choice and slot 0 selects "(All Stations)".
        if (slot <= 0) {
            Select(slot, 0);
            return;
        }
        Exchange* unit = CurrentSystem()->GetExchange(slot);
        const int count = unit != nullptr ? unit->GetStationCount() : 0;
        Select(slot, line_ >= 1 && line_ <= count ? line_ : 1);
    });
    for (KeyedList* list : {&numbers_, &names_}) {
        connect(list->Box(), &QComboBox::activated, this, [this, list](int index) {
            const int key = list->KeyAt(index);
            key < 0 ? Select(-1, 0) : Select(key / 32, key % 32);
        });
    }

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("station_tabs"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // This guard stops the re-entrant currentChanged that switching back raises.
        if (switching_back_) {
            return;
        }
        auto* left = qobject_cast<ConfigPage*>(Page(shown_tab_));
        // Leaving a tab first commits its pending edits. If that fails, the tab shown before is
        // restored and shown_tab_ keeps it.
        if (left != nullptr && !left->CommitPending()) {
            switching_back_ = true;
            tabs_->setCurrentIndex(shown_tab_);
            switching_back_ = false;
            return;
        }
        shown_tab_ = index;
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(tabs_, 1);
}

DlgStationSelect::~DlgStationSelect() {
    // The pages go before the pseudo-objects they may reach.
    delete tabs_;
    // These vectors point at widgets that were just deleted with the tabs.
    pages_.clear();
    station_pages_.clear();
    unit_pages_.clear();
}

void DlgStationSelect::AddStationPage(StationPage* page, const QString& title) {
    // pages_ is pushed in tab order, so Page(tab) finds the page under each tab.
    station_pages_.push_back(page);
    pages_.push_back(page);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    tabs_->addTab(scroll, title);
}

void DlgStationSelect::AddUnitPage(UnitPage* page, const QString& title) {
    page->SetAllProvider([this]() -> AllExchange* {
        System* system = CurrentSystem();
        // Made on the first request and limited to IP station units; Attach drops it when the
        // system changes.
        if (all_units_ == nullptr && system != nullptr && !Detached()) {
            all_units_ = std::make_unique<AllExchange>(system);
            all_units_->SetScope(
                [](const Exchange& unit) { return IsOfKind(&unit, UnitKind::kIpStation); });
        }
        return all_units_.get();
    });
    unit_pages_.push_back(page);
    pages_.push_back(page);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    tabs_->addTab(scroll, title);
}

QWidget* DlgStationSelect::Page(int tab) const {
    return tab >= 0 && tab < static_cast<int>(pages_.size()) ? pages_[tab] : nullptr;
}

AllStation* DlgStationSelect::All() {
    System* system = CurrentSystem();
    if (all_ == nullptr && system != nullptr && !Detached()) {
        // Created on first use; stays null without a system or while detached.
        all_ = std::make_unique<AllStation>(system);
    }
    return all_.get();
}

void DlgStationSelect::Attach(System* system) {
    // The pages let go of the old chosen station before the pseudo-objects built on the old system
    // are destroyed.
    if (system != CurrentSystem()) {
        for (StationPage* page : station_pages_) {
            page->ShowStation(nullptr);
        }
        all_.reset();
        all_units_.reset();
    }
    for (StationPage* page : station_pages_) {
        page->SetSystem(system);
    }
    for (UnitPage* page : unit_pages_) {
        page->SetSystem(system);
    }
    SetSystem(system);
}

bool DlgStationSelect::CommitPending() {
    auto* page = qobject_cast<ConfigPage*>(Page(tabs_->currentIndex()));
    // A tab that is not a ConfigPage has nothing to commit.
    return page == nullptr || page->CommitPending();
}

bool DlgStationSelect::InScope(const Exchange* unit) const {
    // Units without stations are never listed. The IP scope takes only IP station units; the other
    // scope takes exchanges and IP station units.
    if (unit == nullptr || unit->GetStationCount() == 0) {
        return false;
    }
    return scope_ == Scope::kIpStations
               ? unit->IsIpStationUnit() != 0
               : unit->IsExchangeUnit() != 0 || unit->IsIpStationUnit() != 0;
}

Station* DlgStationSelect::StationAt(int key) const {
    System* system = CurrentSystem();
    if (system == nullptr || Detached()) {
        return nullptr;
    }
    const int slot = key / 32;
    const int line = key % 32;
    Exchange* unit =
        slot >= 1 && slot <= system->GetUnitCount() ? system->GetExchange(slot) : nullptr;
    // Null unless the unit is in scope and has that line.
    if (!InScope(unit) || line < 1 || line > unit->GetStationCount()) {
        return nullptr;
    }
    return unit->GetStation(line);
}

int DlgStationSelect::KeyOf(const Station* station) const {
    System* system = CurrentSystem();
    if (station == nullptr || system == nullptr) {
        return -1;
    }
    const int slot = station->GetExNo();
    Exchange* unit = slot >= 1 ? system->GetExchange(slot) : nullptr;
    if (!InScope(unit)) {
        return -1;
    }
    // The key comes from where the station sits in its unit, found by comparing pointers line by
    // line.
    for (int line = 1; line <= unit->GetStationCount(); ++line) {
        if (unit->GetStation(line) == station) {
            return Key(slot, line);
        }
    }
    return -1;
}

Station* DlgStationSelect::Chosen() {
    // Slot 0 stands for "(All Stations)" and returns the pseudo-station.
    if (slot_ == 0) {
        return All();
    }
    return slot_ > 0 && line_ > 0 ? StationAt(Key(slot_, line_)) : nullptr;
}

void DlgStationSelect::ListStation(int key) {
    Station* station = StationAt(key);
    // A station without a number gets no number entry.
    const std::string number =
        station != nullptr && station->HasNumber() ? station->GetStaNo() : std::string();
    auto listed = number_of_.find(key);
    const std::string old_number = listed != number_of_.end() ? listed->second : std::string();
    // The number list is touched only when the listed text differs, so unchanged stations cost
    // nothing.
    if (number != old_number) {
        if (number.empty()) {
            numbers_.Remove(key);
            number_of_.erase(key);
        } else {
            numbers_.Set(key, FromModel(number));
            number_of_[key] = number;
        }
    }
    const std::string name = station != nullptr ? station->GetStaName() : std::string();
    auto named = name_of_.find(key);
    const std::string old_name = named != name_of_.end() ? named->second : std::string();
    // Names are listed once each, at the smallest key that has the name, while keys_of_name_ holds
    // every key for each name.
    if (name == old_name) {
        return;
    }
    if (!old_name.empty()) {
        std::set<int>& keys = keys_of_name_[old_name];
        // When the leaving key held the entry, the entry moves to the next key: with "Lobby" on
        // keys 33 and 66, renaming 33 moves "Lobby" to 66.
        const int first = *keys.begin();
        keys.erase(key);
        if (first == key) {
            names_.Remove(key);
            if (!keys.empty()) {
                names_.Set(*keys.begin(), FromModel(old_name));
            }
        }
        if (keys.empty()) {
            keys_of_name_.erase(old_name);
        }
        name_of_.erase(key);
    }
    if (!name.empty()) {
        std::set<int>& keys = keys_of_name_[name];
        // A new smallest key takes the entry over from the previous one: key 40 joining {66}
        // removes the entry at 66 and sets it at 40.
        const int first = keys.empty() ? -1 : *keys.begin();
        keys.insert(key);
        if (*keys.begin() == key) {
            if (first >= 0) {
                names_.Remove(first);
            }
            names_.Set(key, FromModel(name));
        }
        name_of_[key] = name;
    }
}

void DlgStationSelect::DropPointers() {
    // Pending keys are dropped, so a queued Refresh finds dirty_ empty and returns.
    dirty_.clear();
}

void DlgStationSelect::Rebuild() {
    ++list_rebuilds_;
    Watched().Clear();
    dirty_.clear();
    number_of_.clear();
    name_of_.clear();
    keys_of_name_.clear();
    numbers_.Reset();
    names_.Reset();
    units_->clear();
    units_->addItem(QStringLiteral("-"), -1);
    units_->addItem(tr("(All Stations)"), 0);
    // -2 is never a slot, so the next FillLines always refills the line list.
    lines_of_slot_ = -2;
    System* system = CurrentSystem();
    int first = -1;
    // No choice and "(All Stations)" always survive a rebuild; a single chosen station must still
    // be listed to survive.
    bool chosen_found = slot_ <= 0;
    if (system != nullptr && !Detached()) {
        for (Exchange* unit : system->GetUnits()) {
            if (!InScope(unit)) {
                continue;
            }
            // GetExId serves as the slot in keys and in the unit list.
            const int slot = unit->GetExId();
            units_->addItem(QString::number(slot), slot);
            Watched().Add(unit);
            if (first < 0) {
                first = slot;
            }
            for (int line = 1; line <= unit->GetStationCount(); ++line) {
                Watched().Add(unit->GetStation(line));
                ListStation(Key(slot, line));
                chosen_found = chosen_found || (slot == slot_ && line == line_);
            }
        }
    }
    const bool any = first > 0;
    for (QComboBox* box : {units_, lines_, NumberList(), NameList()}) {
        if (box != nullptr) {
            box->setEnabled(any);
        }
    }
    if (!any) {
        slot_ = -1;
        line_ = 0;
    } else if (!chosen_found || slot_ < 0) {
        slot_ = first;
        line_ = 1;
    }
    ShowChoice();
}

void DlgStationSelect::FillLines() {
    // The line list is refilled only when the slot has changed since the last fill.
    if (lines_ == nullptr || lines_of_slot_ == slot_) {
        return;
    }
    lines_of_slot_ = slot_;
    lines_->clear();
    lines_->addItem(QStringLiteral("-"), 0);
    System* system = CurrentSystem();
    Exchange* unit = slot_ > 0 && system != nullptr ? system->GetExchange(slot_) : nullptr;
    const int count = InScope(unit) ? unit->GetStationCount() : 0;
    for (int line = 1; line <= count; ++line) {
        lines_->addItem(QString::number(line), line);
    }
}

void DlgStationSelect::SyncLists() {
    // findData gives -1 for a slot that is not listed, and max turns that into "-".
    units_->setCurrentIndex(std::max(0, units_->findData(slot_)));
    FillLines();
    if (lines_ != nullptr) {
        lines_->setCurrentIndex(slot_ > 0 ? std::max(0, lines_->findData(line_)) : 0);
    }
    const int key = Key(slot_, line_);
    const bool one = slot_ > 0 && line_ > 0;
    NumberList()->setCurrentIndex(one ? numbers_.IndexOf(key) : 0);
    int name_index = 0;
    if (one) {
        auto named = name_of_.find(key);
        if (named != name_of_.end()) {
            // The name entry sits at the smallest key with this name, so that key's index is
            // chosen even when the chosen station is another one with the same name.
            name_index = names_.IndexOf(*keys_of_name_[named->second].begin());
        }
    }
    NameList()->setCurrentIndex(name_index);
}

void DlgStationSelect::ShowChoice() {
    SyncLists();
    Station* station = Chosen();
    for (StationPage* page : station_pages_) {
        page->ShowStation(station);
    }
    // Unit pages get 0 for all stations, the slot for one chosen station, and -1 otherwise.
    const int unit_slot = slot_ == 0 ? 0 : (slot_ > 0 && line_ > 0 ? slot_ : -1);
    for (UnitPage* page : unit_pages_) {
        page->ShowSlot(unit_slot);
    }
}

void DlgStationSelect::Select(int slot, int line) {
    slot_ = slot;
    line_ = slot > 0 ? line : 0;
    ShowChoice();
}

bool DlgStationSelect::ChooseUnit(int slot) {
    const int index = units_->findData(slot);
    if (index < 0) {
        return false;
    }
    units_->setCurrentIndex(index);
    // Emitting activated runs the same handler that a user's choice would.
    emit units_->activated(index);
    return true;
}

bool DlgStationSelect::ChooseLine(int line) {
    if (lines_ == nullptr || lines_->findData(line) < 0) {
        return false;
    }
    const int index = lines_->findData(line);
    lines_->setCurrentIndex(index);
    emit lines_->activated(index);
    return true;
}

bool DlgStationSelect::ChooseNumber(const QString& number) {
    const int index = NumberList()->findText(number);
    // Index 0 is "-" and -1 means not found; both are refused.
    if (index <= 0) {
        return false;
    }
    NumberList()->setCurrentIndex(index);
    emit NumberList()->activated(index);
    return true;
}

bool DlgStationSelect::ChooseName(const QString& name) {
    const int index = NameList()->findText(name);
    if (index <= 0) {
        return false;
    }
    NameList()->setCurrentIndex(index);
    emit NameList()->activated(index);
    return true;
}

bool DlgStationSelect::ChooseStation(int slot, int line) {
    // Checked against the model, not the lists, so any station in scope may be chosen.
    if (StationAt(Key(slot, line)) == nullptr) {
        return false;
    }
    Select(slot, line);
    return true;
}

void DlgStationSelect::ScheduleRefresh() {
    // Many changes in one turn of the event loop share one queued call.
    if (refresh_scheduled_) {
        return;
    }
    refresh_scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refresh_scheduled_ = false;
            // The flag clears first, so later changes queue another call. A pending rebuild lists
            // everything anew, so the refresh is skipped then.
            if (!Detached() && !RebuildPending()) {
                Refresh();
            }
        },
        Qt::QueuedConnection);
}

void DlgStationSelect::Refresh() {
    if (dirty_.empty()) {
        return;
    }
    ++list_refreshes_;
    // Many entries at once (a collective setup): filled anew in one pass,
    // which costs less than moving each entry of long lists.
    constexpr size_t kRefillAbove = 64;
    // Past 64 dirty keys, every in-scope station is listed again after clearing. dirty_ is emptied
    // there too, so the loop below has nothing left to do.
    if (dirty_.size() > kRefillAbove) {
        dirty_.clear();
        number_of_.clear();
        name_of_.clear();
        keys_of_name_.clear();
        numbers_.Reset();
        names_.Reset();
        if (System* system = CurrentSystem()) {
            for (Exchange* unit : system->GetUnits()) {
                if (InScope(unit)) {
                    for (int line = 1; line <= unit->GetStationCount(); ++line) {
                        ListStation(Key(unit->GetExId(), line));
                    }
                }
            }
        }
    }
    for (int key : dirty_) {
        ListStation(key);
    }
    dirty_.clear();
    // Entries may have moved, so the current indices are set again.
    SyncLists();
}

void DlgStationSelect::OnSystemUpdate(Hint) {
    // Any system-level change rebuilds the lists.
    ScheduleRebuild();
}

void DlgStationSelect::OnWatchedUpdate(Observable* source, Hint hint) {
    if (hint == kHintExName) {
        // An IP station unit's name is its station's name.
        auto* unit = dynamic_cast<Exchange*>(source);
        if (unit != nullptr && unit->IsIpStationUnit() != 0) {
            dirty_.insert(Key(unit->GetExId(), 1));
            ScheduleRefresh();
        }
        return;
    }
    if (hint != kHintStaNo && hint != kHintStaName) {
        return;
    }
    const int key = KeyOf(dynamic_cast<Station*>(source));
    // A station not found in a listed unit gives -1 and is skipped.
    if (key > 0) {
        dirty_.insert(key);
        ScheduleRefresh();
    }
}

void DlgStationSelect::OnWatchedReplaced(Observable* successor) {
    // A unit of another model may have other lines; a station of another
    // type keeps its number and name, and the pages follow it themselves.
    if (dynamic_cast<Exchange*>(successor) != nullptr) {
        ScheduleRebuild();
    }
}

void DlgStationSelect::OnWatchedGone(Observable*) {
    // Anything watched that disappears rebuilds the lists.
    ScheduleRebuild();
}

// ---------------------------------------------------------------------------

DlgStationConfig::DlgStationConfig(QWidget* parent)
    : DlgStationSelect(Scope::kAllStations, parent) {
    setObjectName(QStringLiteral("station_config"));
    AddStationPage(new DlgStnFunction, tr("Function Settings"));
    AddStationPage(new DlgStnSpeedDial, tr("Speed Dialing"));
    AddStationPage(new DlgStnScanMonitor, tr("Scan Monitor"));
}

}  // namespace vr6200::pages
