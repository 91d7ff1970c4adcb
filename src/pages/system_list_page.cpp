/*
 * Shows the equipment registration page: a count field per kind of unit, a read-only total, an
 * import button and a grid with one row per unit of the current system. Rebuild walks the system's
 * slots, keeps each unit whose model is not kModelNone in rows_ and watches it; FillRow, Recount
 * and ShowCounts then bring the grid and the counts up to date. Count edits go through
 * FieldBinding to ChangeCount, which inserts or removes units in the system and then notifies the
 * system. Cell edits pass OnBeforeEdit, then OnValidateEdit (which writes to the unit), then
 * OnAfterEdit (which redraws the row or changes the model). The watch callbacks keep rows_
 * pointing at live units: a replacement swaps into its row, and a gone unit leaves a null entry
 * until a scheduled rebuild.
 */
#include "pages/system_list_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/dialog_runner.h"
#include "dialogs/grid_widget.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"
#include "pages/field_binding.h"
#include "pages/model_text.h"
#include "settings/unit_network.h"

namespace vr6200::pages {
namespace {

// One factory is shared by all pages and kept in a function-local static. It stays empty until
// SetImportDialogFactory is called, and OpenImport does nothing while it is empty.
DlgSystemList::ImportDialogFactory& ImportFactory() {
    static DlgSystemList::ImportDialogFactory factory;
    return factory;
}

// A port as typed into a cell: decimal digits only (no point, no sign).
bool ParsePort(const QString& text, int& port) {
    // At most five digits, so toInt cannot overflow. The range is not checked here: "99999" parses
    // to 99999 and "0" to 0, and either is passed on to the caller's setter.
    if (text.isEmpty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
        return false;
    }
    port = text.toInt();
    return true;
}

}  // namespace

void DlgSystemList::SetImportDialogFactory(ImportDialogFactory factory) {
    ImportFactory() = std::move(factory);
}

// The checks run exchange first, then multi-interface, then IP station, so a unit that answers
// true to more than one shows the first match; Recount uses the same order.
QString DlgSystemList::TypeText(const Exchange* unit) {
    if (unit == nullptr) {
        return {};
    }
    if (unit->IsExchangeUnit()) {
        return QStringLiteral("EX");
    }
    if (unit->IsMultiInterfaceUnit()) {
        return QStringLiteral("MI");
    }
    if (unit->IsIpStationUnit()) {
        return QStringLiteral("IP");
    }
    return {};
}

DlgSystemList::DlgSystemList(QWidget* parent) : ConfigPage(parent) {
    setObjectName(QStringLiteral("system_list_page"));
    auto* counts = new QFormLayout;
    // The label and object-name tables are indexed by Kind: exchange, IP station, multi-interface.
    // QT_TR_NOOP only marks the labels, and tr() translates them when each row is added.
    const char* labels[kKinds] = {QT_TR_NOOP("Exchange:"), QT_TR_NOOP("IP Station:"),
                                  QT_TR_NOOP("Multi Interface:")};
    const char* names[kKinds] = {"exchange_count", "ip_station_count", "multi_interface_count"};
    for (int kind = 0; kind < kKinds; ++kind) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(names[kind]));
        edit->setMaximumWidth(60);
        FieldRule rule;
        // The field reads counts_, so it shows whatever Recount or ChangeCount last stored; a
        // typed value reaches the system only through ChangeCount.
        rule.read = [this, kind] { return QString::number(counts_[kind]); };
        rule.write = [this, kind](const QString& text) {
            return ChangeCount(static_cast<Kind>(kind), text);
        };
        // maximum_ is put into the message when the page is built. A later SetMaximum changes the
        // limit ChangeCount checks, but not this text.
        rule.refusal = tr("Up to %1 equipments can be connected.").arg(maximum_);
        rule.min = 0;
        // Each field on its own allows 0 to 80 with at most two digits; ChangeCount checks the sum
        // over all kinds against maximum_.
        rule.max = 80;
        rule.allowed = QStringLiteral("[0-9]{0,2}");
        count_fields_[kind] = edit;
        count_bindings_[kind] = new FieldBinding(edit, std::move(rule));
        counts->addRow(tr(labels[kind]), edit);
    }
    total_field_ = new QLineEdit(this);
    total_field_->setObjectName(QStringLiteral("total_count"));
    total_field_->setReadOnly(true);
    total_field_->setFocusPolicy(Qt::NoFocus);
    total_field_->setMaximumWidth(60);
    counts->addRow(tr("Total number of equipments connected to network:"), total_field_);

    import_button_ = new QPushButton(tr("Import from scan result"), this);
    import_button_->setObjectName(QStringLiteral("import_button"));
    connect(import_button_, &QPushButton::clicked, this, &DlgSystemList::OpenImport);

    grid_ = new app::GridWidget(this);
    grid_->setObjectName(QStringLiteral("equipment_list"));
    grid_->SetCols(kColumns);
    // Row 0 is the fixed header row. Data rows start at 1, matching RowUnit's numbering.
    grid_->SetRows(1);
    grid_->SetFixedRows(1);
    const QString headers[kColumns] = {
        tr("Type"),       tr("Equipment No."), tr("Equipment name"), tr("Model"),
        tr("IP Address"), tr("Web Port"),      tr("WAN IP address"), tr("WAN Web port")};
    const int widths[kColumns] = {40, 95, 100, 90, 100, 65, 100, 90};
    for (int col = 0; col < kColumns; ++col) {
        grid_->SetText(0, col, headers[col]);
        grid_->SetColWidth(col, widths[col]);
    }
    // Type and number come from the unit itself, and OnBeforeEdit also cancels edits in these
    // columns.
    grid_->SetColReadOnly(kColType, true);
    grid_->SetColReadOnly(kColNumber, true);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grid_, &app::GridWidget::BeforeEdit, this, &DlgSystemList::OnBeforeEdit);
    connect(grid_, &app::GridWidget::ValidateEdit, this, &DlgSystemList::OnValidateEdit);
    connect(grid_, &app::GridWidget::AfterEdit, this, &DlgSystemList::OnAfterEdit);

    auto* top = new QHBoxLayout;
    top->addLayout(counts);
    top->addStretch(1);
    top->addWidget(import_button_, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    // With no current system, Rebuild leaves only the header row and disables the import button.
    Rebuild();
}

DlgSystemList::~DlgSystemList() = default;

// Row 1 maps to rows_[0]. The header row, rows past the end and rows whose unit has gone all give
// null.
Exchange* DlgSystemList::RowUnit(int row) const {
    return row >= 1 && row <= RowCount() ? rows_[row - 1] : nullptr;
}

// The inverse of RowUnit, found by comparing pointers: the 1-based row, or -1 when the object is
// not in rows_.
int DlgSystemList::RowOf(const Observable* unit) const {
    const auto found = std::find(rows_.begin(), rows_.end(), unit);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin()) + 1;
}

// Nulls every entry but keeps the size, so the grid rows stay addressable while RowUnit answers
// null for each.
void DlgSystemList::DropPointers() {
    std::fill(rows_.begin(), rows_.end(), nullptr);
}

void DlgSystemList::Rebuild() {
    rows_.clear();
    Watched().Clear();
    System* system = CurrentSystem();
    if (system != nullptr) {
        // Slots run from 1 to GetMaxExchange. Empty slots and kModelNone units are skipped, so a
        // row number is a position in the list, not a slot number.
        for (int slot = 1; slot <= system->GetMaxExchange(); ++slot) {
            Exchange* unit = system->GetExchange(slot);
            if (unit == nullptr || unit->GetModelName() == std::string_view(kModelNone)) {
                continue;
            }
            rows_.push_back(unit);
            Watched().Add(unit);
        }
        QStringList models;
        for (const std::string& name : system->GetExManager().GetModelNames()) {
            if (name != kModelNone) {
                models.append(FromModel(name));
            }
        }
        // The model column offers every known model except kModelNone, joined with '|' for the
        // grid's combo list. With no system the list is not set again, so the previous one stays.
        grid_->SetColComboList(kColModel, models.join(QLatin1Char('|')));
    }
    grid_->SetRows(1 + RowCount());
    for (int row = 1; row <= RowCount(); ++row) {
        FillRow(row);
    }
    Recount();
    ShowCounts();
    import_button_->setEnabled(system != nullptr);
}

void DlgSystemList::FillRow(int row) {
    const Exchange* unit = RowUnit(row);
    // A row whose unit has gone is blanked column by column rather than removed, so later rows
    // keep their numbers until the next rebuild.
    if (unit == nullptr) {
        for (int col = 0; col < kColumns; ++col) {
            grid_->SetText(row, col, QString());
        }
        return;
    }
    // The WAN columns hold values only while NAPT is on; otherwise they are blank.
    const bool napt = unit->IsNapt();
    grid_->SetText(row, kColType, TypeText(unit));
    grid_->SetText(row, kColNumber, QString::number(unit->GetExId()));
    grid_->SetText(row, kColName, FromModel(unit->GetExName()));
    grid_->SetText(row, kColModel, QString::fromLatin1(unit->GetModelName()));
    grid_->SetText(row, kColIpAddress, Dotted(unit->GetIpAddress()));
    grid_->SetText(row, kColWebPort, QString::number(unit->GetWebPort()));
    grid_->SetText(row, kColWanIpAddress, napt ? Dotted(unit->GetWanIpAddress()) : QString());
    grid_->SetText(row, kColWanWebPort, napt ? QString::number(unit->GetWanWebPort()) : QString());
}

// The counts come from rows_ alone and skip null entries. Because of the if/else order, a unit
// that reports both exchange and multi-interface counts as an exchange only.
void DlgSystemList::Recount() {
    counts_ = {};
    for (const Exchange* unit : rows_) {
        if (unit == nullptr) {
            continue;
        }
        if (unit->IsExchangeUnit()) {
            ++counts_[kExchange];
        } else if (unit->IsMultiInterfaceUnit()) {
            ++counts_[kMultiInterface];
        } else if (unit->IsIpStationUnit()) {
            ++counts_[kIpStation];
        }
    }
}

void DlgSystemList::ShowCounts() {
    for (FieldBinding* binding : count_bindings_) {
        binding->Reload();  // a field the user is typing in keeps the text
    }
    total_field_->setText(QString::number(Total()));
}

bool DlgSystemList::ChangeCount(Kind kind, const QString& text) {
    System* system = CurrentSystem();
    // toInt gives 0 for text that is not a number, so an empty field asks for zero units of the
    // kind. A missing system refuses the change, while an unchanged count is accepted without
    // touching the system.
    const int wanted = text.trimmed().toInt();
    const int previous = counts_[kind];
    if (system == nullptr) {
        return false;
    }
    if (wanted == previous) {
        return true;
    }
    // Example: the counts are 10 exchanges, 5 IP stations and 3 multi-interface units, and the
    // maximum is 80. Raising IP stations to 70 gives 18 - 5 + 70 = 83, which is refused; raising
    // them to 67 gives exactly 80, which is accepted.
    const int total = Total() - previous + wanted;
    if (total > maximum_) {
        return false;  // "Up to 80 equipments can be connected."
    }
    // Each new unit gets the model the system names for that kind.
    const char* model = kind == kExchange    ? system->GetExchangeModelName()
                        : kind == kIpStation ? system->GetIpStationModelName()
                                             : system->GetMultiInterfaceModelName();
    if (wanted > previous) {
        // New units always go behind the last one.
        const int last = system->GetUnitCount();
        // Example: with 20 units and 3 more wanted, units are inserted at slots 21, 22 and 23.
        for (int i = 0; i < wanted - previous; ++i) {
            system->InsertUnit(last + i + 1, model);
        }
    } else {
        // The last units of the kind go first; the others move down.
        int left = previous - wanted;
        // Walking down from the last slot means a removal only shifts slots that have already been
        // visited. The IP-station test leaves out units that also report exchange or
        // multi-interface, the same classification Recount uses.
        for (int slot = system->GetUnitCount(); slot >= 1 && left > 0; --slot) {
            const Exchange* unit = system->GetExchange(slot);
            const bool of_kind =
                unit != nullptr &&
                (kind == kExchange         ? unit->IsExchangeUnit()
                 : kind == kMultiInterface ? unit->IsMultiInterfaceUnit()
                                           : (unit->IsIpStationUnit() && !unit->IsExchangeUnit() &&
                                              !unit->IsMultiInterfaceUnit()));
            if (of_kind) {
                system->RemoveUnit(slot);  // the page's handle on it empties itself
                --left;
            }
        }
    }
    counts_[kind] = wanted;
    total_field_->setText(QString::number(Total()));
    // The list follows the system's announcement (one rebuild).
    system->SetChanged();
    system->NotifyObservers(system);
    return true;
}

bool DlgSystemList::ChangeModel(int row, Exchange* unit, const QString& model_name) {
    System* system = CurrentSystem();
    // The row must still show this unit, and the unit must still hold its own slot in the system.
    // This way ChangeExchangeModel works on the object the system keeps in that slot.
    if (system == nullptr || unit == nullptr || RowUnit(row) != unit) {
        return false;
    }
    const int slot = unit->GetExId();
    if (system->GetExchange(slot) != unit) {
        return false;
    }
    // A unit of the new model on the same data record takes the slot; the
    // old front object is destroyed (its handles follow the new one).
    Exchange* created = system->ChangeExchangeModel(slot, ToModel(model_name));
    if (created == nullptr) {
        // On refusal the row is redrawn, so the model cell shows the unit's current model again.
        FillRow(row);
        return false;
    }
    // The row points at the new object at once and the new object is watched, without a full
    // rebuild. The unit's observers then get kHintExName, and the system's notification carries
    // the new unit.
    rows_[row - 1] = created;
    Watched().Add(created);
    Recount();
    FillRow(row);
    ShowCounts();
    created->SetChanged();
    created->NotifyObservers(kHintExName);
    system->SetChanged();
    system->NotifyObservers(created);
    return true;
}

void DlgSystemList::OnBeforeEdit(int row, int col, bool* cancel) {
    // This cancels edits in the header row, in the two read-only columns and in rows whose unit
    // has gone.
    if (row < 1 || col == kColType || col == kColNumber || RowUnit(row) == nullptr) {
        *cancel = true;
    }
}

QString DlgSystemList::EditIpAddress(Exchange& unit, const QString& text) {
    // The LAN address changes first; the WAN address follows while NAPT is off.
    // A refused address changes neither (nor NAPT).
    return settings::SetLanAddress(unit, ToModel(text)) ? QString() : tr("Invalid IP address.");
}

QString DlgSystemList::EditWebPort(Exchange& unit, const QString& text) {
    int port = 0;
    if (!ParsePort(text, port) || !settings::SetLanPort(unit, settings::LanValue::kWebPort, port)) {
        return tr("Enter number. (1-65535)");
    }
    return {};
}

void DlgSystemList::OnValidateEdit(int row, int col, const QString& typed, bool* cancel) {
    Exchange* unit = RowUnit(row);
    if (unit == nullptr) {
        *cancel = true;
        return;
    }
    // Spaces at either end are dropped before comparing and writing, so typing " 80" over "80"
    // counts as no change.
    const QString text = typed.trimmed();
    if (text == grid_->Text(row, col)) {
        return;  // unchanged: the cell takes the stripped text
    }
    QString refusal;
    // Each case writes straight to the unit and, on success, notifies its observers with the hint
    // for that value. A non-empty refusal cancels the edit.
    switch (col) {
        case kColName:
            if (unit->SetExName(ToModel(text))) {
                unit->SetChanged();
                unit->NotifyObservers(kHintExName);
            } else {
                refusal = tr("Enter using up to 8 characters.");
            }
            break;
        case kColIpAddress:
            refusal = EditIpAddress(*unit, text);
            break;
        case kColWebPort:
            refusal = EditWebPort(*unit, text);
            break;
        case kColWanIpAddress:
            if (unit->SetWanIpAddress(ToModel(text))) {
                unit->SetChanged();
                unit->NotifyObservers(kHintWanIpAddress);
            } else {
                refusal = tr("Invalid IP address.");
            }
            break;
        case kColWanWebPort: {
            int port = 0;
            if (ParsePort(text, port) && unit->SetWanWebPort(port)) {
                unit->SetChanged();
                unit->NotifyObservers(kHintWanWebPort);
            } else {
                refusal = tr("Enter number. (1-65535)");
            }
            break;
        }
        // The model is read in OnAfterEdit, once the chosen text is in the cell.
        case kColModel:  // the model changes after the edit
        default:
            break;
    }
    if (!refusal.isEmpty()) {
        *cancel = true;
        // Shown once the editor has closed: a box now would move the focus
        // out of the closing editor.
        Deferred().PostWarning(refusal);
    }
}

void DlgSystemList::OnAfterEdit(int row, int col) {
    Exchange* unit = RowUnit(row);
    if (unit == nullptr) {
        return;
    }
    if (col == kColModel) {
        const QString model = grid_->Text(row, col).trimmed();
        // A successful model change has already redrawn the row. A refused one, or the same model
        // chosen again, falls through to the redraw below.
        if (model != QString::fromLatin1(unit->GetModelName()) && ChangeModel(row, unit, model)) {
            return;
        }
    }
    FillRow(row);  // the cell shows what the unit holds now
}

// Objects not in rows_ are ignored. Only hints for values shown in the row redraw it.
void DlgSystemList::OnWatchedUpdate(Observable* source, Hint hint) {
    const int row = RowOf(source);
    if (row < 0) {
        return;
    }
    if (hint == kHintExName || hint == kHintIpAddress || hint == kHintWebPort ||
        hint == kHintWanIpAddress || hint == kHintWanWebPort || hint == kHintNapt) {
        FillRow(row);
    }
}

// Objects that are not an Exchange are ignored, as is a successor whose GetExId falls outside the
// list. The counts are worked out again because a successor need not be of the same kind.
void DlgSystemList::OnWatchedReplaced(Observable* successor) {
    auto* unit = dynamic_cast<Exchange*>(successor);
    if (unit == nullptr) {
        return;
    }
    // The successor stands in the slot of the object it replaced.
    const int row = unit->GetExId();
    if (row >= 1 && row <= RowCount()) {
        rows_[row - 1] = unit;
        Recount();
        FillRow(row);
        ShowCounts();
    }
}

// The row is blanked now and a rebuild is only scheduled. The row > 0 test also excludes the -1
// for an object that is not listed.
void DlgSystemList::OnWatchedGone(Observable* gone) {
    const int row = RowOf(gone);
    if (row > 0) {
        rows_[row - 1] = nullptr;
        FillRow(row);
        ScheduleRebuild();
    }
}

// Nothing opens without a system, without a registered factory, or when the factory answers null.
// The dialog is destroyed when this function returns.
void DlgSystemList::OpenImport() {
    System* system = CurrentSystem();
    if (system == nullptr || !ImportFactory()) {
        return;
    }
    std::unique_ptr<QDialog> dialog = ImportFactory()(*system, *this);
    if (dialog != nullptr) {
        app::RunDialog(*dialog);
    }
}

}  // namespace vr6200::pages
