/*
 * Builds the function-settings page for an exchange or multi-interface unit and writes its
 * controls back into the Exchange model. The constructor creates the check boxes, line edits,
 * radio options and eight BGM channel rows, then binds the text fields through FieldRule read and
 * write lambdas handed to Bind. User clicks reach ClickBox, ChooseOption, ChooseBgmUnit and
 * ChooseBgmInput. Most of these change the model through Apply with a setter lambda, a getter
 * comparison and a hint, then call RebuildNow. Fill redraws every control from the shown unit,
 * which may be null. It refills the BGM lists only when the multi-interface units, their BGM
 * inputs or a channel's source differ from what the listed_ members recorded last time.
 */
#include "pages/ex_function_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/exchange.h"
#include "model/ports.h"
#include "model/system.h"

namespace vr6200::pages {
namespace {

using Flag = int (Exchange::*)(int);
using FlagGet = int (Exchange::*)() const;

// A forwarding check box paired with the model setter and getter it drives and the hint sent to
// observers when it changes.
struct FlagBox {
    const char* name;
    Flag set;
    FlagGet get;
    Hint hint;
};
// ClickBox and Fill index this table by the Box value itself, so its rows must keep the enum order
// kAbsXfer, kTimeXfer, kBusyXfer, kNoAnsXfer.
const FlagBox kFlagBoxes[4] = {
    {"abs_xfer", &Exchange::SetAbsXfer, &Exchange::GetAbsXfer, kHintAbsXfer},
    {"time_xfer", &Exchange::SetTimeXfer, &Exchange::GetTimeXfer, kHintTimeXfer},
    {"busy_xfer", &Exchange::SetBusyXfer, &Exchange::GetBusyXfer, kHintBusyXfer},
    {"no_ans_xfer", &Exchange::SetNoAnsXfer, &Exchange::GetNoAnsXfer, kHintNoAnsXfer},
};
// The three time-outs: box, field, setter and getter (tens of seconds).
struct TimeOut {
    DlgExFunction::Box box;
    DlgExFunction::Field field;
    Flag set;
    FlagGet get;
};
// ClickBox searches this table by box, while the constructor and Fill walk it in order. That order
// puts the Call, Conversation and Paging time-outs on grid rows 0, 1 and 2.
const TimeOut kTimeOuts[3] = {
    {DlgExFunction::kAlert, DlgExFunction::kAlertTime, &Exchange::SetAlertTime,
     &Exchange::GetAlertTime},
    {DlgExFunction::kCnv, DlgExFunction::kCnvTime, &Exchange::SetCnvTime, &Exchange::GetCnvTime},
    {DlgExFunction::kPag, DlgExFunction::kPagTime, &Exchange::SetPagTime, &Exchange::GetPagTime},
};

// The model value each option stands for.
const int kOptionValues[DlgExFunction::kChoices][2] = {{0, 1}, {1, 0}, {1, 0}};

}  // namespace

// Entry b of the box tables becomes boxes_[b] and entry f of the field names becomes edits_[f], so
// both tables must follow the Box and Field enum order. The object names let each control be found
// by name.
DlgExFunction::DlgExFunction(UnitKind kind, QWidget* parent) : UnitPage(kind, parent) {
    setObjectName(QStringLiteral("ex_function_page"));
    const QString box_titles[kBoxes] = {tr("Call forwarding"), tr("Time-based call forwarding"),
                                        tr("Group hunting"),   tr("Absence transfer"),
                                        tr("Call Time-out"),   tr("Conversation Time-out"),
                                        tr("Paging Time-out")};
    const char* box_names[kBoxes] = {"abs_xfer",  "time_xfer", "busy_xfer", "no_ans_xfer",
                                     "alert_box", "cnv_box",   "pag_box"};
    for (int b = 0; b < kBoxes; ++b) {
        // Boxes report only user clicks (clicked, not toggled), so the setChecked calls in Fill
        // never write back into the model.
        boxes_[b] = new QCheckBox(box_titles[b], this);
        boxes_[b]->setObjectName(QLatin1String(box_names[b]));
        connect(boxes_[b], &QCheckBox::clicked, this,
                [this, b](bool on) { ClickBox(static_cast<Box>(b), on); });
    }
    const char* field_names[kFields] = {"start_time", "end_time", "no_ans_time", "oneshot_time",
                                        "alert_time", "cnv_time", "pag_time"};
    for (int f = 0; f < kFields; ++f) {
        edits_[f] = new QLineEdit(this);
        edits_[f]->setObjectName(QLatin1String(field_names[f]));
        edits_[f]->setMaximumWidth(70);
    }

    auto* xfer = new QGroupBox(tr("Call forwarding"), this);
    auto* xfer_grid = new QGridLayout(xfer);
    xfer_grid->addWidget(boxes_[kAbsXfer], 0, 0, 1, 2);
    xfer_grid->addWidget(boxes_[kTimeXfer], 1, 0, 1, 2);
    xfer_grid->addWidget(new QLabel(tr("Start time:")), 2, 0);
    xfer_grid->addWidget(edits_[kStartTime], 2, 1);
    xfer_grid->addWidget(new QLabel(tr("End time:")), 3, 0);
    xfer_grid->addWidget(edits_[kEndTime], 3, 1);
    xfer_grid->addWidget(boxes_[kBusyXfer], 4, 0, 1, 2);
    xfer_grid->addWidget(boxes_[kNoAnsXfer], 5, 0, 1, 2);
    xfer_grid->addWidget(new QLabel(tr("Interval (sec):")), 6, 0);
    xfer_grid->addWidget(edits_[kNoAnsTime], 6, 1);
    xfer_grid->addWidget(new QLabel(tr("Oneshot make time:")), 7, 0);
    xfer_grid->addWidget(edits_[kOneshot], 7, 1);

    auto* times = new QGroupBox(tr("Time-out"), this);
    auto* times_grid = new QGridLayout(times);
    for (int t = 0; t < 3; ++t) {
        times_grid->addWidget(boxes_[kTimeOuts[t].box], t, 0);
        times_grid->addWidget(new QLabel(tr("Time Limit (sec):")), t, 1);
        times_grid->addWidget(edits_[kTimeOuts[t].field], t, 2);
    }

    const QString option_titles[kChoices][2] = {
        {tr("Zone Selection"), tr("Automatic Response")},
        {tr("Paging priority"), tr("Conversation priority")},
        {tr("Call activated"), tr("Response activated")}};
    const QString choice_titles[kChoices] = {tr("Paging response mode"), tr("Priority settings"),
                                             tr("Calling station indication")};
    auto* modes = new QHBoxLayout;
    for (int c = 0; c < kChoices; ++c) {
        auto* box = new QGroupBox(choice_titles[c], this);
        auto* box_layout = new QVBoxLayout(box);
        // Each choice gets its own exclusive button group. Button ids 0 and 1 are the option index
        // i that ChooseOption receives and maps through kOptionValues.
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 2; ++i) {
            options_[c][i] = new QRadioButton(option_titles[c][i], box);
            options_[c][i]->setObjectName(QStringLiteral("option_%1_%2").arg(c).arg(i));
            group->addButton(options_[c][i], i);
            box_layout->addWidget(options_[c][i]);
        }
        connect(group, &QButtonGroup::idClicked, this,
                [this, c](int i) { ChooseOption(static_cast<Choice>(c), i); });
        modes->addWidget(box);
    }

    bgm_box_ = new QGroupBox(tr("BGM input"), this);
    auto* bgm_grid = new QGridLayout(bgm_box_);
    bgm_grid->addWidget(new QLabel(tr("MI no."), bgm_box_), 0, 1);
    bgm_grid->addWidget(new QLabel(tr("Audio input no."), bgm_box_), 0, 2);
    // Channels are numbered 1 to 8 in labels, object names and the Choose calls, while the arrays
    // are indexed from 0, hence ch - 1 everywhere.
    for (int ch = 1; ch <= 8; ++ch) {
        auto* unit_list = new QComboBox(bgm_box_);
        unit_list->setObjectName(QStringLiteral("bgm_unit_%1").arg(ch));
        auto* input_list = new QComboBox(bgm_box_);
        input_list->setObjectName(QStringLiteral("bgm_input_%1").arg(ch));
        bgm_units_[ch - 1] = unit_list;
        bgm_inputs_[ch - 1] = input_list;
        bgm_grid->addWidget(new QLabel(tr("ch %1:").arg(ch), bgm_box_), ch, 0);
        bgm_grid->addWidget(unit_list, ch, 1);
        bgm_grid->addWidget(input_list, ch, 2);
        // Item data holds the slot number or the input number, with 0 on the blank first entry, so
        // the handlers receive numbers rather than rows. activated fires only when the user
        // chooses, not when Fill sets the index.
        connect(unit_list, &QComboBox::activated, this, [this, ch, unit_list](int index) {
            ChooseBgmUnit(ch, unit_list->itemData(index).toInt());
        });
        connect(input_list, &QComboBox::activated, this, [this, ch, input_list](int index) {
            ChooseBgmInput(ch, input_list->itemData(index).toInt());
        });
    }
    // A multi-interface unit has no BGM channels.
    bgm_box_->setVisible(kind == UnitKind::kExchange);

    auto* left = new QVBoxLayout;
    left->addWidget(xfer);
    left->addWidget(times);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(bgm_box_);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(modes);
    layout->addStretch(1);

    // Start and end times travel as text. Read shows the getter's string through FromModel, and
    // write sends the trimmed text through ToModel to the setter, using kHintXferTime for both
    // fields.
    auto bind_time = [this](Field field, int (Exchange::*set)(const std::string&),
                            std::string (Exchange::*get)() const) {
        FieldRule rule;
        rule.read = [this, get] {
            Exchange* unit = Display();
            return unit != nullptr ? FromModel((unit->*get)()) : QString();
        };
        rule.write = [this, set, get](const QString& text) {
            const std::string typed = ToModel(text.trimmed());
            return Apply([&](Exchange& unit) { return (unit.*set)(typed); },
                         [&](const Exchange& unit) { return (unit.*get)() == typed; },
                         kHintXferTime, true);
        };
        rule.refusal = tr("Enter time. (00:00 - 23:59)");
        // This pattern only limits typing to five characters of digits, colons and spaces. The
        // refusal text shows the expected 00:00 to 23:59 form.
        rule.allowed = QStringLiteral("[0-9: ]{0,5}");
        Bind(edits_[field], std::move(rule));
    };
    bind_time(kStartTime, &Exchange::SetAbsXferStartTime, &Exchange::GetAbsXferStartTime);
    bind_time(kEndTime, &Exchange::SetAbsXferEndTime, &Exchange::GetAbsXferEndTime);

    // scale is 1 for plain counts and 10 for time-outs, whose model value is in tens of seconds.
    // min and max are given in the units typed, e.g. 10 to 990 seconds for a time-out.
    auto bind_number = [this](Field field, int min, int max, Flag set, FlagGet get, int scale) {
        FieldRule rule;
        rule.read = [this, get, scale] {
            Exchange* unit = Display();
            // A time-out stored as 0 means no limit, so it shows an empty field instead of 0;
            // stored 3 shows 30. Plain counts (scale 1) still show 0.
            if (unit == nullptr || (scale > 1 && (unit->*get)() == 0)) {
                return QString();
            }
            return QString::number((unit->*get)() * scale);
        };
        rule.write = [this, set, get, scale](const QString& text) {
            // Time limits are kept in tens of seconds: 25 is stored as 2.
            const int value = text.trimmed().toInt() / scale;
            return Apply([&](Exchange& unit) { return (unit.*set)(value); },
                         [&](const Exchange& unit) { return (unit.*get)() == value; },
                         kHintFunction, true);
        };
        rule.min = min;
        rule.max = max;
        rule.allowed = QStringLiteral("[0-9]{0,3}");
        Bind(edits_[field], std::move(rule));
    };
    bind_number(kNoAnsTime, 1, 99, &Exchange::SetNoAnsTime, &Exchange::GetNoAnsTime, 1);
    bind_number(kOneshot, 0, 9, &Exchange::SetOneshotTime, &Exchange::GetOneshotTime, 1);
    // The three time-out fields share one rule: 10 to 990 seconds typed, stored as 1 to 99 tens.
    for (const TimeOut& t : kTimeOuts) {
        bind_number(t.field, 10, 990, t.set, t.get, 10);
    }
}

// Forwarding boxes write 1 or 0 straight into their flag. A time-out box has no flag of its own
// and sets its time value instead, which is why Fill treats a nonzero time as ticked.
void DlgExFunction::ClickBox(Box box, bool on) {
    // Relies on the forwarding boxes being the first four Box values.
    if (box <= kNoAnsXfer) {
        const FlagBox& flag = kFlagBoxes[box];
        const int value = on ? 1 : 0;
        Apply([&](Exchange& unit) { return (unit.*flag.set)(value); },
              [&](const Exchange& unit) { return (unit.*flag.get)() == value; }, flag.hint, true);
    } else {
        for (const TimeOut& t : kTimeOuts) {
            if (t.box != box) {
                continue;
            }
            // Ticked: the field's limit, 10 seconds when it holds none;
            // cleared: no time limit.
            int tens = 0;
            if (on) {
                const int typed = edits_[t.field]->text().trimmed().toInt();
                // Example: a field holding 45 stores 4 (40 s). An empty field gives 0 and a field
                // holding 5 gives 5; both are outside 10 to 990, so 1 (10 s) is stored.
                tens = typed >= 10 && typed <= 990 ? typed / 10 : 1;
            }
            Apply([&](Exchange& unit) { return (unit.*t.set)(tens); },
                  [&](const Exchange& unit) { return (unit.*t.get)() == tens; }, kHintFunction,
                  true);
        }
    }
    // Rebuilds at once so the enabling that Fill derives, such as the field of a just-ticked
    // time-out, follows the new state.
    RebuildNow();
}

// i is the radio button index, and kOptionValues turns it into the model value. For example,
// priority option 0 (Paging priority) writes 1 and option 1 writes 0.
void DlgExFunction::ChooseOption(Choice choice, int i) {
    const int value = kOptionValues[choice][i];
    switch (choice) {
        case kPagAnswer:
            Apply([&](Exchange& unit) { return unit.SetPagAnswerMode(value); },
                  [&](const Exchange& unit) {
                      // The checks compare normalised values. Paging answer and indication count
                      // only 1 as set, while priority counts any nonzero value, matching how Fill
                      // picks the option to tick.
                      return (unit.GetPagAnswerMode() == 1) == (value == 1);
                  },
                  kHintFunction, true);
            break;
        case kPriority:
            Apply([&](Exchange& unit) { return unit.SetPagPriorityMode(value); },
                  [&](const Exchange& unit) {
                      return (unit.GetPagPriorityMode() != 0) == (value != 0);
                  },
                  kHintFunction, true);
            break;
        case kIndication:
            // Not forwarded by the collective object: unit by unit.
            Apply([&](Exchange& unit) { return unit.SetCallingPartyIndicationMode(value); },
                  [&](const Exchange& unit) {
                      return (unit.GetCallingPartyIndicationMode() == 1) == (value == 1);
                  },
                  kHintFunction);
            break;
        // kChoices is the count, not a real choice; listing it lets the switch name every enum
        // value.
        case kChoices:
            break;
    }
    RebuildNow();
}

// Rebuilds one channel's input list. It starts with a blank entry whose data is 0, then adds the
// inputs of the multi-interface unit in slot that are in BGM mode. The given input is also added
// even when its mode is no longer BGM, so the current source stays visible.
void DlgExFunction::FillBgmInputs(int channel, int slot, int input) {
    QComboBox* list = bgm_inputs_[channel - 1];
    list->clear();
    list->addItem(QString(), 0);
    System* system = CurrentSystem();
    // Slot 0, no system, or a slot holding a unit that is not a multi-interface unit leaves only
    // the blank entry.
    Exchange* mi = system != nullptr && slot > 0 ? system->GetExchange(slot) : nullptr;
    if (mi != nullptr && mi->IsMultiInterfaceUnit()) {
        for (int n = 1; n <= mi->GetAudioInCount(); ++n) {
            AudioIn* in = mi->GetAudioIn(n);
            if (in != nullptr && (in->GetMode() == "BGM" || n == input)) {
                list->addItem(QString::number(n), n);
            }
        }
    }
    // findData gives -1 when input is not listed, and std::max turns that into the blank row.
    // Input 0 always selects row 0.
    list->setCurrentIndex(std::max(0, list->findData(input)));
}

// Picking a unit alone sets no source. The input list is refilled with nothing chosen, and
// listed_sources_ records {slot, 0}. A later Fill that still finds the old source then sees a
// difference and shows that source again.
void DlgExFunction::ChooseBgmUnit(int channel, int slot) {
    QComboBox* units = bgm_units_[channel - 1];
    units->setCurrentIndex(std::max(0, units->findData(slot)));
    FillBgmInputs(channel, slot, 0);
    listed_sources_[channel - 1] = {slot, 0};
    Exchange* unit = Unit();
    // Only the blank unit (slot 0) writes the model, and only while a source is set. The unit is
    // then marked changed and observers get kHintBgm.
    if (unit != nullptr && slot == 0 && unit->GetBgmSource(channel) != nullptr) {
        unit->SetBgmSource(channel, nullptr);
        unit->SetChanged();
        unit->NotifyObservers(kHintBgm);
    }
}

void DlgExFunction::ChooseBgmInput(int channel, int input) {
    Exchange* unit = Unit();  // sources are ports of given units: one unit only
    System* system = CurrentSystem();
    if (unit == nullptr || system == nullptr) {
        return;
    }
    const int slot = bgm_units_[channel - 1]->currentData().toInt();
    // The slot is read from the same channel's unit list, so the input is resolved against the
    // unit shown there. Slot 0 or input 0 gives a null source, which clears the channel.
    Exchange* mi = slot > 0 ? system->GetExchange(slot) : nullptr;
    AudioIn* source = mi != nullptr && input > 0 ? mi->GetAudioIn(input) : nullptr;
    // Observers are told only when SetBgmSource reports a change.
    if (unit->SetBgmSource(channel, source)) {
        unit->SetChanged();
        unit->NotifyObservers(kHintBgm);
    }
}

// force goes to ReloadFields for the bound text fields. Check boxes, options and BGM lists are set
// here directly from unit, which may be null.
void DlgExFunction::Fill(Exchange* unit, bool force) {
    ReloadFields(force);
    for (int b = kAbsXfer; b <= kNoAnsXfer; ++b) {
        boxes_[b]->setChecked(unit != nullptr && (unit->*kFlagBoxes[b].get)() != 0);
    }
    for (const TimeOut& t : kTimeOuts) {
        // A time-out box is ticked exactly when its stored time is nonzero, and its field is
        // editable only then.
        const bool on = unit != nullptr && (unit->*t.get)() != 0;
        boxes_[t.box]->setChecked(on);
        edits_[t.field]->setEnabled(on);
    }
    // Time-based forwarding is offered only while absence transfer is ticked, its start and end
    // only when both are ticked, and the interval only with no-answer transfer.
    const bool abs = boxes_[kAbsXfer]->isChecked();
    boxes_[kTimeXfer]->setEnabled(abs);
    const bool timed = abs && boxes_[kTimeXfer]->isChecked();
    edits_[kStartTime]->setEnabled(timed);
    edits_[kEndTime]->setEnabled(timed);
    edits_[kNoAnsTime]->setEnabled(boxes_[kNoAnsXfer]->isChecked());
    // With no unit the radio buttons keep whatever state they last had.
    if (unit != nullptr) {
        options_[kPagAnswer][unit->GetPagAnswerMode() == 1 ? 1 : 0]->setChecked(true);
        options_[kPriority][unit->GetPagPriorityMode() != 0 ? 0 : 1]->setChecked(true);
        options_[kIndication][unit->GetCallingPartyIndicationMode() == 1 ? 0 : 1]->setChecked(true);
    }

    // BGM sources name ports of given units: one unit only.
    bgm_box_->setEnabled(!IsAll());
    System* system = CurrentSystem();
    // BGM lists are filled only for the exchange kind with both a unit and a system. Otherwise mis
    // stays empty and every channel shows just the blank entry.
    const bool bgm = unit != nullptr && system != nullptr && Kind() == UnitKind::kExchange;
    // The lists are refilled only when what they offer changed: the
    // multi-interface units, and per channel the source and the BGM inputs.
    std::vector<int> mis;
    std::vector<int> bgm_inputs;
    if (bgm) {
        for (Exchange* other : system->GetUnits()) {
            if (other->IsMultiInterfaceUnit()) {
                mis.push_back(other->GetExId());
                for (int n = 1; n <= other->GetAudioInCount(); ++n) {
                    AudioIn* in = other->GetAudioIn(n);
                    // One flag per audio input, in unit order. For example, two multi-interface
                    // units of four inputs each give eight entries, and moving any input into or
                    // out of BGM mode changes the vector.
                    bgm_inputs.push_back(in != nullptr && in->GetMode() == "BGM" ? 1 : 0);
                }
            }
        }
    }
    // Comparing with the previous lists spares clearing and refilling all sixteen combo boxes on
    // every Fill.
    const bool units_changed = mis != listed_mis_ || bgm_inputs != listed_bgm_inputs_;
    listed_mis_ = mis;
    listed_bgm_inputs_ = bgm_inputs;
    for (int ch = 1; ch <= 8; ++ch) {
        QComboBox* units = bgm_units_[ch - 1];
        // An empty list is refilled too. This covers the first Fill, when an empty mis already
        // equals the empty listed_mis_.
        if (units_changed || units->count() == 0) {
            units->clear();
            units->addItem(QString(), 0);
            for (int slot : mis) {
                units->addItem(QString::number(slot), slot);
            }
        }
        int slot = 0;
        int input = 0;
        if (bgm) {
            if (AudioIn* source = unit->GetBgmSource(ch)) {
                // The source gives its unit slot and input number, the same values the two lists
                // carry as item data.
                slot = source->GetExNo();
                input = source->GetId();
            }
        }
        // A slot missing from the list falls back to the blank row.
        units->setCurrentIndex(std::max(0, units->findData(slot)));
        const std::pair<int, int> shown{slot, input};
        // The input list is redrawn when the units changed, when this channel's source differs
        // from the one last listed, or when the list is still empty.
        if (units_changed || listed_sources_[ch - 1] != shown ||
            bgm_inputs_[ch - 1]->count() == 0) {
            FillBgmInputs(ch, slot, input);
            listed_sources_[ch - 1] = shown;
        }
    }
}

}  // namespace vr6200::pages
