/*
 * Edits how a unit exchanges correction data: a sync mode (AUTO, SOURCE, DESTINATION), up to kRows
 * destination address/port rows, a receiving source address and an optional multicast address. The
 * mode buttons go through ChooseMode, and the source and multicast fields through Bind with a
 * FieldRule; all of these go through Apply and then a refresh. The destination rows bypass the
 * bindings: EditRow changes the current unit's destination set directly, and `rows_` remembers
 * what each row stands for. Fill reconciles `rows_` with the model, and Enable then decides which
 * controls the current mode and selection allow.
 */
#include "pages/ex_sampling_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <set>

#include "model/exchange.h"

namespace vr6200::pages {
namespace {

// Indexed by button id. Id 1 ("Transmission") is SOURCE and id 2 ("Reception") is DESTINATION, so
// this order must match `titles` and the button ids.
const char* const kModeWords[3] = {"AUTO", "SOURCE", "DESTINATION"};

bool Unused(const QString& address) {
    return address.isEmpty() || address == QLatin1String("0.0.0.0");
}

std::pair<QString, QString> SplitDest(const std::string& dest) {
    const QString text = FromModel(dest);
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) {
        return {text, QString()};
    }
    return {text.left(colon), text.mid(colon + 1)};
}

// A row stands for a destination only with a used address and a non-empty port. A half-filled row
// never reaches the model.
bool Complete(const std::pair<QString, QString>& row) {
    return !Unused(row.first) && !row.second.isEmpty();
}

}  // namespace

DlgExSampling::DlgExSampling(UnitKind kind, QWidget* parent) : UnitPage(kind, parent) {
    setObjectName(QStringLiteral("ex_sampling_page"));
    // Each button's id is its index, so idClicked hands ChooseMode the index into kModeWords.
    auto* mode_group = new QButtonGroup(this);
    const QString titles[3] = {
        tr("Auto"), tr("Transmission (Transmission of correction data to other network)"),
        tr("Reception (Reception of correction data from other network)")};
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QRadioButton(titles[i], this);
        modes_[i]->setObjectName(QStringLiteral("syn_mode_%1").arg(i));
        mode_group->addButton(modes_[i], i);
    }
    connect(mode_group, &QButtonGroup::idClicked, this, &DlgExSampling::ChooseMode);

    auto* dest_box = new QGroupBox(
        tr("Transmission destination IP address (Multicast address can be set.)"), this);
    auto* dest_grid = new QGridLayout(dest_box);
    // Two column halves of four columns each: row number, address, port and a gap column. Grid row
    // 0 holds the headers.
    for (int half = 0; half < 2; ++half) {
        dest_grid->addWidget(new QLabel(tr("IP address"), dest_box), 0, 4 * half + 1);
        dest_grid->addWidget(new QLabel(tr("Port No."), dest_box), 0, 4 * half + 2);
    }
    for (int row = 0; row < kRows; ++row) {
        auto* address = new QLineEdit(dest_box);
        address->setObjectName(QStringLiteral("syn_dest_address_%1").arg(row + 1));
        // Only characters are filtered here; whether the text is an address is judged in EditRow.
        address->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9. ]{0,15}")), address));
        auto* port = new QLineEdit(dest_box);
        port->setObjectName(QStringLiteral("syn_dest_port_%1").arg(row + 1));
        port->setMaximumWidth(70);
        port->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,5}")), port));
        dest_addresses_[row] = address;
        dest_ports_[row] = port;
        // Rows 0 to 7 fill the left half and rows 8 to 15 the right half. Row 11, for example,
        // lands in grid row 4, columns 4 to 6.
        const int half = row / 8;
        const int r = row % 8 + 1;
        dest_grid->addWidget(new QLabel(QStringLiteral("%1.").arg(row + 1), dest_box), r, 4 * half);
        dest_grid->addWidget(address, r, 4 * half + 1);
        dest_grid->addWidget(port, r, 4 * half + 2);
        // editingFinished also fires for unchanged text, so only a modified address or port
        // re-applies its row.
        for (QLineEdit* edit : {address, port}) {
            connect(edit, &QLineEdit::editingFinished, this, [this, row, edit] {
                if (edit->isModified()) {
                    EditRow(row);
                }
            });
        }
    }
    dest_grid->setColumnMinimumWidth(3, 20);

    auto* recv_box = new QGroupBox(this);
    auto* recv_grid = new QGridLayout(recv_box);
    source_ = new QLineEdit(recv_box);
    source_->setObjectName(QStringLiteral("syn_source"));
    multi_box_ = new QCheckBox(tr("Receives via Multicast"), recv_box);
    multi_box_->setObjectName(QStringLiteral("syn_multi_box"));
    multi_ = new QLineEdit(recv_box);
    multi_->setObjectName(QStringLiteral("syn_multi"));
    recv_grid->addWidget(new QLabel(tr("Receiving source IP address:"), recv_box), 0, 0);
    recv_grid->addWidget(source_, 0, 1);
    recv_grid->addWidget(multi_box_, 1, 0);
    recv_grid->addWidget(new QLabel(tr("Multicast address:"), recv_box), 2, 0);
    recv_grid->addWidget(multi_, 2, 1);
    recv_grid->setColumnStretch(2, 1);

    // Each mode's controls sit under its button: the destination box under Transmission, the
    // receive box under Reception.
    layout->addWidget(modes_[0]);
    layout->addWidget(modes_[1]);
    layout->addWidget(dest_box);
    layout->addWidget(modes_[2]);
    layout->addWidget(recv_box);
    layout->addStretch(1);

    // Shared by the source and multicast fields. An unset address (a default Ipv4Address) reads as
    // an empty field. Text that does not parse is refused before any unit is touched, and Apply's
    // check compares each unit's value with the parsed address.
    auto bind_address = [this](QLineEdit* edit, int (Exchange::*set)(const std::string&),
                               net::Ipv4Address (Exchange::*get)() const, Hint hint) {
        FieldRule rule;
        rule.read = [this, get] {
            Exchange* unit = Display();
            if (unit == nullptr || (unit->*get)() == net::Ipv4Address{}) {
                return QString();
            }
            return Dotted((unit->*get)());
        };
        rule.write = [this, set, get, hint](const QString& text) {
            const std::string typed = ToModel(text.trimmed());
            const auto parsed = net::ParseIpv4(typed);
            if (!parsed) {
                return false;
            }
            // Not forwarded by the collective object: unit by unit.
            return Apply([&](Exchange& unit) { return (unit.*set)(typed); },
                         [&](const Exchange& unit) { return (unit.*get)() == *parsed; }, hint);
        };
        rule.refusal = tr("Invalid IP address.");
        rule.allowed = QStringLiteral("[0-9. ]{0,15}");
        Bind(edit, std::move(rule));
    };
    bind_address(source_, &Exchange::SetSynSource, &Exchange::GetSynSource, kHintSynSource);
    bind_address(multi_, &Exchange::SetSynMulti, &Exchange::GetSynMulti, kHintSynMulti);
    // Unticking clears the multicast address on the units. Ticking writes nothing: the box stays
    // ticked through Fill until an address is entered. The refresh re-enables the field before it
    // takes the focus.
    connect(multi_box_, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            Apply([](Exchange& unit) { return unit.SetSynMulti("0.0.0.0"); },
                  [](const Exchange& unit) { return unit.GetSynMulti() == net::Ipv4Address{}; },
                  kHintSynMulti);
        }
        RebuildNow();
        if (on) {
            multi_->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Ids outside 0 to 2 are ignored. The check compares case-insensitively, as Fill and Enable read
// the mode. The refresh lets Enable switch the controls for the new mode.
void DlgExSampling::ChooseMode(int i) {
    if (i < 0 || i >= 3) {
        return;
    }
    const std::string word = kModeWords[i];
    Apply([&](Exchange& unit) { return unit.SetSynMode(word); },
          [&](const Exchange& unit) {
              return FromModel(unit.GetSynMode())
                         .compare(QLatin1String(word.c_str()), Qt::CaseInsensitive) == 0;
          },
          kHintSynMode);
    RebuildNow();
}

bool DlgExSampling::EditRow(int row) {
    // Guards against a re-entrant call while a row is being applied. The nested call reports
    // success and does nothing.
    if (editing_row_) {
        return true;
    }
    Exchange* unit = Unit();  // destinations are each unit's own
    if (unit == nullptr) {
        return false;
    }
    editing_row_ = true;
    const QString address = dest_addresses_[row]->text().trimmed();
    const QString port_text = dest_ports_[row]->text().trimmed();
    const std::pair<QString, QString> old = rows_[row];
    std::pair<QString, QString> now{Unused(address) ? QString() : address, port_text};
    QString refusal;
    QLineEdit* culprit = dest_addresses_[row];
    bool port_ok = true;
    // Empty port text fails toInt, but the range check below only applies to non-empty text.
    const int port = port_text.toInt(&port_ok);
    // The address is judged first, then the port. Port "70000" gets the range message and the port
    // field as culprit; "abc.1" gets the address message.
    if (!now.first.isEmpty() && !net::ParseIpv4(ToModel(now.first))) {
        refusal = tr("Invalid IP address.");
    } else if (!port_text.isEmpty() && (!port_ok || port < 1 || port > 65535)) {
        refusal = RangeMessage(1, 65535);
        culprit = dest_ports_[row];
    } else if (Complete(now)) {
        // The port is normalized, so "080" becomes "80", matching the form the comparisons and the
        // model use.
        now.second = QString::number(port);
        const QString old_dest = old.first + QLatin1Char(':') + old.second;
        const QString new_dest = now.first + QLatin1Char(':') + now.second;
        // An unchanged complete row makes no model call.
        if (!Complete(old) || old_dest != new_dest) {
            // The new destination is checked (and added) before the old one
            // goes: a refused row leaves the set as it was.
            if (!unit->AddSynDest(ToModel(now.first), port)) {
                refusal = tr("Invalid IP address.");
            } else if (Complete(old)) {
                unit->RemoveSynDest(ToModel(old.first), old.second.toInt());
            }
        }
    } else if (Complete(old)) {
        unit->RemoveSynDest(ToModel(old.first), old.second.toInt());
        unit->SetChanged();
    }
    // On refusal `rows_` keeps the previous state, and both fields are rewritten to it. setText
    // also clears their modified flag.
    if (refusal.isEmpty()) {
        rows_[row] = now;
    }
    dest_addresses_[row]->setText(rows_[row].first);
    dest_ports_[row]->setText(rows_[row].second);
    editing_row_ = false;
    if (!refusal.isEmpty()) {
        QPointer<QLineEdit> edit(culprit);
        // The warning follows the current event. QPointer skips the focus change if the field is
        // gone by then.
        Deferred().PostWarning(refusal, [edit] {
            if (edit && edit->isEnabled()) {
                edit->setFocus(Qt::OtherFocusReason);
                edit->selectAll();
            }
        });
        return false;
    }
    // Observers hear of the destination change only after an accepted edit.
    unit->NotifyObservers(kHintSynDest);
    return true;
}

void DlgExSampling::Enable(Exchange* unit) {
    // With no unit the mode is empty, so every control is disabled.
    const QString mode = unit != nullptr ? FromModel(unit->GetSynMode()) : QString();
    const bool source = mode.compare(QLatin1String("SOURCE"), Qt::CaseInsensitive) == 0;
    const bool dest = mode.compare(QLatin1String("DESTINATION"), Qt::CaseInsensitive) == 0;
    for (int row = 0; row < kRows; ++row) {
        // One destination set copied to every unit would name the units'
        // own addresses: offered for one unit only.
        dest_addresses_[row]->setEnabled(source && !IsAll());
        dest_ports_[row]->setEnabled(source && !IsAll());
    }
    source_->setEnabled(dest);
    multi_box_->setEnabled(dest);
    multi_->setEnabled(dest && multi_box_->isChecked());
}

void DlgExSampling::Fill(Exchange* unit, bool force) {
    // The bound source and multicast fields reload first; unfinished text survives unless `force`.
    ReloadFields(force);
    const QString mode = unit != nullptr ? FromModel(unit->GetSynMode()) : QString();
    for (int i = 0; i < 3; ++i) {
        // A mode word that matches none of the three leaves every button unticked.
        modes_[i]->setChecked(mode.compare(QLatin1String(kModeWords[i]), Qt::CaseInsensitive) == 0);
    }
    // A ticked box waits for its address; a new unit starts from the model.
    multi_box_->setChecked(unit != nullptr && (unit->GetSynMulti() != net::Ipv4Address{} ||
                                               (multi_box_->isChecked() && !force)));
    // The rows keep a half-filled row as long as the destinations they
    // stand for are the unit's.
    std::set<QString> shown;
    // Only complete rows are compared, and as sets. If they match the model's list, `rows_` stays
    // as it is, keeping half-filled rows and their positions.
    for (const auto& row : rows_) {
        if (Complete(row)) {
            shown.insert(row.first + QLatin1Char(':') + row.second);
        }
    }
    std::set<QString> model;
    if (unit != nullptr) {
        for (const std::string& dest : unit->GetSynDestList()) {
            model.insert(FromModel(dest));
        }
    }
    // Otherwise the rows are rebuilt in the model's list order. Destinations beyond kRows are not
    // shown.
    if (force || shown != model) {
        rows_ = {};
        int row = 0;
        if (unit != nullptr) {
            for (const std::string& dest : unit->GetSynDestList()) {
                if (row >= kRows) {
                    break;
                }
                rows_[row++] = SplitDest(dest);
            }
        }
    }
    for (int row = 0; row < kRows; ++row) {
        // A field the user is still editing keeps its text unless `force`.
        if (force || !dest_addresses_[row]->isModified()) {
            ShowText(dest_addresses_[row], rows_[row].first);
        }
        if (force || !dest_ports_[row]->isModified()) {
            ShowText(dest_ports_[row], rows_[row].second);
        }
    }
    // Runs last because it reads the multicast box just set above.
    Enable(unit);
}

}  // namespace vr6200::pages
