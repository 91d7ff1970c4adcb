/*
 * StationPage shows one Station held by station_watch_ and also watches that station's exchange
 * and, when the shown station is an AllStation, the first station of slot 1; any notification from
 * these or from the system schedules a rebuild. Rebuild hands the station to the subclass's Fill
 * and passes force when it differs from the last station filled. Subclasses bind line edits to
 * FieldRule read and write lambdas through Bind and call Edited after each model write; for an
 * AllStation, Edited notifies every station of every unit before the AllStation itself. The
 * function, speed dialing and scan monitor pages derive from StationPage, resolve typed station
 * numbers with Lookup, refuse through deferred warnings and colour fields that name door stations.
 */
#include "pages/station_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "model/all_station.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/ports.h"
#include "model/station.h"
#include "model/station_entries.h"
#include "model/system.h"
#include "pages/model_text.h"

namespace vr6200::pages {
namespace {

// Dynamic property, true while a field names a door station; MarkDoor compares against it and
// ShowsDoorStation reads it.
const char kDoorProperty[] = "door_station";
// The colour of a station-number field that names a door station.
const QColor kDoorColour(0, 0, 192);
// What a station-number field takes at all.
const char kNumberChars[] = "[0-9]{0,6}";

// Only names and sizes the edit; what it accepts comes later from the FieldRule bound to it.
QLineEdit* NumberField(QWidget* parent, const QString& name, int width = 64) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaximumWidth(width);
    return edit;
}

}  // namespace

QString InvalidStationMessage() {
    return QObject::tr("Invalid station number.");
}
QString DuplicatedStationMessage() {
    return QObject::tr("Station no. duplicated.");
}
QString DialRuleMessage() {
    return QObject::tr("Keys used for programming: 0-9, *, #, P, F (up to 20 digits)");
}

// A property that was never set reads as false.
bool ShowsDoorStation(const QLineEdit* field) {
    return field->property(kDoorProperty).toBool();
}

// ---------------------------------------------------------------------------
// StationPage

StationPage::StationPage(QWidget* parent)
    : ConfigPage(parent), station_watch_(this), exchange_watch_(this), sample_watch_(this) {}

// The station is watched first because WatchAround derives the exchange and sample from it; the
// page is then rebuilt at once rather than scheduled.
void StationPage::ShowStation(Station* station) {
    station_watch_.Watch(station);
    WatchAround();
    RebuildNow();
}

Station* StationPage::Shown() const {
    // Only stations are watched through this handle.
    return static_cast<Station*>(station_watch_.subject());
}

bool StationPage::ShowsAll() const {
    return dynamic_cast<const AllStation*>(Shown()) != nullptr;
}

// Null for an AllStation, which has no single exchange.
Exchange* StationPage::ShownExchange() const {
    Station* station = Shown();
    return station != nullptr && !ShowsAll() ? station->GetExchangeObject() : nullptr;
}

void StationPage::WatchAround() {
    exchange_watch_.Watch(ShownExchange());
    Station* sample = nullptr;
    if (ShowsAll() && CurrentSystem() != nullptr && !Detached()) {
        Exchange* first = CurrentSystem()->GetExchange(1);
        sample = first != nullptr ? first->GetStation(1) : nullptr;
    }
    sample_watch_.Watch(sample);
}

// A detached page fills as if no station were shown and disables itself. force is true only when
// the station differs from the one filled last, and only then is the skipped note cleared.
void StationPage::Rebuild() {
    Station* station = Detached() ? nullptr : Shown();
    const bool force = filled_ != station;
    filled_ = station;
    setEnabled(station != nullptr);
    if (skipped_note_ != nullptr && force) {
        skipped_note_->clear();
    }
    Fill(station, force);
}

// filled_ is reset as well, so the next Rebuild counts as a new station and forces a full fill.
void StationPage::DropPointers() {
    station_watch_.Reset();
    exchange_watch_.Reset();
    sample_watch_.Reset();
    filled_ = nullptr;
}

void StationPage::OnSystemUpdate(Hint) {
    WatchAround();  // slot 1 may hold another unit now
    ScheduleRebuild();
}
void StationPage::OnWatchedUpdate(Observable*, Hint) {
    ScheduleRebuild();
}
void StationPage::OnWatchedReplaced(Observable*) {
    // The station (or its unit) has a successor; the handles hold it.
    WatchAround();
    ScheduleRebuild();
}
void StationPage::OnWatchedGone(Observable*) {
    WatchAround();
    ScheduleRebuild();
}

// Keeps each binding in bindings_ so that ReloadFields reaches them all.
FieldBinding* StationPage::Bind(QLineEdit* edit, FieldRule rule) {
    auto* binding = new FieldBinding(edit, std::move(rule));
    bindings_.push_back(binding);
    return binding;
}

void StationPage::ReloadFields(bool force) {
    for (FieldBinding* binding : bindings_) {
        binding->Reload(force);
    }
}

// A single station is only notified. For an AllStation, report_skipped updates the note, such as
// "2 station(s) skipped..." for two skips, and then every station of every unit is notified before
// the AllStation itself, so pages showing any one station refresh.
void StationPage::Edited(bool report_skipped) {
    Station* station = Shown();
    if (station == nullptr) {
        return;
    }
    auto* all = dynamic_cast<AllStation*>(station);
    if (all == nullptr) {
        station->NotifyObservers();
        return;
    }
    if (report_skipped && skipped_note_ != nullptr) {
        const int skipped = all->Skipped();
        skipped_note_->setText(
            skipped == 0
                ? QString()
                : tr("%n station(s) skipped: a station does not name itself.", "", skipped));
    }
    if (System* system = CurrentSystem()) {
        for (Exchange* unit : system->GetUnits()) {
            for (int line = 1; line <= unit->GetStationCount(); ++line) {
                if (Station* each = unit->GetStation(line)) {
                    each->NotifyObservers();
                }
            }
        }
    }
    all->SetChanged();
    all->NotifyObservers();
}

// Three outcomes: blank text gives null with found true, meaning the entry is cleared; a known
// number gives its station; an unknown number gives null with found false, the only case callers
// refuse.
Station* StationPage::Lookup(const QString& text, bool* found) const {
    *found = true;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return nullptr;
    }
    System* system = CurrentSystem();
    Station* station = system != nullptr ? system->FindStation(ToModel(trimmed)) : nullptr;
    *found = station != nullptr;
    return station;
}

// Empty for null and for a station without a number.
QString StationPage::NumberOf(const Station* station) {
    return station != nullptr && station->HasNumber() ? FromModel(station->GetStaNo()) : QString();
}

// A door station's field gets kDoorColour text and any other gets the default palette; the
// property check skips fields whose state is unchanged.
void StationPage::MarkDoor(QLineEdit* field, const Station* station) {
    const bool door = station != nullptr && station->IsDoorStation();
    if (field->property(kDoorProperty).toBool() == door) {
        return;
    }
    field->setProperty(kDoorProperty, door);
    if (door) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, kDoorColour);
        field->setPalette(palette);
    } else {
        field->setPalette(QPalette());
    }
}

// The warning is posted through Deferred() rather than shown at once.
void StationPage::Refuse(const QString& text) {
    Deferred().PostWarning(text);
}

// Only pages that call this get a note; Rebuild and Edited test skipped_note_ for null.
QLabel* StationPage::MakeSkippedNote() {
    skipped_note_ = new QLabel(this);
    skipped_note_->setObjectName(QStringLiteral("skipped_note"));
    return skipped_note_;
}

// ---------------------------------------------------------------------------
// Function Settings

namespace {

using StationFlagSet = int (Station::*)(int);
using StationFlagGet = int (Station::*)() const;
// Ties a checkbox's object name and title, marked with QT_TRANSLATE_NOOP and translated by tr in
// the constructor, to a Station setter and getter.
struct FlagDef {
    const char* name;
    const char* title;
    StationFlagSet set;
    StationFlagGet get;
};
// Indexed by Flag in ClickFlag and Fill, so the entries follow that enum's order.
const FlagDef kFlagDefs[DlgStnFunction::kFlags] = {
    {"door_mode", QT_TRANSLATE_NOOP("vr6200::pages::DlgStnFunction", "Door station mode"),
     &Station::SetDoorStationMode, &Station::GetDoorStationMode},
    {"priority_access",
     QT_TRANSLATE_NOOP("vr6200::pages::DlgStnFunction", "Access to priority call operation"),
     &Station::SetPriorityAccess, &Station::GetPriorityAccess},
    {"priority_refusal",
     QT_TRANSLATE_NOOP("vr6200::pages::DlgStnFunction", "Refusal of priority call operation"),
     &Station::SetPriorityRefusal, &Station::GetPriorityRefusal},
    {"paging_access",
     QT_TRANSLATE_NOOP("vr6200::pages::DlgStnFunction", "Access to paging call operation"),
     &Station::SetPagingAccess, &Station::GetPagingAccess},
    {"control_access",
     QT_TRANSLATE_NOOP("vr6200::pages::DlgStnFunction", "External equipment control"),
     &Station::SetControlAccess, &Station::GetControlAccess},
};

using LevelSet = int (Station::*)(int);
using LevelGet = int (Station::*)() const;
// max becomes the binding's upper bound with 1 as the lower one: microphone 1–3, speaker and call
// volume 1–5.
struct LevelDef {
    const char* name;
    int max;
    LevelSet set;
    LevelGet get;
};
const LevelDef kLevelDefs[DlgStnFunction::kLevels] = {
    {"mic_level", 3, &Station::SetMicLevel, &Station::GetMicLevel},
    {"speaker_level", 5, &Station::SetSpeakerLevel, &Station::GetSpeakerLevel},
    {"signal_level", 5, &Station::SetSignalLevel, &Station::GetSignalLevel},
};

using TransferSet = int (Station::*)(Station*);
using TransferGet = Station* (Station::*)() const;
using UnitFlag = int (Exchange::*)() const;
struct TransferDef {
    const char* name;
    TransferSet set;
    TransferGet get;
    UnitFlag on;  // the exchange's function that the field needs
};
// Indexed by Transfer; Fill and WriteTransfer reach the setter, getter and exchange function
// through that index.
const TransferDef kTransferDefs[DlgStnFunction::kTransfers] = {
    {"call_forwarding", &Station::SetCallForwarding, &Station::GetCallForwarding,
     &Exchange::GetAbsXfer},
    {"time_forwarding", &Station::SetTimeForwarding, &Station::GetTimeForwarding,
     &Exchange::GetTimeXfer},
    {"absence_transfer", &Station::SetAbsenceTransfer, &Station::GetAbsenceTransfer,
     &Exchange::GetNoAnsXfer},
    {"group_hunting", &Station::SetGroupHunting, &Station::GetGroupHunting, &Exchange::GetBusyXfer},
};

// List 0 is the group members and any other value the called stations; an index past the end gives
// null, which NumberOf shows as an empty field.
Station* ListEntry(const Station* station, int list, int index) {
    if (station == nullptr) {
        return nullptr;
    }
    const std::vector<Station*>& entries =
        list == 0 ? station->GetGroupMembers() : station->GetCalledStations();
    return index < static_cast<int>(entries.size()) ? entries[index] : nullptr;
}

}  // namespace

DlgStnFunction::DlgStnFunction(QWidget* parent) : StationPage(parent) {
    setObjectName(QStringLiteral("stn_function_page"));

    // Incoming call mode.
    auto* receipt_box = new QGroupBox(tr("Incoming call mode"), this);
    auto* receipt_grid = new QGridLayout(receipt_box);
    auto* receipt_group = new QButtonGroup(this);
    receipt_[0] = new QRadioButton(tr("Automatic connection"), receipt_box);
    receipt_[0]->setObjectName(QStringLiteral("receipt_auto"));
    receipt_[1] = new QRadioButton(tr("Continuous call"), receipt_box);
    receipt_[1]->setObjectName(QStringLiteral("receipt_manual"));
    auto_tone_ = new QCheckBox(tr("with call tone"), receipt_box);
    auto_tone_->setObjectName(QStringLiteral("auto_call_tone"));
    manual_tone_ = new QCheckBox(tr("with call tone"), receipt_box);
    manual_tone_->setObjectName(QStringLiteral("manual_call_tone"));
    // The ids are the stored receipt modes: automatic 1, continuous 0; Fill checks the mode
    // against 1 the same way.
    receipt_group->addButton(receipt_[0], 1);
    receipt_group->addButton(receipt_[1], 0);
    receipt_grid->addWidget(receipt_[0], 0, 0);
    receipt_grid->addWidget(auto_tone_, 1, 0);
    receipt_grid->addWidget(receipt_[1], 0, 1);
    receipt_grid->addWidget(manual_tone_, 1, 1);
    connect(receipt_group, &QButtonGroup::idClicked, this, &DlgStnFunction::ChooseReceipt);
    connect(auto_tone_, &QCheckBox::clicked, this, [this](bool on) { ClickTone(true, on); });
    connect(manual_tone_, &QCheckBox::clicked, this, [this](bool on) { ClickTone(false, on); });

    // Levels.
    auto* levels_box = new QGroupBox(tr("Volume"), this);
    auto* levels_grid = new QGridLayout(levels_box);
    const QString level_titles[kLevels] = {tr("Microphone sensitivity:"), tr("Speaker output:"),
                                           tr("Call volume:")};
    for (int l = 0; l < kLevels; ++l) {
        const LevelDef& def = kLevelDefs[l];
        levels_[l] = NumberField(levels_box, QLatin1String(def.name), 40);
        levels_grid->addWidget(new QLabel(level_titles[l], levels_box), l, 0);
        levels_grid->addWidget(levels_[l], l, 1);
        FieldRule rule;
        // def is captured by value, so each lambda keeps its own level row.
        rule.read = [this, def] {
            Station* s = Shown();
            return s != nullptr ? QString::number((s->*def.get)()) : QString();
        };
        rule.write = [this, def](const QString& text) {
            Station* s = Shown();
            // Text that is not a number becomes 0; a setter that answers 0 refuses and the binding
            // keeps the old value.
            if (s == nullptr || (s->*def.set)(text.trimmed().toInt()) == 0) {
                return false;
            }
            Edited();
            return true;
        };
        rule.min = 1;
        rule.max = def.max;
        rule.allowed = QStringLiteral("[0-9]{0,2}");
        Bind(levels_[l], rule);
    }

    // Group call and called stations.
    auto* group_box = new QGroupBox(tr("Group call (max. 15)"), this);
    auto* group_grid = new QGridLayout(group_box);
    for (int i = 0; i < kGroupFields; ++i) {
        group_[i] = NumberField(group_box, QStringLiteral("group_%1").arg(i + 1));
        // Group fields are laid out five to a row and called fields four to a row.
        group_grid->addWidget(group_[i], i / 5, i % 5);
    }
    auto* called_box = new QGroupBox(tr("Called station's No.:"), this);
    auto* called_grid = new QGridLayout(called_box);
    for (int i = 0; i < kCalledFields; ++i) {
        called_[i] = NumberField(called_box, QStringLiteral("called_%1").arg(i + 1));
        called_grid->addWidget(called_[i], i / 4, i % 4);
    }
    // List 0 is the group list and 1 the called list, the same numbering as ListEntry.
    for (int list = 0; list < 2; ++list) {
        const int count = list == 0 ? kGroupFields : kCalledFields;
        for (int i = 0; i < count; ++i) {
            FieldRule rule;
            rule.read = [this, list, i] { return NumberOf(ListEntry(Shown(), list, i)); };
            rule.write = [this, list, i](const QString& text) {
                return WriteListEntry(list, i, text);
            };
            rule.allowed = QLatin1String(kNumberChars);
            Bind(list == 0 ? group_[i] : called_[i], rule);
        }
    }

    // Transfers.
    auto* xfer_box = new QGroupBox(tr("Transfer"), this);
    auto* xfer_grid = new QGridLayout(xfer_box);
    const QString xfer_titles[kTransfers] = {tr("Call forwarding to:"),
                                             tr("Time-based call forwarding\nto:"),
                                             tr("Absence transfer to:"), tr("Group hunting to:")};
    for (int t = 0; t < kTransfers; ++t) {
        transfers_[t] = NumberField(xfer_box, QLatin1String(kTransferDefs[t].name));
        xfer_grid->addWidget(new QLabel(xfer_titles[t], xfer_box), t, 0);
        xfer_grid->addWidget(transfers_[t], t, 1);
        FieldRule rule;
        rule.read = [this, t] {
            Station* s = Shown();
            return NumberOf(s != nullptr ? (s->*kTransferDefs[t].get)() : nullptr);
        };
        rule.write = [this, t](const QString& text) {
            return WriteTransfer(static_cast<Transfer>(t), text);
        };
        rule.allowed = QLatin1String(kNumberChars);
        Bind(transfers_[t], rule);
    }

    // BGM and the flags.
    auto* options_box = new QGroupBox(tr("Functions"), this);
    auto* options_grid = new QGridLayout(options_box);
    bgm_box_ = new QCheckBox(tr("Receives BGM"), options_box);
    bgm_box_->setObjectName(QStringLiteral("receives_bgm"));
    bgm_input_ = new QComboBox(options_box);
    bgm_input_->setObjectName(QStringLiteral("bgm_input"));
    // Item data holds the input number, 1–8, which ClickBgm and ChooseBgmInput read.
    for (int input = 1; input <= 8; ++input) {
        bgm_input_->addItem(QString::number(input), input);
    }
    options_grid->addWidget(bgm_box_, 0, 0);
    options_grid->addWidget(new QLabel(tr("BGM input:"), options_box), 0, 1);
    options_grid->addWidget(bgm_input_, 0, 2);
    connect(bgm_box_, &QCheckBox::clicked, this, &DlgStnFunction::ClickBgm);
    // activated fires only on a user's choice, so Fill's setCurrentIndex writes nothing back.
    connect(bgm_input_, &QComboBox::activated, this,
            [this](int index) { ChooseBgmInput(bgm_input_->itemData(index).toInt()); });
    for (int f = 0; f < kFlags; ++f) {
        // tr translates the title that kFlagDefs marks in this class's context.
        flags_[f] = new QCheckBox(tr(kFlagDefs[f].title), options_box);
        flags_[f]->setObjectName(QLatin1String(kFlagDefs[f].name));
        options_grid->addWidget(flags_[f], f + 1, 0, 1, 3);
        connect(flags_[f], &QCheckBox::clicked, this,
                [this, f](bool on) { ClickFlag(static_cast<Flag>(f), on); });
    }

    // Contact outputs.
    const QString output_titles[kOutputs] = {tr("Door Remote"),
                                             tr("Calling station indication/CCTV control")};
    const char* output_names[kOutputs] = {"door_remote", "calling_output"};
    auto* outputs = new QHBoxLayout;
    for (int o = 0; o < kOutputs; ++o) {
        auto* box = new QGroupBox(output_titles[o], this);
        auto* grid = new QGridLayout(box);
        output_units_[o] = new QComboBox(box);
        output_units_[o]->setObjectName(QStringLiteral("%1_unit").arg(output_names[o]));
        output_numbers_[o] = new QComboBox(box);
        output_numbers_[o]->setObjectName(QStringLiteral("%1_output").arg(output_names[o]));
        // A blank item with data 0 means no output; outputs 1–16 follow it.
        output_numbers_[o]->addItem(QString(), 0);
        for (int n = 1; n <= 16; ++n) {
            output_numbers_[o]->addItem(QString::number(n), n);
        }
        grid->addWidget(new QLabel(tr("MI Equipment No.:"), box), 0, 0);
        grid->addWidget(output_units_[o], 0, 1);
        grid->addWidget(new QLabel(tr("Contact output No.:"), box), 1, 0);
        grid->addWidget(output_numbers_[o], 1, 1);
        const auto output = static_cast<Output>(o);
        connect(output_units_[o], &QComboBox::activated, this, [this, output](int index) {
            ChooseOutputUnit(output, output_units_[output]->itemData(index).toInt());
        });
        connect(output_numbers_[o], &QComboBox::activated, this, [this, output](int index) {
            ChooseOutputNumber(output, output_numbers_[output]->itemData(index).toInt());
        });
        outputs->addWidget(box);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(receipt_box);
    left->addWidget(levels_box);
    left->addWidget(xfer_box);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(group_box);
    right->addWidget(called_box);
    right->addWidget(options_box);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(outputs);
    layout->addWidget(MakeSkippedNote());
    layout->addStretch(1);
}

// Replaces the entry at index with the station typed; blank text passes a null entry. kReplaced
// notifies with the skipped report, kUnchanged is accepted without notifying, kDuplicated has its
// own message, and kNoStation, kOwnStation and unknown numbers share the invalid-number message;
// false makes the binding restore the field.
bool DlgStnFunction::WriteListEntry(int list, int index, const QString& text) {
    Station* station = Shown();
    if (station == nullptr) {
        return false;
    }
    bool found = false;
    Station* entry = Lookup(text, &found);
    if (!found) {
        Refuse(InvalidStationMessage());
        return false;
    }
    const StationList which = list == 0 ? StationList::kGroupCall : StationList::kCalled;
    switch (ReplaceStationListEntry(*station, which, ListEntry(station, list, index), entry)) {
        case EntryStatus::kReplaced:
            Edited(true);
            return true;
        case EntryStatus::kUnchanged:
            return true;
        case EntryStatus::kDuplicated:
            Refuse(DuplicatedStationMessage());
            return false;
        case EntryStatus::kNoStation:
        case EntryStatus::kOwnStation:
            break;
    }
    Refuse(InvalidStationMessage());
    return false;
}

// Blank text passes null to the setter; a station's own number is refused. A setter answering 0
// refuses without a message.
bool DlgStnFunction::WriteTransfer(Transfer t, const QString& text) {
    Station* station = Shown();
    if (station == nullptr) {
        return false;
    }
    bool found = false;
    Station* target = Lookup(text, &found);
    if (!found || (target != nullptr && target == station)) {
        Refuse(InvalidStationMessage());
        return false;
    }
    if (std::invoke(kTransferDefs[t].set, *station, target) == 0) {
        return false;
    }
    Edited(true);
    return true;
}

// Skipped while Rebuilding(), so filling the page writes nothing back.
void DlgStnFunction::ChooseReceipt(int mode) {
    if (Station* s = Shown(); s != nullptr && !Rebuilding()) {
        s->SetReceiptMode(mode);
        Edited();
    }
}

void DlgStnFunction::ClickFlag(Flag flag, bool on) {
    if (Station* s = Shown(); s != nullptr && !Rebuilding()) {
        std::invoke(kFlagDefs[flag].set, *s, on ? 1 : 0);
        Edited();
    }
}

void DlgStnFunction::ClickTone(bool automatic, bool on) {
    if (Station* s = Shown(); s != nullptr && !Rebuilding()) {
        automatic ? s->SetAutoCallTone(on ? 1 : 0) : s->SetManualCallTone(on ? 1 : 0);
        Edited();
    }
}

void DlgStnFunction::ClickBgm(bool on) {
    if (Station* s = Shown(); s != nullptr && !Rebuilding()) {
        // Checking the box stores the combo's input, raised to 1 when the combo has no valid data;
        // unchecking stores 0, which Fill reads as no BGM.
        s->SetBgmInput(on ? std::max(1, bgm_input_->currentData().toInt()) : 0);
        Edited();
    }
}

// While the box is unchecked a chosen input stays in the combo only and is stored when the box is
// checked.
void DlgStnFunction::ChooseBgmInput(int input) {
    if (Station* s = Shown(); s != nullptr && !Rebuilding() && bgm_box_->isChecked()) {
        s->SetBgmInput(input);
        Edited();
    }
}

// The index is set from the item data, falling back to the blank item when the slot is not listed,
// and then the pair is applied.
void DlgStnFunction::ChooseOutputUnit(Output output, int slot) {
    output_units_[output]->setCurrentIndex(std::max(0, output_units_[output]->findData(slot)));
    ApplyOutput(output);
}

void DlgStnFunction::ChooseOutputNumber(Output output, int number) {
    output_numbers_[output]->setCurrentIndex(
        std::max(0, output_numbers_[output]->findData(number)));
    ApplyOutput(output);
}

// Both a unit and a number choose that unit's contact output, both blank clear it, and a single
// choice is not stored: unit 3 with no output stays on screen only.
void DlgStnFunction::ApplyOutput(Output output) {
    Station* s = Shown();
    System* system = CurrentSystem();
    if (s == nullptr || system == nullptr || Rebuilding()) {
        return;
    }
    const int slot = output_units_[output]->currentData().toInt();
    const int number = output_numbers_[output]->currentData().toInt();
    ContactOut* target = nullptr;
    if (slot > 0 && number > 0) {
        Exchange* unit = system->GetExchange(slot);
        target = unit != nullptr ? unit->GetContactOut(number) : nullptr;
    } else if (slot > 0 || number > 0) {
        return;  // half chosen: stored once both are
    }
    output == kDoorRemote ? s->SetDoorRemote(target) : s->SetCallingOutput(target);
    Edited();
}

// force, set for a newly shown station, discards a half-made choice; otherwise the combos follow
// the model's output, and a missing slot or number selects the blank item.
void DlgStnFunction::FillOutput(Output output, const ContactOut* current, bool force) {
    QComboBox* units = output_units_[output];
    QComboBox* numbers = output_numbers_[output];
    const int slot = current != nullptr ? current->GetExNo() : 0;
    const int number = current != nullptr ? current->GetId() : 0;
    // A half-made choice stays while the model has none.
    if (!force && current == nullptr &&
        (units->currentData().toInt() > 0) != (numbers->currentData().toInt() > 0)) {
        return;
    }
    units->setCurrentIndex(std::max(0, units->findData(slot)));
    numbers->setCurrentIndex(std::max(0, numbers->findData(number)));
}

// A master here is one real station, not all of them, that is not a door station and whose model
// is not kModelNone.
void DlgStnFunction::Fill(Station* station, bool force) {
    ReloadFields(force);
    const bool all = ShowsAll();
    const bool door = station != nullptr && station->IsDoorStation();
    const bool master =
        station != nullptr && !all && !door && std::string(station->GetModelName()) != kModelNone;
    // With no station the mode defaults to 1, which checks the automatic button.
    const int receipt = station != nullptr ? station->GetReceiptMode() : 1;
    receipt_[receipt == 1 ? 0 : 1]->setChecked(true);
    auto_tone_->setChecked(station != nullptr && station->GetAutoCallTone() != 0);
    manual_tone_->setChecked(station != nullptr && station->GetManualCallTone() != 0);
    for (int f = 0; f < kFlags; ++f) {
        flags_[f]->setChecked(station != nullptr && (station->*kFlagDefs[f].get)() != 0);
    }
    const int bgm = station != nullptr ? station->GetBgmInput() : 0;
    bgm_box_->setChecked(bgm != 0);
    // Unchecked, the combo keeps its last input but is disabled.
    if (bgm != 0) {
        bgm_input_->setCurrentIndex(std::max(0, bgm_input_->findData(bgm)));
    }
    bgm_input_->setEnabled(bgm != 0);

    // Door stations call no group, take no paging, control or priority
    // access and always connect automatically (the unit drops these
    // settings); masters have no door station mode.
    for (QRadioButton* button : receipt_) {
        button->setEnabled(!door);
    }
    // Door station mode stays enabled for door stations, kModelNone stations and the AllStation.
    flags_[kDoorMode]->setEnabled(!master);
    for (Flag flag : {kPriorityAccess, kPagingAccess, kControl}) {
        flags_[flag]->setEnabled(!door);
    }
    for (QLineEdit* field : group_) {
        field->setEnabled(!door);
    }

    // Transfer fields follow the functions of the station's exchange.
    Exchange* unit = ShownExchange();
    // Showing all stations enables every transfer; a real station's exchange decides each one;
    // with no station every transfer field is disabled.
    for (int t = 0; t < kTransfers; ++t) {
        bool on = all;
        if (unit != nullptr) {
            on = (unit->*kTransferDefs[t].on)() != 0;
            if (t == kTimeForwarding) {
                on = on && unit->GetAbsXfer() != 0;  // time-based needs forwarding itself
            }
        }
        transfers_[t]->setEnabled(on);
        MarkDoor(transfers_[t], station != nullptr ? (station->*kTransferDefs[t].get)() : nullptr);
    }
    for (int i = 0; i < kGroupFields; ++i) {
        MarkDoor(group_[i], ListEntry(station, 0, i));
    }
    for (int i = 0; i < kCalledFields; ++i) {
        MarkDoor(called_[i], ListEntry(station, 1, i));
    }

    // Contact outputs of the multi-interface units.
    std::vector<int> mis;
    if (System* system = CurrentSystem(); system != nullptr && !Detached()) {
        for (Exchange* other : system->GetUnits()) {
            if (other->IsMultiInterfaceUnit()) {
                mis.push_back(other->GetExId());
            }
        }
    }
    // The combos are refilled only when the unit list changes or on first fill, since clearing
    // them would lose the current choice.
    if (mis != listed_mis_ || output_units_[0]->count() == 0) {
        listed_mis_ = mis;
        for (QComboBox* units : output_units_) {
            units->clear();
            units->addItem(QString(), 0);
            for (int slot : mis) {
                units->addItem(QString::number(slot), slot);
            }
        }
    }
    FillOutput(kDoorRemote, station != nullptr ? station->GetDoorRemote() : nullptr, force);
    FillOutput(kCallingOutput, station != nullptr ? station->GetCallingOutput() : nullptr, force);
}

// ---------------------------------------------------------------------------
// Speed Dialing

namespace {
// "onetouch_0" is also the key of a door station's master number.
const char* const kDialKeys[DlgStnSpeedDial::kDials] = {"onetouch_7", "onetouch_8", "onetouch_9",
                                                        "onetouch_0", "onetouch_oh"};
}

DlgStnSpeedDial::DlgStnSpeedDial(QWidget* parent) : StationPage(parent) {
    setObjectName(QStringLiteral("stn_speed_dial_page"));
    auto* dial_box = new QGroupBox(tr("Onetouch Dial (Standard/Multifunctional)"), this);
    auto* dial_grid = new QGridLayout(dial_box);
    const QString titles[kDials] = {tr("Dial 7:"), tr("Dial 8:"), tr("Dial 9:"), tr("Dial 0:"),
                                    tr("Offhook:")};
    for (int d = 0; d < kDials; ++d) {
        dials_[d] = new QLineEdit(dial_box);
        dials_[d]->setObjectName(QLatin1String(kDialKeys[d]));
        // Twenty characters, the limit DialRuleMessage gives.
        dials_[d]->setMaxLength(20);
        dials_[d]->setMinimumWidth(180);
        dial_grid->addWidget(new QLabel(titles[d], dial_box), d, 0);
        dial_grid->addWidget(dials_[d], d, 1);
        // The key is copied into each lambda, since the lambdas outlive the loop.
        const std::string key = kDialKeys[d];
        FieldRule rule;
        rule.read = [this, key] {
            Station* s = Shown();
            // A door station keeps only its master station number.
            return s != nullptr && !s->IsDoorStation() ? FromModel(s->GetOnetouch(key)) : QString();
        };
        rule.write = [this, key](const QString& text) {
            Station* s = Shown();
            if (s == nullptr || s->SetOnetouch(key, ToModel(text)) == 0) {
                return false;
            }
            Edited();
            return true;
        };
        rule.refusal = DialRuleMessage();
        Bind(dials_[d], rule);
    }
    auto* master_box = new QGroupBox(tr("Master calling (Door Station only)"), this);
    auto* master_grid = new QGridLayout(master_box);
    master_ = NumberField(master_box, QStringLiteral("master_station"));
    master_grid->addWidget(new QLabel(tr("Master Station No.:"), master_box), 0, 0);
    master_grid->addWidget(master_, 0, 1);
    master_grid->setColumnStretch(2, 1);
    // Reads "onetouch_0" for every station; Fill decides whether the field can be edited.
    FieldRule rule;
    rule.read = [this] {
        Station* s = Shown();
        return s != nullptr ? FromModel(s->GetOnetouch("onetouch_0")) : QString();
    };
    rule.write = [this](const QString& text) {
        Station* s = Shown();
        if (s == nullptr) {
            return false;
        }
        bool found = false;
        // Checks only that the number names a station or is blank; the trimmed text itself is
        // stored, and blank text stores an empty value.
        Lookup(text, &found);
        if (!found) {
            Refuse(InvalidStationMessage());
            return false;
        }
        if (s->SetOnetouch("onetouch_0", ToModel(text.trimmed())) == 0) {
            Refuse(DialRuleMessage());
            return false;
        }
        Edited();
        return true;
    };
    rule.allowed = QLatin1String(kNumberChars);
    Bind(master_, rule);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dial_box);
    layout->addWidget(master_box);
    layout->addStretch(1);
}

// Free means no station, all stations or a kModelNone station, and enables both parts; otherwise
// dials are for non-door stations and the master field only for door stations.
void DlgStnSpeedDial::Fill(Station* station, bool force) {
    ReloadFields(force);
    const bool door = station != nullptr && station->IsDoorStation();
    const bool free =
        station == nullptr || ShowsAll() || std::string(station->GetModelName()) == kModelNone;
    for (QLineEdit* dial : dials_) {
        dial->setEnabled(free || !door);
    }
    master_->setEnabled(free || door);
    bool found = false;
    // Colours the master field when the typed number names a door station; an unknown number
    // leaves it uncoloured.
    MarkDoor(master_, Lookup(master_->text(), &found));
}

// ---------------------------------------------------------------------------
// Scan Monitor

DlgStnScanMonitor::DlgStnScanMonitor(QWidget* parent) : StationPage(parent) {
    // The sequencing time binding takes 1–10 seconds and refuses what the setter answers with 0.
    setObjectName(QStringLiteral("stn_scan_monitor_page"));
    auto* time_row = new QHBoxLayout;
    time_ = NumberField(this, QStringLiteral("monitor_time"), 40);
    time_row->addWidget(new QLabel(tr("Scan monitor sequencing time (sec):"), this));
    time_row->addWidget(time_);
    time_row->addStretch(1);
    FieldRule time_rule;
    time_rule.read = [this] {
        Station* s = Shown();
        return s != nullptr ? QString::number(s->GetMonitorTime()) : QString();
    };
    time_rule.write = [this](const QString& text) {
        Station* s = Shown();
        if (s == nullptr || s->SetMonitorTime(text.trimmed().toInt()) == 0) {
            return false;
        }
        Edited();
        return true;
    };
    time_rule.min = 1;
    time_rule.max = 10;
    time_rule.allowed = QStringLiteral("[0-9]{0,2}");
    Bind(time_, time_rule);

    auto* groups_box = new QGroupBox(
        tr("Scan monitor group (can be monitored in numerical sequence. Enter station No.)"), this);
    auto* grid = new QGridLayout(groups_box);
    // Groups and positions count from 1 in the model and in object names; entries_ is indexed from
    // 0.
    for (int g = 1; g <= kGroups; ++g) {
        grid->addWidget(new QLabel(tr("Group %1").arg(g), groups_box), g, 0);
        for (int n = 1; n <= kPositions; ++n) {
            QLineEdit* field =
                NumberField(groups_box, QStringLiteral("monitor_%1_%2").arg(g).arg(n), 56);
            entries_[g - 1][n - 1] = field;
            grid->addWidget(field, g, n);
            FieldRule rule;
            rule.read = [this, g, n] {
                Station* s = Shown();
                return NumberOf(s != nullptr ? s->GetMonitorStation(g, n) : nullptr);
            };
            rule.write = [this, g, n](const QString& text) {
                Station* s = Shown();
                if (s == nullptr) {
                    return false;
                }
                bool found = false;
                Station* entry = Lookup(text, &found);
                if (!found) {
                    Refuse(InvalidStationMessage());
                    return false;
                }
                // A blank field clears the position and a known station fills it.
                entry != nullptr ? s->SetMonitorStation(g, n, entry) : s->ClearMonitorStation(g, n);
                Edited();
                return true;
            };
            rule.allowed = QLatin1String(kNumberChars);
            Bind(field, rule);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(time_row);
    layout->addWidget(groups_box);
    layout->addStretch(1);
}

// Fields reload and each monitor entry is coloured when it names a door station.
void DlgStnScanMonitor::Fill(Station* station, bool force) {
    ReloadFields(force);
    for (int g = 1; g <= kGroups; ++g) {
        for (int n = 1; n <= kPositions; ++n) {
            MarkDoor(entries_[g - 1][n - 1],
                     station != nullptr ? station->GetMonitorStation(g, n) : nullptr);
        }
    }
}

}  // namespace vr6200::pages
