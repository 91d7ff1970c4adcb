/*
 * Builds the multi-interface unit's audio page. Each of channels 1 and 2 gets four text fields,
 * bound through FieldRule read and write closures, and four radio groups whose clicks go to
 * Choose. Writes go through Apply with a per-unit setter that returns 1 for each unit it changed,
 * plus a check that tells whether a unit already holds the value. Fill reloads the bound fields
 * and checks the radio button whose word matches the model's text; Words maps an option index to
 * its model word in both directions. WatchMore adds the unit's four ports to the observed objects.
 */
#include "pages/mi_audio_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/exchange.h"
#include "model/paging.h"
#include "model/ports.h"
#include "model/system.h"

namespace vr6200::pages {
namespace {

// Index i of each table is the model word for radio button id i of the matching choice group, so
// the order must follow the titles in the constructor. For example, clicking "BGM" (id 3) of an
// input mode group sends "BGM".
const char* const kInModes[] = {"TIE_LINE", "PBX", "AUX_INPUT_PAG", "BGM", "NONE"};
const char* const kLineAttrs[] = {"PB", "DP10", "DP20"};
const char* const kLineStarts[] = {"WINK_START", "SECOND_DIAL_TONE", "TIMING_START"};
const char* const kOutModes[] = {"TIE_LINE", "PBX", "PA_PAG", "NONE"};

// Returns the option index whose word equals `word` ignoring case, or -1 when none does; with -1,
// Fill leaves every button of that group unchecked. For example, "pbx" under kInMode gives 1.
int IndexOf(const DlgMiAudio::Choice choice, const std::string& word) {
    int count = 0;
    const char* const* words = DlgMiAudio::Words(choice, &count);
    for (int i = 0; i < count; ++i) {
        if (QString::fromLatin1(words[i]).compare(FromModel(word), Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// Hands out a choice's table and its length through `count`. Any other value falls to the output
// mode table. The counts 5, 3, 3 and 4 must stay equal to the table sizes.
const char* const* DlgMiAudio::Words(Choice choice, int* count) {
    switch (choice) {
        case kInMode:
            *count = 5;
            return kInModes;
        case kLineAttr:
            *count = 3;
            return kLineAttrs;
        case kLineStart:
            *count = 3;
            return kLineStarts;
        case kOutMode:
        default:
            *count = 4;
            return kOutModes;
    }
}

DlgMiAudio::DlgMiAudio(QWidget* parent) : UnitPage(UnitKind::kMultiInterface, parent) {
    setObjectName(QStringLiteral("mi_audio_page"));
    // Button titles per choice, in the same order as the word tables; button id i indexes both.
    const QStringList titles[kChoices] = {
        {tr("Tie line"), tr("PBX I/F"), tr("Aux input paging"), tr("BGM"), tr("Unused")},
        {tr("PB"), tr("DP10"), tr("DP20")},
        {tr("Wink start"), tr("Second dial tone"), tr("Timing start")},
        {tr("Tie line"), tr("PBX I/F"), tr("PA paging"), tr("Unused")}};
    const QString group_titles[kChoices] = {tr("Input mode"), tr("Line attr"), tr("Line start"),
                                            tr("Output mode")};
    auto* layout = new QHBoxLayout(this);
    // Each channel gets its own group box, and edits_ and groups_ are indexed by ch - 1.
    for (int ch = 1; ch <= 2; ++ch) {
        auto* block = new QGroupBox(tr("Ch %1").arg(ch), this);
        auto* block_layout = new QVBoxLayout(block);
        auto* fields = new QGridLayout;
        const QString labels[kFields] = {tr("Input sensitivity:"), tr("Access no.:"),
                                         tr("Paging no.:"), tr("Output level:")};
        const char* names[kFields] = {"sensitivity", "access", "paging", "level"};
        for (int f = 0; f < kFields; ++f) {
            auto* edit = new QLineEdit(block);
            // For example "sensitivity_1" or "paging_2".
            edit->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(names[f])).arg(ch));
            edit->setMaximumWidth(70);
            edits_[ch - 1][f] = edit;
            fields->addWidget(new QLabel(labels[f], block), f, 0);
            fields->addWidget(edit, f, 1);
        }
        for (int c = 0; c < kChoices; ++c) {
            auto* box = new QGroupBox(group_titles[c], block);
            auto* box_layout = new QHBoxLayout(box);
            auto* group = new QButtonGroup(this);
            for (int i = 0; i < titles[c].size(); ++i) {
                auto* button = new QRadioButton(titles[c][i], box);
                // The name is "choice_<ch>_<choice>_<index>"; for example, "choice_2_0_3" is BGM
                // in Ch 2's input mode.
                button->setObjectName(QStringLiteral("choice_%1_%2_%3").arg(ch).arg(c).arg(i));
                group->addButton(button, i);
                box_layout->addWidget(button);
            }
            groups_[ch - 1][c] = group;
            // idClicked follows clicks, not setChecked, so Fill checking a button does not write
            // back through Choose.
            connect(group, &QButtonGroup::idClicked, this,
                    [this, ch, c](int i) { Choose(ch, static_cast<Choice>(c), i); });
            block_layout->addWidget(box);
        }
        block_layout->addLayout(fields);
        block_layout->addStretch(1);
        layout->addWidget(block);

        // Each field reaches input or output `ch` of every unit the page
        // edits (ports are not forwarded by the collective object).
        FieldRule sens;
        // Shows the model's zero-based input level plus one, so a model 0 reads "1". The field is
        // empty when there is no unit or no input `ch`.
        sens.read = [this, ch] {
            Exchange* unit = Display();
            AudioIn* in = unit != nullptr ? unit->GetAudioIn(ch) : nullptr;
            return in != nullptr ? QString::number(in->GetInputLevel() + 1) : QString();
        };
        sens.write = [this, ch](const QString& text) {
            // Converts typed text back to zero-based, so "4" becomes 3.
            const int level = text.trimmed().toInt() - 1;
            return Apply(
                [&](Exchange& unit) {
                    AudioIn* in = unit.GetAudioIn(ch);
                    // The comma expression makes each unit that took the level count 1, after it
                    // is marked changed; a refusal counts 0.
                    return in != nullptr && in->SetInputLevel(level) ? (in->SetChanged(), 1) : 0;
                },
                [&](const Exchange& unit) {
                    return unit.GetAudioIn(ch) != nullptr &&
                           unit.GetAudioIn(ch)->GetInputLevel() == level;
                },
                kHintAudioIn);
        };
        // The shown range 1 to 4 is model 0 to 3, and one digit is allowed.
        sens.min = 1;
        sens.max = 4;
        sens.allowed = QStringLiteral("[0-9]{0,1}");
        Bind(edits_[ch - 1][kSensitivity], std::move(sens));

        FieldRule level;
        level.read = [this, ch] {
            Exchange* unit = Display();
            AudioOut* out = unit != nullptr ? unit->GetAudioOut(ch) : nullptr;
            // Same plus-one display as the input level, for output `ch`.
            return out != nullptr ? QString::number(out->GetOutputLevel() + 1) : QString();
        };
        level.write = [this, ch](const QString& text) {
            const int value = text.trimmed().toInt() - 1;
            return Apply(
                [&](Exchange& unit) {
                    AudioOut* out = unit.GetAudioOut(ch);
                    return out != nullptr && out->SetOutputLevel(value) ? (out->SetChanged(), 1)
                                                                        : 0;
                },
                [&](const Exchange& unit) {
                    return unit.GetAudioOut(ch) != nullptr &&
                           unit.GetAudioOut(ch)->GetOutputLevel() == value;
                },
                kHintAudioOut);
        };
        level.min = 1;
        level.max = 4;
        level.allowed = QStringLiteral("[0-9]{0,1}");
        Bind(edits_[ch - 1][kLevel], std::move(level));

        // The port's own access-code rule: "NONE", empty, or 1 or 2 digits.
        FieldRule access;
        access.read = [this, ch] {
            Exchange* unit = Display();
            AudioIn* in = unit != nullptr ? unit->GetAudioIn(ch) : nullptr;
            return in != nullptr ? FromModel(in->GetAccess()) : QString();
        };
        access.write = [this, ch](const QString& text) {
            // The check compares case-insensitively, so "none" typed over "NONE" counts as already
            // held.
            const std::string typed = ToModel(text.trimmed());
            return Apply(
                [&](Exchange& unit) {
                    AudioIn* in = unit.GetAudioIn(ch);
                    return in != nullptr && in->SetAccess(typed) ? (in->SetChanged(), 1) : 0;
                },
                [&](const Exchange& unit) {
                    return unit.GetAudioIn(ch) != nullptr &&
                           FromModel(unit.GetAudioIn(ch)->GetAccess())
                                   .compare(FromModel(typed), Qt::CaseInsensitive) == 0;
                },
                kHintAudioIn);
        };
        access.refusal = tr("Enter up to 2 digits number, or NONE.");
        Bind(edits_[ch - 1][kAccess], std::move(access));

        // A paging zone number, 0 (none) to the highest zone.
        FieldRule paging;
        paging.read = [this, ch] {
            Exchange* unit = Display();
            AudioIn* in = unit != nullptr ? unit->GetAudioIn(ch) : nullptr;
            if (in == nullptr) {
                return QString();
            }
            // An input with no zone shows 0.
            return QString::number(in->GetPagingZone() != nullptr ? in->GetPagingZone()->GetNumber()
                                                                  : 0);
        };
        paging.write = [this, ch](const QString& text) {
            System* system = CurrentSystem();
            // The zone is looked up once before Apply, and the same pointer goes to every unit. A
            // 0 with no zone found sets a null zone. Any other number with no zone is refused
            // before any unit is touched.
            const int number = text.trimmed().toInt();
            Paging* zone = system != nullptr ? system->GetPagingZone(number) : nullptr;
            if (system == nullptr || (zone == nullptr && number != 0)) {
                return false;
            }
            return Apply(
                [&](Exchange& unit) {
                    AudioIn* in = unit.GetAudioIn(ch);
                    return in != nullptr && in->SetPagingZone(zone) ? (in->SetChanged(), 1) : 0;
                },
                [&](const Exchange& unit) {
                    return unit.GetAudioIn(ch) != nullptr &&
                           unit.GetAudioIn(ch)->GetPagingZone() == zone;
                },
                kHintAudioIn);
        };
        paging.min = 0;
        // Up to three digits, 0 to 160.
        paging.max = 160;
        paging.allowed = QStringLiteral("[0-9]{0,3}");
        Bind(edits_[ch - 1][kPaging], std::move(paging));
    }
}

// An index outside the choice's table is ignored. Otherwise the word goes to port `ch` of each
// edited unit, and then the page is rebuilt.
void DlgMiAudio::Choose(int ch, Choice choice, int i) {
    int count = 0;
    const char* const* words = Words(choice, &count);
    if (i < 0 || i >= count) {
        return;
    }
    const std::string word = words[i];
    Apply(
        [&](Exchange& unit) {
            // Only the output mode is set on the output port; the other three choices set the
            // input port.
            if (choice == kOutMode) {
                AudioOut* out = unit.GetAudioOut(ch);
                return out != nullptr && out->SetMode(word) ? (out->SetChanged(), 1) : 0;
            }
            AudioIn* in = unit.GetAudioIn(ch);
            if (in == nullptr) {
                return 0;
            }
            // For input choices, SetChanged and the mode notification run even when the setter
            // refused. The setter's own result is returned as the unit's count.
            const int done = choice == kInMode     ? in->SetMode(word)
                             : choice == kLineAttr ? in->SetLineAttr(word)
                                                   : in->SetLineStart(word);
            in->SetChanged();
            in->NotifyObservers(kHintAudioInMode);
            return done;
        },
        {}, choice == kOutMode ? kHintAudioOutMode : kHintAudioInMode);
    RebuildNow();
}

// Adds both inputs and both outputs of the unit to the observed list, so notifications sent on a
// port, such as kHintAudioInMode from Choose, reach the page.
void DlgMiAudio::WatchMore(Exchange& unit, std::vector<Observable*>& more) {
    for (int ch = 1; ch <= 2; ++ch) {
        more.push_back(unit.GetAudioIn(ch));
        more.push_back(unit.GetAudioOut(ch));
    }
}

// Reloads the bound text fields, then sets the radio groups of both channels from the shown unit.
// With no unit, every group comes out unchecked.
void DlgMiAudio::Fill(Exchange* unit, bool force) {
    ReloadFields(force);
    for (int ch = 1; ch <= 2; ++ch) {
        AudioIn* in = unit != nullptr ? unit->GetAudioIn(ch) : nullptr;
        AudioOut* out = unit != nullptr ? unit->GetAudioOut(ch) : nullptr;
        const int picked[kChoices] = {in != nullptr ? IndexOf(kInMode, in->GetMode()) : -1,
                                      in != nullptr ? IndexOf(kLineAttr, in->GetLineAttr()) : -1,
                                      in != nullptr ? IndexOf(kLineStart, in->GetLineStart()) : -1,
                                      out != nullptr ? IndexOf(kOutMode, out->GetMode()) : -1};
        for (int c = 0; c < kChoices; ++c) {
            QButtonGroup* group = groups_[ch - 1][c];
            // Exclusivity is turned off while setting because an exclusive group cannot be left
            // with no button checked. When the picked index is -1, every button is cleared before
            // exclusivity is restored.
            group->setExclusive(false);
            for (QAbstractButton* button : group->buttons()) {
                button->setChecked(group->id(button) == picked[c]);
            }
            group->setExclusive(true);
        }
    }
}

}  // namespace vr6200::pages
