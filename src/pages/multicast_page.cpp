/*
 * Builds the multicast registration page: a line edit bound through a FieldBinding to the shown
 * system's multicast address, and a CommMatrix over a grid for the receive-multicast flags.
 * Shown() gives no system while the page is detached, so Rebuild then builds the matrix from null,
 * disables the field and reloads it. DropPointers passes on to the matrix's Drop, and a system
 * update carrying the multicast-address hint reloads only the field.
 */
#include "pages/multicast_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "dialogs/grid_widget.h"
#include "model/hints.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "pages/field_binding.h"

namespace vr6200::pages {

DlgMulticast::DlgMulticast(QWidget* parent) : ConfigPage(parent) {
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("multicast_address"));
    address_->setMaxLength(15);
    // Wide enough for the longest dotted address, the fifteen characters the length limit allows,
    // plus a small margin.
    address_->setMaximumWidth(
        address_->fontMetrics().horizontalAdvance(QStringLiteral("888.888.888.888")) + 16);
    FieldRule rule;
    rule.read = [this] {
        System* system = Shown();
        return system != nullptr
                   ? QString::fromStdString(net::FormatIpv4(system->GetMulticastAddress()))
                   : QString();
    };
    rule.write = [this](const QString& text) {
        System* system = Shown();
        const std::optional<net::Ipv4Address> address =
            net::ParseIpv4(text.trimmed().toStdString());
        // The edit is refused when no system is shown, when the trimmed text does not parse, or
        // when the setter returns zero; only an accepted address marks the system changed and
        // notifies its observers.
        if (system == nullptr || !address || system->SetMulticastAddress(*address) == 0) {
            return false;
        }
        system->SetChanged();
        system->NotifyObservers(kHintMulticastAddress);
        return true;
    };
    rule.refusal = tr("Enter multicast address. (225.0.0.0 - 238.255.255.255)");
    // Digits, dots and spaces only; spaces may be typed because the text is trimmed before
    // parsing.
    rule.allowed = QStringLiteral("[0-9. ]{0,15}");
    address_binding_ = new FieldBinding(address_, rule);

    grid_ = new app::GridWidget(this);
    grid_->setObjectName(QStringLiteral("multicast_matrix"));
    grid_->SetDefaultColWidth(64);
    matrix_ = new CommMatrix(*grid_, CommKind::kReceiveMulticast, this);

    auto* address_row = new QHBoxLayout;
    auto* address_label = new QLabel(tr("Multicast address:"), this);
    address_label->setBuddy(address_);
    address_row->addWidget(address_label);
    address_row->addWidget(address_);
    address_row->addStretch();
    auto* matrix_area = new QGridLayout;
    matrix_area->addWidget(new QLabel(tr("Rx"), this), 0, 1, Qt::AlignHCenter);
    matrix_area->addWidget(new QLabel(tr("Tx"), this), 1, 0, Qt::AlignTop);
    matrix_area->addWidget(grid_, 1, 1);
    matrix_area->setRowStretch(1, 1);
    matrix_area->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(address_row);
    layout->addLayout(matrix_area, 1);
    Rebuild();
}

DlgMulticast::~DlgMulticast() = default;

System* DlgMulticast::Shown() const {
    return Detached() ? nullptr : CurrentSystem();
}

void DlgMulticast::Rebuild() {
    matrix_->Build(Shown());
    address_->setEnabled(Shown() != nullptr);
    address_binding_->Reload(true);
}

void DlgMulticast::DropPointers() {
    matrix_->Drop();
}

void DlgMulticast::OnSystemUpdate(Hint hint) {
    if (hint == kHintMulticastAddress) {
        address_binding_->Reload();
    }
}

}  // namespace vr6200::pages
