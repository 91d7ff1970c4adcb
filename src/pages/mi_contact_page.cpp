/*
 * Edits a multi-interface unit's contact inputs and outputs in two grids, and the system's
 * access-number digit count in one text field. Fill sizes the grids from the unit's port counts
 * and rewrites only the cells that differ. Input edits run in two steps: OnInBeforeEdit refuses a
 * cell or builds the drop-down list it needs, and OnInAfterEdit writes the chosen value. Mode and
 * zone go to every edited unit through Apply, while interlock and audio-input picks go only to the
 * unit returned by Unit(). Output access numbers are checked and stored in OnOutValidateEdit, and
 * OnOutAfterEdit shows the stored value back.
 */
#include "pages/mi_contact_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/grid_widget.h"
#include "model/exchange.h"
#include "model/paging.h"
#include "model/ports.h"
#include "model/system.h"
#include "settings/unit_network.h"

namespace vr6200::pages {
namespace {

// Pairs each combo code of ModeList with its model word, so the codes must match the "#n;" keys
// there.
struct ModeEntry {
    int code;
    const char* word;
};
const ModeEntry kModes[] = {{5, "LEVEL"},       {6, "EDGE"},        {7, "AUX_INPUT_PAG"},
                            {8, "BUSY_INPUT1"}, {9, "BUSY_INPUT2"}, {0, "NONE"}};

// Maps a chosen combo code back to its word. Code "0" and any unknown code both give "NONE"; for
// example, "7" gives "AUX_INPUT_PAG".
QString WordOf(const QString& code) {
    for (const ModeEntry& m : kModes) {
        if (QString::number(m.code) == code) {
            return QLatin1String(m.word);
        }
    }
    return QStringLiteral("NONE");
}

bool IsWord(const QString& mode, const char* word) {
    return mode.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The combo list uses the form "#code;text|" for each entry. The texts are translated while the
// codes stay fixed, and the constructor cuts each mode's display text out of this list.
QString DlgMiContact::ModeList() {
    return tr(
        "#5;Input interlock level|#6;Input interlock edge|#7;Aux input paging|"
        "#8;Paging busy 1|#9;Paging busy 2|#0;Unused");
}

DlgMiContact::DlgMiContact(QWidget* parent) : UnitPage(UnitKind::kMultiInterface, parent) {
    setObjectName(QStringLiteral("mi_contact_page"));
    auto* in_box = new QGroupBox(tr("Contact Input"), this);
    auto* out_box = new QGroupBox(tr("Contact Output"), this);
    inputs_ = new app::GridWidget(in_box);
    inputs_->setObjectName(QStringLiteral("contact_inputs"));
    inputs_->SetCols(kInCols);
    inputs_->SetRows(kInHeaderRows);
    inputs_->SetFixedRows(kInHeaderRows);
    inputs_->SetFixedCols(1);
    // There are two header rows: the first groups the interlock pair and the audio-input pair, and
    // the second names each column.
    const QString head0[kInCols] = {
        tr("Contact No."), tr("Mode"),        tr("Interlock contact"), tr("Interlock contact"),
        tr("Paging zone"), tr("Audio input"), tr("Audio input")};
    const QString head1[kInCols] = {tr("Contact No."), tr("Mode"),        tr("Equipment No."),
                                    tr("Contact No."), tr("Paging zone"), tr("Equipment No."),
                                    tr("Audio No.")};
    // Widths in twips, shown at 15 twips a pixel.
    const int widths[kInCols] = {720, 1620, 1230, 1050, 600, 1230, 885};
    for (int col = 0; col < kInCols; ++col) {
        inputs_->SetText(0, col, head0[col]);
        inputs_->SetText(1, col, head1[col]);
        // For example, 1620 twips give 1620 / 15 = 108 pixels, plus 16, so 124.
        inputs_->SetColWidth(col, widths[col] / 15 + 16);
    }
    inputs_->SetColComboList(kColMode, ModeList());
    for (const ModeEntry& m : kModes) {
        const QString list = ModeList();
        // For key "#6;", the text after the key up to the next '|' ("Input interlock edge" or its
        // translation) is stored under "EDGE" for FillInputRow.
        const QString key = QStringLiteral("#%1;").arg(m.code);
        mode_texts_.insert(
            QLatin1String(m.word),
            list.mid(list.indexOf(key) + key.size()).section(QLatin1Char('|'), 0, 0));
    }
    // Code 0 shows as ALL, followed by zones 1 to 160, whose code and text are the same number.
    QString zones = QStringLiteral("#0;") + tr("ALL") + QLatin1Char('|');
    for (int zone = 1; zone <= 160; ++zone) {
        zones += QStringLiteral("#%1;%1|").arg(zone);
    }
    inputs_->SetColComboList(kColZone, zones);
    connect(inputs_, &app::GridWidget::BeforeEdit, this, &DlgMiContact::OnInBeforeEdit);
    connect(inputs_, &app::GridWidget::AfterEdit, this, &DlgMiContact::OnInAfterEdit);

    outputs_ = new app::GridWidget(out_box);
    outputs_->setObjectName(QStringLiteral("contact_outputs"));
    outputs_->SetCols(2);
    outputs_->SetRows(1);
    outputs_->SetFixedRows(1);
    outputs_->SetFixedCols(1);
    outputs_->SetText(0, 0, tr("Contact No."));
    outputs_->SetText(0, 1, tr("Access No."));
    outputs_->SetColWidth(0, 64);
    outputs_->SetColWidth(1, 80);
    connect(outputs_, &app::GridWidget::BeforeEdit, this, &DlgMiContact::OnOutBeforeEdit);
    // Only the output grid has a validate step; input values are written after the edit.
    connect(outputs_, &app::GridWidget::ValidateEdit, this, &DlgMiContact::OnOutValidateEdit);
    connect(outputs_, &app::GridWidget::AfterEdit, this, &DlgMiContact::OnOutAfterEdit);

    digits_ = new QLineEdit(out_box);
    digits_->setObjectName(QStringLiteral("ctrl_no_digits"));
    digits_->setMaximumWidth(50);
    FieldRule rule;
    // The digit count belongs to the system, not to a unit. A write marks the system changed and
    // notifies it with no hint.
    rule.read = [this] {
        System* system = CurrentSystem();
        return system != nullptr ? QString::number(system->GetCtrlNoDigits()) : QString();
    };
    rule.write = [this](const QString& text) {
        System* system = CurrentSystem();
        if (system == nullptr || !system->SetCtrlNoDigits(text.trimmed().toInt())) {
            return false;
        }
        system->SetChanged();
        system->NotifyObservers(nullptr);
        return true;
    };
    // 2 to 4 digits; OnOutValidateEdit takes this count when checking each access number.
    rule.min = 2;
    rule.max = 4;
    rule.allowed = QStringLiteral("[0-9]{0,1}");
    Bind(digits_, std::move(rule));

    auto* in_layout = new QVBoxLayout(in_box);
    in_layout->addWidget(inputs_);
    auto* out_layout = new QVBoxLayout(out_box);
    auto* digits_row = new QHBoxLayout;
    digits_row->addWidget(new QLabel(tr("Access No. digit:"), out_box));
    digits_row->addWidget(digits_);
    digits_row->addStretch(1);
    out_layout->addLayout(digits_row);
    out_layout->addWidget(outputs_);
    auto* layout = new QHBoxLayout(this);
    // Inputs get three times the width share of outputs.
    layout->addWidget(in_box, 3);
    layout->addWidget(out_box, 1);
}

// Clears the interlock, zone and audio-input columns, then dashes those the mode does not use. The
// interlock pair is dashed for modes other than LEVEL or EDGE, and the zone and audio-input pair
// for modes other than AUX_INPUT_PAG.
void DlgMiContact::MarkUnused(int row, const QString& mode) {
    for (int col = kColIlUnit; col <= kColInNo; ++col) {
        inputs_->SetText(row, col, QString());
    }
    const bool interlock = IsWord(mode, "LEVEL") || IsWord(mode, "EDGE");
    const bool paging = IsWord(mode, "AUX_INPUT_PAG");
    if (!interlock) {
        inputs_->SetText(row, kColIlUnit, QStringLiteral("-"));
        inputs_->SetText(row, kColIlNo, QStringLiteral("-"));
    }
    if (!paging) {
        inputs_->SetText(row, kColZone, QStringLiteral("-"));
        inputs_->SetText(row, kColInUnit, QStringLiteral("-"));
        inputs_->SetText(row, kColInNo, QStringLiteral("-"));
    }
}

void DlgMiContact::FillInputRow(int row, Exchange& unit) {
    // Maps the grid row to a contact number: the first row after the headers is contact 1.
    ContactIn* in = unit.GetContactIn(row - kInHeaderRows + 1);
    if (in == nullptr) {
        return;
    }
    // Every cell written once: the texts of the row first.
    static const QString dash = QStringLiteral("-");
    const QString mode = FromModel(in->GetMode());
    const bool interlock = IsWord(mode, "LEVEL") || IsWord(mode, "EDGE");
    const bool paging = IsWord(mode, "AUX_INPUT_PAG");
    QString texts[kInCols];
    texts[kColNo] = QString::number(row - kInHeaderRows + 1);
    // The mode text is looked up by the upper-case word, and an unknown word leaves the cell
    // empty.
    texts[kColMode] = mode_texts_.value(mode.toUpper());
    for (int col = kColIlUnit; col <= kColInNo; ++col) {
        // The columns up to kColIlNo follow the interlock flag, and the rest follow the paging
        // flag.
        const bool used = col <= kColIlNo ? interlock : paging;
        texts[col] = used ? QString() : dash;
    }
    if (interlock) {
        if (ContactOut* out = in->GetBridgeOutput()) {
            texts[kColIlUnit] = QString::number(out->GetExNo());
            texts[kColIlNo] = QString::number(out->GetId());
        }
    } else if (paging) {
        if (Paging* zone = in->GetPagingZone()) {
            // Zone number 0 shows as ALL, matching the zone combo list.
            texts[kColZone] =
                zone->GetNumber() == 0 ? tr("ALL") : QString::number(zone->GetNumber());
        }
        AudioIn* signal = in->GetInputSignal();
        // With no input signal chosen, the audio-unit column shows this unit's own id, the same
        // value OnInAfterEdit puts there when the mode turns to aux paging.
        texts[kColInUnit] = QString::number(signal != nullptr ? signal->GetExNo() : unit.GetExId());
        if (signal != nullptr) {
            texts[kColInNo] = QString::number(signal->GetId());
        }
    }
    // Only the cells that differ: an unchanged cell is not repainted.
    for (int col = 0; col < kInCols; ++col) {
        if (inputs_->Text(row, col) != texts[col]) {
            inputs_->SetText(row, col, texts[col]);
        }
    }
}

void DlgMiContact::Fill(Exchange* unit, bool force) {
    ReloadFields(force);
    // With no unit, both grids shrink to their header rows.
    const int ins = unit != nullptr ? unit->GetContactInCount() : 0;
    const int outs = unit != nullptr ? unit->GetContactOutCount() : 0;
    inputs_->SetRows(kInHeaderRows + ins);
    outputs_->SetRows(1 + outs);
    for (int n = 1; n <= ins; ++n) {
        FillInputRow(kInHeaderRows + n - 1, *unit);
    }
    for (int n = 1; n <= outs; ++n) {
        // Output grid row n is contact n, because the grid has one header row.
        ContactOut* out = unit->GetContactOut(n);
        const QString texts[2] = {
            QString::number(n), out != nullptr ? FromModel(out->GetOperationNumber()) : QString()};
        for (int col = 0; col < 2; ++col) {
            if (outputs_->Text(n, col) != texts[col]) {
                outputs_->SetText(n, col, texts[col]);
            }
        }
    }
}

void DlgMiContact::OnInBeforeEdit(int row, int col, bool* cancel) {
    System* system = CurrentSystem();
    const QString text = inputs_->Text(row, col);
    // Header rows, the contact number column, the audio-unit column and dashed cells are never
    // edited.
    if (system == nullptr || row < kInHeaderRows || col == kColNo || col == kColInUnit ||
        text == QLatin1String("-")) {
        *cancel = true;
        return;
    }
    // Interlock outputs and input signals are ports of given units: one
    // unit only.
    if (IsAll() && (col == kColIlUnit || col == kColIlNo || col == kColInNo)) {
        *cancel = true;
        return;
    }
    QString list;
    if (col == kColIlUnit) {
        // The interlock unit list offers every multi-interface unit's id.
        for (Exchange* unit : system->GetUnits()) {
            if (unit->IsMultiInterfaceUnit()) {
                list += QStringLiteral("%1|").arg(unit->GetExId());
            }
        }
    } else if (col == kColIlNo || col == kColInNo) {
        // Built now, from the unit the row names.
        const QString named = inputs_->Text(row, col == kColIlNo ? kColIlUnit : kColInUnit);
        bool ok = false;
        // An empty or non-numeric unit cell, or a number naming no unit, cancels the edit.
        Exchange* unit = system->GetExchange(named.toInt(&ok));
        if (!ok || unit == nullptr) {
            *cancel = true;
            return;
        }
        const int count = col == kColIlNo ? unit->GetContactOutCount() : unit->GetAudioInCount();
        for (int n = 1; n <= count; ++n) {
            list += QStringLiteral("%1|").arg(n);
        }
    } else {
        return;  // the mode and zone lists are fixed
    }
    // A unit with no contact outputs or no audio inputs gives an empty list, which cancels the
    // edit.
    if (list.isEmpty()) {
        *cancel = true;
        return;
    }
    inputs_->SetColComboList(col, list);
}

void DlgMiContact::OnInAfterEdit(int row, int col) {
    System* system = CurrentSystem();
    const int n = row - kInHeaderRows + 1;
    if (system == nullptr || n < 1) {
        return;
    }
    Hint hint = kHintContactIn;
    if (col == kColMode) {
        // ComboCode gives the chosen code, which WordOf turns into the model word.
        const QString word = WordOf(inputs_->ComboCode(row, kColMode));
        Apply(
            [&](Exchange& unit) {
                ContactIn* in = unit.GetContactIn(n);
                return in != nullptr && in->SetMode(ToModel(word)) ? (unit.SetChanged(), 1) : 0;
            },
            {}, hint);
        // The dashes follow the new word at once, whether or not the units took it.
        MarkUnused(row, word);
        if (IsWord(word, "AUX_INPUT_PAG") && Display() != nullptr) {
            // The audio input is one of the row's own unit.
            inputs_->SetText(row, kColInUnit, QString::number(Display()->GetExId()));
        }
        return;
    }
    if (col == kColIlUnit) {
        // A new interlock unit clears the output number, so an old number is not paired with the
        // new unit; nothing is written until a number is picked.
        inputs_->SetText(row, kColIlNo, QString());
        return;
    }
    if (col == kColZone) {
        // The chosen code is looked up as a zone, and the same pointer is set on every edited
        // unit.
        const int number = inputs_->ComboCode(row, kColZone).toInt();
        Paging* zone = system->GetPagingZone(number);
        Apply(
            [&](Exchange& unit) {
                ContactIn* in = unit.GetContactIn(n);
                return in != nullptr && in->SetPagingZone(zone) ? (unit.SetChanged(), 1) : 0;
            },
            {}, hint);
        return;
    }
    Exchange* unit = Unit();
    ContactIn* in = unit != nullptr ? unit->GetContactIn(n) : nullptr;
    if (in == nullptr) {
        return;
    }
    // The output or input number is resolved against the unit named in the same row, and the unit
    // is marked changed only when the port's setter accepts it.
    if (col == kColIlNo) {
        Exchange* other = system->GetExchange(inputs_->Text(row, kColIlUnit).toInt());
        const int id = inputs_->Text(row, kColIlNo).toInt();
        if (other != nullptr && in->SetBridgeOutput(other->GetContactOut(id))) {
            unit->SetChanged();
        }
    } else if (col == kColInNo) {
        Exchange* other = system->GetExchange(inputs_->Text(row, kColInUnit).toInt());
        const int id = inputs_->Text(row, kColInNo).toInt();
        if (other != nullptr && in->SetInputSignal(other->GetAudioIn(id))) {
            unit->SetChanged();
        }
    }
    // Notifies even when nothing was accepted, so the row is redrawn from the model.
    unit->NotifyObservers(hint);
}

void DlgMiContact::OnOutBeforeEdit(int row, int col, bool* cancel) {
    // Access numbers are each output's own: one unit only.
    if (row < 1 || col != 1 || Unit() == nullptr) {
        *cancel = true;
    }
}

// Text equal to the current cell, ignoring case, passes without a write. Otherwise
// SetAccessNumber's result decides: a wrong digit count or a value outside 1 to 1024 cancels the
// edit with a warning.
void DlgMiContact::OnOutValidateEdit(int row, int col, const QString& typed, bool* cancel) {
    Exchange* unit = Unit();
    System* system = CurrentSystem();
    ContactOut* out = unit != nullptr ? unit->GetContactOut(row) : nullptr;
    if (out == nullptr || system == nullptr || col != 1) {
        *cancel = true;
        return;
    }
    const QString text = typed.trimmed();
    if (text.compare(outputs_->Text(row, col), Qt::CaseInsensitive) == 0) {
        return;
    }
    const int digits = system->GetCtrlNoDigits();
    QString refusal;
    switch (settings::SetAccessNumber(*out, digits, ToModel(text))) {
        case settings::AccessNumberCheck::kDigits:
            refusal = tr("Enter %1 digits number.").arg(digits);
            break;
        case settings::AccessNumberCheck::kRange:
            refusal = RangeMessage(1, 1024);
            break;
        case settings::AccessNumberCheck::kAccepted:
            break;
    }
    if (!refusal.isEmpty()) {
        *cancel = true;
        // The warning is posted through Deferred rather than shown from inside the edit callback.
        Deferred().PostWarning(refusal);
        return;
    }
    unit->SetChanged();
}

void DlgMiContact::OnOutAfterEdit(int row, int col) {
    Exchange* unit = Unit();
    ContactOut* out = unit != nullptr ? unit->GetContactOut(row) : nullptr;
    if (out == nullptr || col != 1) {
        return;
    }
    // Rewrites the cell from the model, so the grid shows the stored spelling rather than what was
    // typed.
    outputs_->SetText(row, col, FromModel(out->GetOperationNumber()));
    unit->NotifyObservers(kHintContactOut);
}

}  // namespace vr6200::pages
