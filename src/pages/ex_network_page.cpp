/*
 * Builds the network page of a unit and writes it back into the Exchange model. The page holds LAN
 * and WAN address and port fields, a NAPT switch, and the broadcast transmission spec with its bit
 * rate list. Text fields are bound through FieldRule read and write lambdas given to Bind, with
 * BindPort and BindWanPort sharing the port rules. The buttons and the list write through Apply or
 * straight to the targets, then refresh the page. Fill sets enabling from the NAPT state and from
 * whether all units are shown. It also shows the derived port range ends and the bit rate choices
 * of the spec matching the unit.
 */
#include "pages/ex_network_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/exchange.h"
#include "settings/unit_network.h"

namespace vr6200::pages {
namespace {

// QT_TRANSLATE_NOOP files these under the DlgExNetwork context, so tr() inside the class finds
// their translations at run time. Entry i matches BroadcastSpecs()[i] and radio button i.
const char* const kSpecTitles[3] = {
    QT_TRANSLATE_NOOP("vr6200::pages::DlgExNetwork", "High quality sound transmission mode"),
    QT_TRANSLATE_NOOP("vr6200::pages::DlgExNetwork", "Standard mode"),
    QT_TRANSLATE_NOOP("vr6200::pages::DlgExNetwork", "Band width saving transmission mode")};
const char* const kSpecTexts[3] = {
    QT_TRANSLATE_NOOP("vr6200::pages::DlgExNetwork",
                      "Audio signals can be transmitted in high quality sound and low delay. "
                      "Normally use this transmission mode. (recommended)"),
    QT_TRANSLATE_NOOP("vr6200::pages::DlgExNetwork",
                      "Though tone quality is inferior in comparison with high quality sound "
                      "transmission mode, audio signals can be transmitted in low delay and narrow "
                      "bandwidth than that of high quality mode."),
    QT_TRANSLATE_NOOP("vr6200::pages::DlgExNetwork",
                      "Though audio signal can be transmitted in very narrow bandwidth, tone "
                      "quality is inferior and delay time takes time. ")};

// Line edit with an object name and a width cap of 110 unless another width is given.
QLineEdit* NewEdit(QWidget* parent, const char* name, int width = 110) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumWidth(width);
    return edit;
}

// Read-only, unfocusable edit for a value the page derives rather than one the user types; ShowTos
// and Fill set and clear it.
QLineEdit* NewTo(QWidget* parent, const char* name) {
    QLineEdit* edit = NewEdit(parent, name, 60);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

}  // namespace

// Spec i matches radio button i. FillBitRates recognises a spec by fs and len, so no two entries
// may share both, and step is the bit rate unit for that spec's list.
const std::array<BroadcastSpec, 3>& BroadcastSpecs() {
    static const std::array<BroadcastSpec, 3> specs = {
        BroadcastSpec{16, 64, 130.0}, BroadcastSpec{8, 32, 98.0}, BroadcastSpec{8, 128, 49.5}};
    return specs;
}

QStringList BitRateChoices(const BroadcastSpec& spec) {
    QStringList choices;
    for (int k = 1; k <= 23; ++k) {
        // Offers the first 23 multiples of step, and whole values drop the decimal. With step
        // 49.5, k = 1 gives 49.5 and k = 2 gives 99. The text must match the model's range string,
        // since FillBitRates selects by findText and the list stores the text itself.
        const double rate = k * spec.step;
        choices.append(rate == std::floor(rate) ? QString::number(static_cast<int>(rate))
                                                : QString::number(rate, 'f', 1));
    }
    return choices;
}

DlgExNetwork::DlgExNetwork(UnitKind kind, QWidget* parent) : UnitPage(kind, parent) {
    setObjectName(QStringLiteral("ex_network_page"));
    auto* lan = new QGroupBox(tr("LAN"), this);
    auto* lan_grid = new QGridLayout(lan);
    auto* wan = new QGroupBox(tr("WAN"), this);
    auto* wan_grid = new QGridLayout(wan);
    const char* names[kFields] = {"ip_address",   "subnet_mask",  "gateway",     "web_port",
                                  "tcp_port",     "udp_port",     "network_id",  "wan_ip_address",
                                  "wan_web_port", "wan_tcp_port", "wan_udp_port"};
    for (int f = 0; f < kFields; ++f) {
        // Fields before kNetworkId are LAN fields and go in the LAN box; the rest go in the WAN
        // box. names[f] must follow the Field order.
        edits_[f] = NewEdit(f < kNetworkId ? lan : wan, names[f]);
    }
    tos_[kTcpTo] = NewTo(lan, "tcp_port_to");
    tos_[kUdpTo] = NewTo(lan, "udp_port_to");
    tos_[kPagingTo] = NewTo(lan, "paging_port_to");
    tos_[kWanTcpTo] = NewTo(wan, "wan_tcp_port_to");
    tos_[kWanUdpTo] = NewTo(wan, "wan_udp_port_to");
    // The paging port is only shown, taken from the multicast port, so it is made read-only like
    // the range ends and widened to match the editable fields.
    paging_port_ = NewTo(lan, "paging_port");
    paging_port_->setMaximumWidth(110);

    // Lays out one row: label and field, plus a "to" label and the range end when one is given.
    auto row = [](QGridLayout* grid, int r, const QString& label, QWidget* edit, QWidget* to) {
        grid->addWidget(new QLabel(label), r, 0);
        grid->addWidget(edit, r, 1);
        if (to != nullptr) {
            grid->addWidget(new QLabel(tr("to")), r, 2);
            grid->addWidget(to, r, 3);
        }
    };
    row(lan_grid, 0, tr("IP address:"), edits_[kIpAddress], nullptr);
    row(lan_grid, 1, tr("Subnet mask:"), edits_[kSubnetMask], nullptr);
    row(lan_grid, 2, tr("Default gateway:"), edits_[kGateway], nullptr);
    row(lan_grid, 3, tr("Web server:"), edits_[kWebPort], nullptr);
    row(lan_grid, 4, tr("TCP port:"), edits_[kTcpPort], tos_[kTcpTo]);
    row(lan_grid, 5, tr("UDP port:"), edits_[kUdpPort], tos_[kUdpTo]);
    row(lan_grid, 6, tr("Paging port (UDP):"), paging_port_, tos_[kPagingTo]);
    lan_grid->setColumnStretch(4, 1);

    napt_ = new QCheckBox(tr("NAPT compatible"), wan);
    napt_->setObjectName(QStringLiteral("napt"));
    wan_grid->addWidget(napt_, 0, 0, 1, 2);
    row(wan_grid, 1, tr("Network ID:"), edits_[kNetworkId], nullptr);
    row(wan_grid, 2, tr("WAN IP address:"), edits_[kWanIpAddress], nullptr);
    row(wan_grid, 3, tr("Web server:"), edits_[kWanWebPort], nullptr);
    row(wan_grid, 4, tr("TCP port:"), edits_[kWanTcpPort], tos_[kWanTcpTo]);
    row(wan_grid, 5, tr("UDP port:"), edits_[kWanUdpPort], tos_[kWanUdpTo]);
    wan_grid->setColumnStretch(4, 1);
    wan_grid->setRowStretch(6, 1);

    auto* spec_box = new QGroupBox(tr("Broadcast spec"), this);
    auto* spec_layout = new QGridLayout(spec_box);
    // Button ids 0 to 2 are the spec index ChooseSpec receives. idClicked fires on user clicks
    // only, so the setChecked calls in FillBitRates write nothing.
    auto* spec_group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        spec_buttons_[i] = new QRadioButton(tr(kSpecTitles[i]), spec_box);
        spec_buttons_[i]->setObjectName(QStringLiteral("spec_%1").arg(i));
        spec_group->addButton(spec_buttons_[i], i);
        auto* text = new QLabel(tr(kSpecTexts[i]), spec_box);
        text->setWordWrap(true);
        // Each spec takes two grid rows, button then explanation. That puts the specs on rows 0 to
        // 5 and the bit rate row on row 6.
        spec_layout->addWidget(spec_buttons_[i], 2 * i, 0);
        spec_layout->addWidget(text, 2 * i + 1, 0);
    }
    bit_rate_ = new QComboBox(spec_box);
    bit_rate_->setObjectName(QStringLiteral("bit_rate"));
    auto* rate_row = new QHBoxLayout;
    rate_row->addWidget(new QLabel(tr("Available bit rate:"), spec_box));
    rate_row->addWidget(bit_rate_);
    rate_row->addWidget(new QLabel(tr("kbps"), spec_box));
    rate_row->addStretch(1);
    spec_layout->addLayout(rate_row, 6, 0);
    connect(spec_group, &QButtonGroup::idClicked, this, &DlgExNetwork::ChooseSpec);
    connect(bit_rate_, &QComboBox::activated, this, [this](int index) {
        const QString text = bit_rate_->itemText(index);
        if (text.isEmpty()) {
            return;
        }
        // The chosen text itself is stored as the range, e.g. 99 for the second step of the
        // narrow-band spec.
        const std::string range = ToModel(text);
        Apply([&](Exchange& unit) { return unit.SetRange(range); },
              [&](const Exchange& unit) { return unit.GetRange() == range; }, kHintRange, true);
    });

    auto* top = new QHBoxLayout;
    top->addWidget(lan, 1);
    top->addWidget(wan, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(spec_box);
    layout->addStretch(1);

    // The addresses are the unit's own: offered for one unit only.
    {
        FieldRule rule;
        rule.read = [this] {
            Exchange* unit = Display();
            return unit != nullptr ? Dotted(unit->GetIpAddress()) : QString();
        };
        // This write goes only through Unit() and settings::SetLanAddress rather than Apply, so it
        // acts on one unit; Fill also disables the field while all units are shown.
        rule.write = [this](const QString& text) {
            // The WAN address follows while NAPT is off.
            Exchange* unit = Unit();
            return unit != nullptr && settings::SetLanAddress(*unit, ToModel(text.trimmed()));
        };
        rule.refusal = tr("Invalid IP address.");
        rule.allowed = QStringLiteral("[0-9. ]{0,15}");
        Bind(edits_[kIpAddress], std::move(rule));
    }
    auto bind_address = [this](Field field, int (Exchange::*set)(const std::string&),
                               net::Ipv4Address (Exchange::*get)() const, Hint hint,
                               const QString& refusal, const QString& allowed) {
        FieldRule rule;
        rule.read = [this, get] {
            Exchange* unit = Display();
            return unit != nullptr ? Dotted((unit->*get)()) : QString();
        };
        rule.write = [this, set, get, hint](const QString& text) {
            const std::string typed = ToModel(text.trimmed());
            // Text that does not parse is refused before any setter runs. The check then compares
            // the getter with the parsed address, so it compares addresses rather than strings.
            const auto parsed = net::ParseIpv4(typed);
            if (!parsed) {
                return false;
            }
            return Apply([&](Exchange& unit) { return (unit.*set)(typed); },
                         [&](const Exchange& unit) { return (unit.*get)() == *parsed; }, hint,
                         true);
        };
        rule.refusal = refusal;
        rule.allowed = allowed;
        Bind(edits_[field], std::move(rule));
    };
    bind_address(kSubnetMask, &Exchange::SetSubnetMask, &Exchange::GetSubnetMask, kHintSubnetMask,
                 tr("Invalid subnet mask."), QStringLiteral("[0-9. ]{0,15}"));
    // Only digits and points: anything else is refused before the model.
    bind_address(kGateway, &Exchange::SetGateway, &Exchange::GetGateway, kHintGateway,
                 tr("Invalid default gateway."), QStringLiteral("[0-9.]{0,15}"));

    // The maxima keep each derived range end within 65535. TCP ends at port + 3 and UDP at port +
    // 19, so 65532 + 3 and 65516 + 19 both give 65535.
    BindPort(kWebPort, kWanWebPort, 65535, RangeMessage(1, 65535), &Exchange::SetWebPort,
             &Exchange::GetWebPort, &Exchange::SetWanWebPort, kHintWebPort, kHintWanWebPort);
    BindPort(kTcpPort, kWanTcpPort, 65532, RangeMessage(1, 65532), &Exchange::SetTcpPort,
             &Exchange::GetTcpPort, &Exchange::SetWanTcpPort, kHintTcpPort, kHintWanTcpPort);
    BindPort(kUdpPort, kWanUdpPort, 65516,
             tr("Enter even number. (%1-%2; except %3-%4)").arg(1).arg(65516).arg(14981).arg(15000),
             &Exchange::SetUdpPort, &Exchange::GetUdpPort, &Exchange::SetWanUdpPort, kHintUdpPort,
             kHintWanUdpPort);

    {
        FieldRule rule;
        rule.read = [this] {
            Exchange* unit = Display();
            return unit != nullptr ? QString::number(unit->GetNetworkId()) : QString();
        };
        rule.write = [this](const QString& text) {
            const int id = text.trimmed().toInt();
            return Apply([&](Exchange& unit) { return unit.SetNetworkId(id); },
                         [&](const Exchange& unit) { return unit.GetNetworkId() == id; },
                         kHintNetworkId, true);
        };
        // Network ID accepts 1 to 80, typed as at most two digits.
        rule.min = 1;
        rule.max = 80;
        rule.allowed = QStringLiteral("[0-9]{0,2}");
        Bind(edits_[kNetworkId], std::move(rule));
    }
    {
        FieldRule rule;
        rule.read = [this] {
            Exchange* unit = Display();
            return unit != nullptr ? Dotted(unit->GetWanIpAddress()) : QString();
        };
        rule.write = [this](const QString& text) {
            Exchange* unit = Unit();
            // Writes only the one unit from Unit(); on success observers get kHintWanIpAddress.
            if (unit == nullptr || !unit->SetWanIpAddress(ToModel(text.trimmed()))) {
                return false;
            }
            unit->NotifyObservers(kHintWanIpAddress);
            return true;
        };
        rule.refusal = tr("Invalid IP address.");
        rule.allowed = QStringLiteral("[0-9. ]{0,15}");
        Bind(edits_[kWanIpAddress], std::move(rule));
    }
    BindWanPort(kWanWebPort, 65535, &Exchange::SetWanWebPort, &Exchange::GetWanWebPort,
                kHintWanWebPort);
    BindWanPort(kWanTcpPort, 65532, &Exchange::SetWanTcpPort, &Exchange::GetWanTcpPort,
                kHintWanTcpPort);
    BindWanPort(kWanUdpPort, 65516, &Exchange::SetWanUdpPort, &Exchange::GetWanUdpPort,
                kHintWanUdpPort);

    // Every target gets the new NAPT state and is marked changed before a single NotifyTargets.
    // RebuildNow then re-runs Fill so the WAN fields follow the box.
    connect(napt_, &QCheckBox::clicked, this, [this](bool on) {
        for (Exchange* unit : Targets()) {
            unit->SetNapt(on ? 1 : 0);
            unit->SetChanged();
        }
        NotifyTargets(kHintNapt);
        RebuildNow();
    });
}

// Binds a LAN port field whose write also copies the port to the WAN setter of each target that
// has NAPT off, sending wan_hint for that copy.
void DlgExNetwork::BindPort(Field field, Field /*wan*/, int max, const QString& refusal,
                            int (Exchange::*set)(int), int (Exchange::*get)() const,
                            int (Exchange::*wan_set)(int), Hint hint, Hint wan_hint) {
    FieldRule rule;
    rule.read = [this, get] {
        Exchange* unit = Display();
        return unit != nullptr ? QString::number((unit->*get)()) : QString();
    };
    rule.write = [this, set, get, wan_set, hint, wan_hint](const QString& text) {
        const int port = text.trimmed().toInt();
        // NAPT off: the WAN value follows; decided before the LAN value
        // changes (which may switch NAPT on by itself).
        std::vector<Exchange*> copies;
        for (Exchange* unit : Targets()) {
            if (!unit->IsNapt()) {
                copies.push_back(unit);
            }
        }
        if (!Apply([&](Exchange& unit) { return (unit.*set)(port); },
                   [&](const Exchange& unit) { return (unit.*get)() == port; }, hint, true)) {
            return false;
        }
        // A unit is copied only when its LAN port now equals port, so a unit whose setter refused
        // the value keeps its WAN port. For example, with NAPT off and 20000 accepted, the WAN TCP
        // port also becomes 20000.
        for (Exchange* unit : copies) {
            if ((unit->*get)() == port && (unit->*wan_set)(port)) {
                unit->NotifyObservers(wan_hint);
            }
        }
        return true;
    };
    rule.refusal = refusal;
    rule.min = 1;
    rule.max = max;
    rule.allowed = QStringLiteral("[0-9]{0,5}");
    Bind(edits_[field], std::move(rule));
}

// WAN ports are written on their own, with no copy back to LAN, and use RangeMessage for the 1 to
// max range.
void DlgExNetwork::BindWanPort(Field field, int max, int (Exchange::*set)(int),
                               int (Exchange::*get)() const, Hint hint) {
    FieldRule rule;
    rule.read = [this, get] {
        Exchange* unit = Display();
        return unit != nullptr ? QString::number((unit->*get)()) : QString();
    };
    rule.write = [this, set, get, hint](const QString& text) {
        const int port = text.trimmed().toInt();
        return Apply([&](Exchange& unit) { return (unit.*set)(port); },
                     [&](const Exchange& unit) { return (unit.*get)() == port; }, hint, true);
    };
    rule.refusal = RangeMessage(1, max);
    rule.min = 1;
    rule.max = max;
    rule.allowed = QStringLiteral("[0-9]{0,5}");
    Bind(edits_[field], std::move(rule));
}

// The range ends are derived, not stored. TCP spans port to port + 3, UDP spans port to port + 19,
// and paging spans the multicast port to + 3; a UDP port of 5000 shows 5019.
void DlgExNetwork::ShowTos(const Exchange& unit) {
    ShowText(tos_[kTcpTo], QString::number(unit.GetTcpPort() + 3));
    ShowText(tos_[kUdpTo], QString::number(unit.GetUdpPort() + 19));
    ShowText(paging_port_, QString::number(unit.GetMulticastPort()));
    ShowText(tos_[kPagingTo], QString::number(unit.GetMulticastPort() + 3));
    ShowText(tos_[kWanTcpTo], QString::number(unit.GetWanTcpPort() + 3));
    ShowText(tos_[kWanUdpTo], QString::number(unit.GetWanUdpPort() + 19));
}

// Ticks the spec whose fs and len match the unit, or no spec when none matches (chosen stays -1).
void DlgExNetwork::FillBitRates(const Exchange& unit) {
    int chosen = -1;
    for (int i = 0; i < 3; ++i) {
        const BroadcastSpec& spec = BroadcastSpecs()[i];
        if (spec.fs == unit.GetFs() && spec.len == unit.GetLen()) {
            chosen = i;
        }
    }
    for (int i = 0; i < 3; ++i) {
        spec_buttons_[i]->setChecked(i == chosen);
    }
    // The list is refilled only when the broadcast spec changes.
    if (chosen != listed_spec_) {
        // With no matching spec (chosen -1) the list is left empty until a matching spec appears.
        bit_rate_->clear();
        if (chosen >= 0) {
            bit_rate_->addItems(BitRateChoices(BroadcastSpecs()[chosen]));
        }
        listed_spec_ = chosen;
    }
    // findText returns -1 for a range not among the choices, which leaves the list with no current
    // item.
    bit_rate_->setCurrentIndex(bit_rate_->findText(FromModel(unit.GetRange())));
}

// Ids outside the three specs are ignored before BroadcastSpecs is indexed.
void DlgExNetwork::ChooseSpec(int i) {
    if (i < 0 || i >= 3) {
        return;
    }
    const BroadcastSpec& spec = BroadcastSpecs()[i];
    Apply(
        [&](Exchange& unit) { return unit.SetStreamSpec(spec.fs, spec.len); },
        [&](const Exchange& unit) { return unit.GetFs() == spec.fs && unit.GetLen() == spec.len; },
        kHintStreamSpec, true);
    // Refills the list at once, since a new spec changes the step and so every offered rate.
    if (Exchange* unit = Display()) {
        FillBitRates(*unit);
    }
}

// force goes to ReloadFields for the bound text fields; the NAPT box, enabling, range ends and bit
// rates are set here.
void DlgExNetwork::Fill(Exchange* unit, bool force) {
    ReloadFields(force);
    const bool napt = unit != nullptr && unit->IsNapt();
    napt_->setChecked(napt);
    // NAPT off: the WAN values follow the LAN ones.
    // Addresses are each unit's own. Each state is set once: a field
    // switched off and on again is restyled and repainted for nothing.
    for (Field field : {kNetworkId, kWanIpAddress, kWanWebPort, kWanTcpPort, kWanUdpPort}) {
        // The network ID and WAN fields are editable only with NAPT on, and the WAN address only
        // while a single unit is shown.
        edits_[field]->setEnabled(napt && !(field == kWanIpAddress && IsAll()));
    }
    edits_[kIpAddress]->setEnabled(!IsAll());
    // Without a unit the derived fields and bit rates are emptied. listed_spec_ is reset so that
    // the next unit's spec refills the list.
    if (unit == nullptr) {
        for (QLineEdit* to : tos_) {
            to->clear();
        }
        paging_port_->clear();
        bit_rate_->clear();
        listed_spec_ = -1;
        return;
    }
    ShowTos(*unit);
    FillBitRates(*unit);
}

}  // namespace vr6200::pages
