/*
 * Copies settings of equipment found by a network scan onto units registered in the system. The
 * upper list shows each registered unit with a model other than the none model. The lower list is
 * filled when the scan finishes, holding only found equipment whose type the exchange manager
 * knows, and it is sorted by a hidden numeric address key. Import copies texts from the chosen
 * lower row into the chosen upper row and records that row. Only OK applies the recorded rows to
 * the system, through ApplyImportedUnit, which may first change the unit's model through the
 * page-supplied changer.
 */
#include "pages/import_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string_view>

#include "dialogs/dlg_scan_progress.h"
#include "dialogs/grid_widget.h"
#include "dialogs/message_box.h"
#include "model/exchange.h"
#include "model/hints.h"
#include "model/model_names.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "pages/model_text.h"

namespace vr6200::pages {

using app::kAppCaption;
using app::MessageRequest;
using app::Messages;
using app::MsgButtons;
using app::MsgIcon;
using app::SortKind;

namespace {

// Only ASCII A-Z are folded, so "vr-6700" matches "VR-67" while other bytes must match exactly;
// text shorter than the prefix never matches.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(text[i]) != lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

// A decimal number as the list shows it; nullopt for anything else.
std::optional<int> ParseDecimal(const std::string& text) {
    bool ok = false;
    // toInt with base 10 fails on empty text, on non-digits and on values beyond int, so each of
    // these yields nullopt.
    const int value = QString::fromStdString(text).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Sets the address and the mask so that a valid pair is taken whatever the
// unit had before: the mask first, or, when the old address does not fit the
// new mask (the new mask is the longer one), the address first, which then
// fits the old, shorter mask. A pair that is not valid goes through the
// setters one by one, each judging its value against the other's current one.
void SetAddressAndMask(Exchange& unit, const std::string& address_text,
                       const std::string& mask_text) {
    const std::optional<net::Ipv4Address> address = net::ParseIpv4(address_text);
    const std::optional<net::Ipv4Address> mask = net::ParseIpv4(mask_text);
    if (address && mask && net::IsValidSubnetMask(*mask) &&
        net::IsHostWithinMask(*address, *mask)) {
        // A non-zero result means the setter took the value; the mask is tried first, and only
        // when it is refused does the address go in first before the mask is retried.
        if (unit.SetSubnetMask(*mask) != 0) {
            unit.SetIpAddress(*address);
        } else if (unit.SetIpAddress(*address) != 0) {
            unit.SetSubnetMask(*mask);
        }
        return;
    }
    // Without a valid pair, the raw texts reach the setters unchanged, and each may refuse its
    // value.
    unit.SetIpAddress(address_text);
    unit.SetSubnetMask(mask_text);
}

}  // namespace

// A model starting with "VR-67" in any case reads "IP"; any other gives its last two characters,
// for example "AB-12" gives "12", and a model of two characters or fewer is returned whole.
std::string ImportTypeText(const std::string& model) {
    if (StartsWithNoCase(model, "VR-67")) {
        return "IP";
    }
    return model.size() <= 2 ? model : model.substr(model.size() - 2);
}

// Octet(0) goes into the low byte and Octet(3) into the high byte, so Octet(3) decides the order
// first: octets (1,0,0,0) give 1 and (0,0,0,1) give 16777216. Unsigned 32 bits hold every key up
// to 4294967295.
std::uint32_t ImportSortKey(net::Ipv4Address address) {
    return std::uint32_t{address.Octet(0)} | (std::uint32_t{address.Octet(1)} << 8) |
           (std::uint32_t{address.Octet(2)} << 16) | (std::uint32_t{address.Octet(3)} << 24);
}

void ApplyImportedUnit(System& system, int unit_number, const ImportedUnit& values,
                       const UnitModelChanger& change_model) {
    Exchange* unit = system.GetExchange(unit_number);
    // Slots without a unit, or whose unit has the none model, take nothing.
    if (unit == nullptr || std::string_view(unit->GetModelName()) == kModelNone) {
        return;
    }
    // Decided before anything changes: the LAN setters run the address
    // translation upkeep, which switches it on as soon as LAN and WAN differ.
    const bool wan_follows = unit->IsNapt() == 0;

    // The model changes only when the text differs and a changer was given; the slot is looked up
    // again afterwards, and a slot left empty ends the import for this unit.
    if (values.model != unit->GetModelName() && change_model) {
        change_model(unit, values.model);
        unit = system.GetExchange(unit_number);
        if (unit == nullptr) {
            return;
        }
    }
    unit->SetExName(values.name);
    SetAddressAndMask(*unit, values.ip_address, values.subnet_mask);
    unit->SetGateway(values.gateway);
    // A port that does not parse leaves the unit's web port as it was.
    if (const std::optional<int> port = ParseDecimal(values.web_port)) {
        unit->SetWebPort(*port);
    }
    // When address translation was off before the import, the WAN address and port copy the LAN
    // values just set, so both sides stay equal.
    if (wan_follows) {
        unit->SetWanIpAddress(unit->GetIpAddress());
        unit->SetWanWebPort(unit->GetWebPort());
    }
    // The name hint goes out once, after all fields are set.
    unit->SetChanged();
    unit->NotifyObservers(kHintExName);
}

// --- the dialog -----------------------------------------------------------------------

DlgImport::DlgImport(System& system, UnitModelChanger change_model, scan::Reactor& reactor,
                     const ImportScanSetup& setup, QWidget* parent)
    : QDialog(parent), system_(system), change_model_(std::move(change_model)) {
    setWindowTitle(tr("Import from scan result"));
    // The dialog listens to its own scan; the destructor removes the listener before the scan is
    // destroyed.
    scan_ =
        std::make_unique<scan::Scan>(reactor, setup.network, setup.timings, setup.local_address);
    scan_->AddListener(this);
    // Only found equipment of these types appears in the lower list.
    for (const std::string& name : system_.GetExManager().GetModelNames()) {
        if (name != kModelNone) {
            known_types_.insert(name);
        }
    }

    upper_ = new GridWidget(this);
    upper_->setObjectName(QStringLiteral("importTo"));
    lower_ = new GridWidget(this);
    lower_->setObjectName(QStringLiteral("importFrom"));
    // Both lists are read-only with single-row selection, because ImportSelected pairs one current
    // row from each.
    for (GridWidget* grid : {upper_, lower_}) {
        grid->SetEditable(false);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }

    scan_button_ = new QPushButton(tr("Scan"), this);
    scan_button_->setObjectName(QStringLiteral("scan"));
    import_button_ = new QPushButton(tr("import"), this);
    import_button_->setObjectName(QStringLiteral("import"));
    ok_button_ = new QPushButton(tr("OK"), this);
    ok_button_->setObjectName(QStringLiteral("ok"));
    ok_button_->setDefault(true);
    cancel_button_ = new QPushButton(tr("Cancel"), this);
    cancel_button_->setObjectName(QStringLiteral("cancel"));
    // Focus on Scan or Import must not turn Enter away from OK, the default button.
    for (QPushButton* button : {scan_button_, import_button_}) {
        button->setAutoDefault(false);
    }
    connect(scan_button_, &QPushButton::clicked, this, &DlgImport::StartScan);
    connect(import_button_, &QPushButton::clicked, this, &DlgImport::ImportSelected);
    connect(ok_button_, &QPushButton::clicked, this, &DlgImport::accept);
    connect(cancel_button_, &QPushButton::clicked, this, &DlgImport::reject);

    auto* import_row = new QHBoxLayout;
    import_row->addWidget(
        new QLabel(tr("Choose a row in each list, then press the import button to copy the found "
                      "equipment's settings onto the registered equipment."),
                   this));
    import_row->addStretch();
    import_row->addWidget(import_button_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scan_button_);
    buttons->addStretch();
    buttons->addWidget(ok_button_);
    buttons->addWidget(cancel_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Equipment Registration (import to) :"), this));
    layout->addWidget(upper_, 1);
    layout->addLayout(import_row);
    layout->addWidget(new QLabel(tr("Equipment Table (import from) :"), this));
    layout->addWidget(lower_, 1);
    layout->addLayout(buttons);
    resize(720, 560);

    FillUpperList();
    SetUpLowerList();
}

DlgImport::DlgImport(System& system, UnitModelChanger change_model,
                     std::unique_ptr<scan::Reactor> reactor, const ImportScanSetup& setup,
                     QWidget* parent)
    : DlgImport(system, std::move(change_model), *reactor, setup, parent) {
    // The delegated constructor already holds a reference to *reactor; moving the unique_ptr keeps
    // the same object, so the reference stays valid while the dialog lives.
    own_reactor_ = std::move(reactor);
}

// The progress window is closed first, and the scan is reset here so that it goes before an owned
// reactor, whatever the member order.
DlgImport::~DlgImport() {
    EndProgress();
    scan_->RemoveListener(this);
    scan_.reset();
}

DlgScanProgress* DlgImport::Progress() const {
    // Null while no progress window is open.
    return progress_.data();
}

// Eight columns: the mask and gateway columns have empty headers and no set width, and are hidden
// at the end, yet they carry values that accept reads. Rows follow slot order, so slots 1..4 with
// units in slots 2 and 4 give a header plus two rows.
void DlgImport::FillUpperList() {
    static const char* const kHeaders[] = {QT_TR_NOOP("Type"),
                                           QT_TR_NOOP("Equipment No."),
                                           QT_TR_NOOP("Equipment name"),
                                           QT_TR_NOOP("Model"),
                                           QT_TR_NOOP("IP Address"),
                                           "",
                                           "",
                                           QT_TR_NOOP("Web Port")};
    static constexpr int kWidths[] = {40, 90, 110, 90, 110, 0, 0, 70};
    upper_->SetCols(8);
    upper_->SetFixedRows(1);
    upper_->SetRows(1);
    for (int col = 0; col < 8; ++col) {
        // An empty header stays an empty string rather than going through tr.
        upper_->SetText(0, col, *kHeaders[col] != '\0' ? tr(kHeaders[col]) : QString());
        if (kWidths[col] > 0) {
            upper_->SetColWidth(col, kWidths[col]);
        }
    }
    std::vector<const Exchange*> units;
    for (int slot = 1; slot <= system_.GetMaxExchange(); ++slot) {
        const Exchange* unit = system_.GetExchange(slot);
        if (unit != nullptr && std::string_view(unit->GetModelName()) != kModelNone) {
            units.push_back(unit);
        }
    }
    upper_->SetRows(1 + static_cast<int>(units.size()));
    int row = 1;
    for (const Exchange* unit : units) {
        upper_->SetText(row, kUpType, DlgSystemList::TypeText(unit));
        upper_->SetText(row, kUpNumber, QString::number(unit->GetExId()));
        upper_->SetText(row, kUpName, FromModel(unit->GetExName()));
        upper_->SetText(row, kUpModel, QString::fromLatin1(unit->GetModelName()));
        upper_->SetText(row, kUpIp, QString::fromStdString(net::FormatIpv4(unit->GetIpAddress())));
        upper_->SetText(row, kUpMask,
                        QString::fromStdString(net::FormatIpv4(unit->GetSubnetMask())));
        upper_->SetText(row, kUpGateway,
                        QString::fromStdString(net::FormatIpv4(unit->GetGateway())));
        upper_->SetText(row, kUpPort, QString::number(unit->GetWebPort()));
        ++row;
    }
    upper_->SetColHidden(kUpMask, true);
    upper_->SetColHidden(kUpGateway, true);
}

// Only the header is set here; OnScanFinished adds the rows. The last column holds the hidden sort
// key.
void DlgImport::SetUpLowerList() {
    static const char* const kHeaders[] = {QT_TR_NOOP("Equipment name"),  QT_TR_NOOP("Model"),
                                           QT_TR_NOOP("IP Address"),      QT_TR_NOOP("Subnet mask"),
                                           QT_TR_NOOP("Default gateway"), QT_TR_NOOP("Web Port"),
                                           QT_TR_NOOP("IP Address")};
    static constexpr int kWidths[] = {110, 90, 110, 110, 110, 70, 0};
    lower_->SetCols(7);
    lower_->SetFixedRows(1);
    lower_->SetRows(1);
    for (int col = 0; col < 7; ++col) {
        lower_->SetText(0, col, tr(kHeaders[col]));
        if (kWidths[col] > 0) {
            lower_->SetColWidth(col, kWidths[col]);
        }
    }
    lower_->SetColHidden(kLoSortKey, true);
}

void DlgImport::StartScan() {
    lower_->SetRows(1);
    // The send error is read now, before the progress window is replaced.
    const bool sent = scan_->StartScan();
    const QString error = sent ? QString() : QString::fromStdString(scan_->LastError());
    // A progress window left from an earlier scan is closed before the new one opens.
    EndProgress();
    progress_ = new DlgScanProgress(tr("Scan Status") + " - " + kAppCaption,
                                    tr("Scanning unit now."), scan_->Timings().request, this);
    // The progress window's timing comes from the scan's request time.
    progress_->Open();
    // The search still ends (with nothing found) at its time-out; say why.
    if (!error.isEmpty()) {
        Warn(tr("The search could not be sent: %1").arg(error));
    }
}

// Calling it when no progress window is open does nothing, so the destructor and each finish can
// both call it.
void DlgImport::EndProgress() {
    if (progress_) {
        progress_->Finish();
        progress_->deleteLater();
        progress_ = nullptr;
    }
}

void DlgImport::OnScanFinished() {
    EndProgress();
    lower_->SetRows(1);
    int row = 1;
    // Rows are added one at a time, so skipped entries leave no gaps; sorting by the hidden key
    // follows once all are in.
    for (const auto& [key, element] : scan_->GetResults()) {
        if (known_types_.count(element->type) == 0) {
            continue;
        }
        lower_->SetRows(row + 1);
        lower_->SetText(row, kLoName, FromModel(element->name));
        lower_->SetText(row, kLoModel, FromModel(element->type));
        lower_->SetText(row, kLoIp, QString::fromStdString(net::FormatIpv4(element->ip_address)));
        lower_->SetText(row, kLoMask,
                        QString::fromStdString(net::FormatIpv4(element->subnet_mask)));
        lower_->SetText(row, kLoGateway, QString::fromStdString(net::FormatIpv4(element->gateway)));
        lower_->SetText(row, kLoPort, QString::number(element->web_port));
        lower_->SetText(row, kLoSortKey, QString::number(ImportSortKey(element->ip_address)));
        ++row;
    }
    lower_->SortRows(kLoSortKey, SortKind::NumericAscending);
}

void DlgImport::ImportSelected() {
    const int to = upper_->Row();
    const int from = lower_->Row();
    // Row 0 is the header, so anything below 1 means a list without a chosen data row.
    if (to < 1 || from < 1) {
        Warn(tr("Equipment not yet selected."));
        return;
    }
    const QString model = lower_->Text(from, kLoModel);
    // The type column is derived from the found model, as ImportTypeText gives it, not copied from
    // the lower list.
    upper_->SetText(to, kUpType, FromModel(ImportTypeText(ToModel(model))));
    upper_->SetText(to, kUpName, lower_->Text(from, kLoName));
    upper_->SetText(to, kUpModel, model);
    upper_->SetText(to, kUpIp, lower_->Text(from, kLoIp));
    upper_->SetText(to, kUpMask, lower_->Text(from, kLoMask));
    upper_->SetText(to, kUpGateway, lower_->Text(from, kLoGateway));
    upper_->SetText(to, kUpPort, lower_->Text(from, kLoPort));
    // The same row may be recorded more than once; accept reads its current texts each time, so
    // repeats apply the same values.
    pending_.push_back(to);
}

void DlgImport::accept() {
    std::vector<int> pending;
    // Swapping empties pending_ before the rows are applied.
    pending.swap(pending_);
    for (const int row : pending) {
        ImportedUnit values;
        values.name = ToModel(upper_->Text(row, kUpName));
        values.model = ToModel(upper_->Text(row, kUpModel));
        values.ip_address = upper_->Text(row, kUpIp).toStdString();
        values.subnet_mask = upper_->Text(row, kUpMask).toStdString();
        values.gateway = upper_->Text(row, kUpGateway).toStdString();
        values.web_port = upper_->Text(row, kUpPort).toStdString();
        // A row whose number text does not parse is skipped.
        const std::optional<int> number = ParseDecimal(upper_->Text(row, kUpNumber).toStdString());
        if (number) {
            ApplyImportedUnit(system_, *number, values, change_model_);
        }
    }
    // The system is notified once, even when no row was pending.
    system_.SetChanged();
    system_.NotifyObservers(static_cast<Observable*>(&system_));
    QDialog::accept();
}

void DlgImport::Warn(const QString& text) {
    // While the progress window is open, the message is shown over it rather than over the dialog.
    QWidget* parent = progress_ ? static_cast<QWidget*>(progress_) : this;
    Messages().Show(parent, MessageRequest{text, kAppCaption, MsgIcon::Warning, MsgButtons::Ok});
}

// --- the way in from the equipment page ---------------------------------------------

UnitModelChanger PageModelChanger(DlgSystemList& page) {
    // The page is held by QPointer, so the changer does nothing once the page is gone; it changes
    // the model on the first page row, from 1 to RowCount, holding the same unit, and on no row
    // when none matches.
    return [page = QPointer<DlgSystemList>(&page)](Exchange* unit, const std::string& model) {
        if (page == nullptr) {
            return;
        }
        for (int row = 1; row <= page->RowCount(); ++row) {
            if (page->RowUnit(row) == unit) {
                page->ChangeModel(row, unit, FromModel(model));
                return;
            }
        }
    };
}

DlgSystemList::ImportDialogFactory MakeImportDialogFactory(
    ImportScanSetup setup, std::function<std::unique_ptr<scan::Reactor>()> make_reactor) {
    return [setup, make_reactor](System& system, DlgSystemList& page) -> std::unique_ptr<QDialog> {
        // With no reactor maker, or one that yields null, the factory gives no dialog; otherwise
        // the dialog owns the reactor and is parented to the page.
        std::unique_ptr<scan::Reactor> reactor = make_reactor ? make_reactor() : nullptr;
        if (reactor == nullptr) {
            return nullptr;
        }
        return std::make_unique<DlgImport>(system, PageModelChanger(page), std::move(reactor),
                                           setup, &page);
    };
}

}  // namespace vr6200::pages
