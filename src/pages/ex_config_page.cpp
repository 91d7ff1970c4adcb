/*
 * Hosts a unit picker above tabs of UnitPages. Two combo boxes hold the same entries in the same
 * order, each carrying the unit's slot as data, and the "All" entry comes first with data 0.
 * Rebuild refills the combos from the system's units of this kind, keeps the previous slot when it
 * is still present, and passes the chosen slot to every page through ShowSlot. Attach gives the
 * pages the system before the dialog's own SetSystem rebuilds. A tab switch first commits the page
 * being left. DlgExConfig adds the three exchange pages.
 */
#include "pages/ex_config_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/all_exchange.h"
#include "model/exchange.h"
#include "model/system.h"
#include "pages/ex_function_page.h"
#include "pages/ex_network_page.h"
#include "pages/ex_sampling_page.h"

namespace vr6200::pages {

DlgUnitConfig::DlgUnitConfig(UnitKind kind, QWidget* parent) : ConfigPage(parent), kind_(kind) {
    const bool ex = kind == UnitKind::kExchange;
    auto* box =
        new QGroupBox(ex ? tr("Exchange selection") : tr("Multi-interface selection"), this);
    numbers_ = new QComboBox(box);
    numbers_->setObjectName(QStringLiteral("unit_number_list"));
    names_ = new QComboBox(box);
    names_->setObjectName(QStringLiteral("unit_name_list"));
    names_->setMinimumWidth(160);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(ex ? tr("Exchange No.:") : tr("Multi-interface No.:"), box), 0, 0);
    grid->addWidget(numbers_, 0, 1);
    grid->addWidget(new QLabel(ex ? tr("Exchange name:") : tr("Multi-interface Name.:"), box), 0,
                    2);
    grid->addWidget(names_, 0, 3);
    grid->setColumnStretch(4, 1);
    // Both combos share Choose because an index means the same unit in each.
    connect(numbers_, &QComboBox::activated, this, &DlgUnitConfig::Choose);
    connect(names_, &QComboBox::activated, this, &DlgUnitConfig::Choose);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("unit_tabs"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Set while this handler moves the tabs back, so that move is not handled a second time.
        if (switching_back_) {
            return;
        }
        UnitPage* left = Page(shown_tab_);
        // A refused commit on the page being left returns the user to that tab.
        if (left != nullptr && !left->CommitPending()) {
            switching_back_ = true;
            tabs_->setCurrentIndex(shown_tab_);
            switching_back_ = false;
            return;
        }
        // Records the last tab whose leaving was accepted, which is the one to commit on the next
        // switch.
        shown_tab_ = index;
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(tabs_, 1);
}

DlgUnitConfig::~DlgUnitConfig() {
    // The pages go before the collective object they may reach.
    delete tabs_;
    pages_.clear();
}

void DlgUnitConfig::AddPage(UnitPage* page, const QString& title) {
    // Pages ask for the collective object through All, so it is created only when first needed.
    page->SetAllProvider([this] { return All(); });
    pages_.push_back(page);
    // A page larger than the view scrolls rather than growing the window.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    tabs_->addTab(scroll, title);
}

UnitPage* DlgUnitConfig::Page(int tab) const {
    return tab >= 0 && tab < static_cast<int>(pages_.size()) ? pages_[tab] : nullptr;
}

AllExchange* DlgUnitConfig::All() {
    System* system = CurrentSystem();
    // Created lazily, and only while a system is attached and not detached; otherwise the result
    // is null.
    if (all_ == nullptr && system != nullptr && !Detached()) {
        all_ = std::make_unique<AllExchange>(system);
        const UnitKind kind = kind_;
        // The scope keeps only units of this dialog's kind; the kind is captured by value.
        all_->SetScope([kind](const Exchange& unit) { return IsOfKind(&unit, kind); });
    }
    return all_.get();
}

void DlgUnitConfig::Attach(System* system) {
    if (system != CurrentSystem()) {
        all_.reset();  // made again for the new system when needed
    }
    // Pages get the system before SetSystem, so the rebuild that follows calls ShowSlot on pages
    // that already hold the system.
    for (UnitPage* page : pages_) {
        page->SetSystem(system);
    }
    SetSystem(system);
}

bool DlgUnitConfig::CommitPending() {
    UnitPage* page = Page(tabs_->currentIndex());
    return page == nullptr || page->CommitPending();
}

void DlgUnitConfig::DropPointers() {}

void DlgUnitConfig::Rebuild() {
    // The watch list is cleared before it is refilled, so it holds only the units listed below.
    Watched().Clear();
    numbers_->clear();
    names_->clear();
    System* system = CurrentSystem();
    std::vector<Exchange*> units;
    if (system != nullptr && !Detached()) {
        for (Exchange* unit : system->GetUnits()) {
            if (IsOfKind(unit, kind_)) {
                units.push_back(unit);
                Watched().Add(unit);  // a renamed unit renames its entry
            }
        }
    }
    const bool ex = kind_ == UnitKind::kExchange;
    // Index 0 is the "All" entry with data 0 in both combos.
    numbers_->addItem(QStringLiteral("-"), 0);
    names_->addItem(ex ? tr("(All Exchanges)") : tr("(All Multi Interfaces)"), 0);
    int index = -1;
    for (Exchange* unit : units) {
        const int slot = unit->GetExId();
        numbers_->addItem(QString::number(slot), slot);
        names_->addItem(FromModel(unit->GetExName()), slot);
        if (slot == slot_) {
            index = numbers_->count() - 1;
        }
    }
    // A previous choice of "All" (slot_ 0) stays on index 0 while units exist.
    if (slot_ == 0 && !units.empty()) {
        index = 0;
    }
    // Example: slot 5 is gone and the units are 2 and 3, so index 1 gives slot 2. With no units,
    // index -1 gives slot_ -1.
    if (index < 0) {
        // The first unit of the kind; none: the pages show nothing.
        index = units.empty() ? -1 : 1;
    }
    numbers_->setCurrentIndex(index);
    names_->setCurrentIndex(index);
    numbers_->setEnabled(!units.empty());
    names_->setEnabled(!units.empty());
    slot_ = index < 0 ? -1 : numbers_->itemData(index).toInt();
    for (UnitPage* page : pages_) {
        page->ShowSlot(slot_);
    }
}

void DlgUnitConfig::Choose(int index) {
    // Ignores indices outside the list, such as -1.
    if (index < 0 || index >= numbers_->count()) {
        return;
    }
    numbers_->setCurrentIndex(index);
    names_->setCurrentIndex(index);
    slot_ = numbers_->itemData(index).toInt();
    for (UnitPage* page : pages_) {
        page->ShowSlot(slot_);
    }
}

bool DlgUnitConfig::ChooseSlot(int slot) {
    // Slot 0 finds the "All" entry; a slot that is not listed returns false and changes nothing.
    const int index = numbers_->findData(slot);
    if (index < 0) {
        return false;
    }
    Choose(index);
    return true;
}

void DlgUnitConfig::OnSystemUpdate(Hint) {
    // Every system change is handled by a coalesced rebuild.
    ScheduleRebuild();
}
void DlgUnitConfig::OnWatchedUpdate(Observable*, Hint hint) {
    // Only name changes and replacements matter here; other hints are ignored.
    if (hint == kHintExName || hint == kHintReplaced) {
        ScheduleRebuild();
    }
}
void DlgUnitConfig::OnWatchedReplaced(Observable*) {
    ScheduleRebuild();
}
void DlgUnitConfig::OnWatchedGone(Observable*) {
    ScheduleRebuild();
}

DlgExConfig::DlgExConfig(QWidget* parent) : DlgUnitConfig(UnitKind::kExchange, parent) {
    setObjectName(QStringLiteral("ex_config"));
    // The pages take tab indices 0 to 2 in the order they are added here.
    AddPage(new DlgExNetwork(UnitKind::kExchange), tr("Network Settings"));
    AddPage(new DlgExSampling(UnitKind::kExchange), tr("Sampling Frequency Correction"));
    AddPage(new DlgExFunction(UnitKind::kExchange), tr("Function Settings"));
}

}  // namespace vr6200::pages
