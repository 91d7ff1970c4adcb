/*
 * Shows a grid of six leading columns and one check column per visible zone, plus bound fields for
 * the paging digit count and start port. Rebuild walks the units in slot order, giving each
 * station line and then each audio output a data row, and records lookups from objects to rows,
 * units to slots and zones to numbers. Ticking a cell changes the zone's membership and notifies
 * with applying_ set, so the page skips its own notice. Notices refresh single cells or columns; a
 * replacement on its expected row is swapped in place, and anything else schedules a rebuild.
 */
#include "pages/paging_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/grid_widget.h"
#include "model/exchange.h"
#include "model/paging.h"
#include "model/ports.h"
#include "model/station.h"
#include "model/system.h"
#include "pages/field_binding.h"
#include "pages/model_text.h"
#include "pages/system_list_page.h"

namespace vr6200::pages {
namespace {

// A station whose number reads NONE shows an empty cell instead of that word.
QString NumberText(const Station& station) {
    const std::string number = station.GetStaNo();
    return number == "NONE" ? QString() : FromModel(number);
}

// Only outputs in PA_PAG mode take part in paging; others keep their row, hidden by
// ApplyOutputMode.
bool IsPaPaging(AudioOut& output) {
    return output.GetMode() == "PA_PAG";
}

// 9, 99 or 999 zones for 1, 2 or 3 digits, at most the highest zone.
int ZonesFor(int digits, int highest) {
    // Builds the all-nines number one digit at a time: 3 digits give 999, which the clamp against
    // a highest zone of 160 cuts to 160; zero or negative digits give 0.
    int zones = 0;
    for (int i = 0; i < digits; ++i) {
        zones = zones * 10 + 9;
    }
    return std::clamp(zones, 0, highest);
}

// Counts decimal digits, at least one: 160 gives 3, 9 gives 1, and zero or negative values give 1.
int DigitsOf(int value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

DlgPaging::DlgPaging(QWidget* parent) : ConfigPage(parent) {
    setObjectName(QStringLiteral("paging_page"));
    digits_edit_ = new QLineEdit(this);
    digits_edit_->setObjectName(QStringLiteral("paging_digits"));
    digits_edit_->setMaximumWidth(40);
    port_edit_ = new QLineEdit(this);
    port_edit_->setObjectName(QStringLiteral("paging_port"));
    port_edit_->setMaximumWidth(70);
    range_label_ = new QLabel(this);
    range_label_->setObjectName(QStringLiteral("paging_port_range"));

    grid_ = new app::GridWidget(this);
    grid_->setObjectName(QStringLiteral("paging_matrix"));
    // Both header rows stay fixed while scrolling: row 0 takes the titles and ZONE n, row 1 the
    // zone names.
    grid_->SetCols(kLeadingCols);
    grid_->SetRows(kHeaderRows);
    grid_->SetFixedRows(kHeaderRows);
    const QString headers[kLeadingCols] = {tr("Type"),           tr("Equipment No."),
                                           tr("Equipment name"), tr("Line No."),
                                           tr("Station No."),    tr("Station name")};
    const int widths[kLeadingCols] = {40, 90, 100, 70, 80, 100};
    for (int col = 0; col < kLeadingCols; ++col) {
        // The leading columns carry their title in both header rows, so they read the same in
        // each; zone columns later differ in row 1.
        grid_->SetText(0, col, headers[col]);
        grid_->SetText(1, col, headers[col]);
        grid_->SetColWidth(col, widths[col]);
        // Leading columns never edit; only zone columns can, and OnBeforeEdit narrows that
        // further.
        grid_->SetColReadOnly(col, true);
    }
    // Applies to the zone columns added later, since the six leading columns have their own
    // widths.
    grid_->SetDefaultColWidth(64);
    connect(grid_, &app::GridWidget::CellChanged, this, &DlgPaging::OnCellChanged);
    connect(grid_, &app::GridWidget::CellClicked, this, &DlgPaging::OnCellClicked);
    connect(grid_, &app::GridWidget::BeforeEdit, this, &DlgPaging::OnBeforeEdit);
    connect(grid_, &app::GridWidget::ValidateEdit, this, &DlgPaging::OnValidateEdit);

    FieldRule digits;
    digits.read = [this] {
        return CurrentSystem() != nullptr ? QString::number(CurrentSystem()->GetPagNoDigits())
                                          : QString();
    };
    digits.write = [this](const QString& text) { return ChangeDigits(text); };
    digits.min = 1;
    // The digit limit follows the highest zone: DigitsOf(160) is 3, and 160 also stands in when no
    // system is shown.
    digits.max_of = [this] {
        return DigitsOf(CurrentSystem() != nullptr ? CurrentSystem()->GetMaxPagingZone() : 160);
    };
    digits.allowed = QStringLiteral("[0-9]{0,2}");
    digits_binding_ = new FieldBinding(digits_edit_, std::move(digits));

    FieldRule port;
    // Without a system the field shows 1, the lowest port the rule accepts.
    port.read = [this] {
        return QString::number(CurrentSystem() != nullptr ? CurrentSystem()->GetMulticastStartPort()
                                                          : 1);
    };
    port.write = [this](const QString& text) { return ChangePort(text); };
    port.min = 1;
    // highest_port_ is set in Rebuild, so the limit follows the unit count of the last rebuild.
    port.max_of = [this] { return highest_port_; };
    port.allowed = QStringLiteral("[0-9]{0,5}");
    port_binding_ = new FieldBinding(port_edit_, std::move(port));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Paging No. digit:"), this));
    top->addWidget(digits_edit_);
    top->addSpacing(24);
    top->addWidget(new QLabel(tr("Paging port:"), this));
    top->addWidget(port_edit_);
    top->addWidget(range_label_);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    // Called last because Rebuild reloads both bindings, which must exist by then.
    Rebuild();
}

DlgPaging::~DlgPaging() = default;

// Only station and output rows are in row_of_; units and zones live in the other maps and give -1
// here.
int DlgPaging::RowOfObject(const Observable* object) const {
    const auto found = row_of_.find(object);
    return found == row_of_.end() ? -1 : found->second;
}

int DlgPaging::RowOf(const Station* station) const {
    return RowOfObject(station);
}

int DlgPaging::RowOf(const AudioOut* output) const {
    return RowOfObject(output);
}

// Header rows and rows past the end give null, as does a row whose station is gone or which holds
// an output.
Station* DlgPaging::RowStation(int row) const {
    const int data = DataRow(row);
    return data >= 0 && data < static_cast<int>(rows_.size()) ? rows_[data].station : nullptr;
}

AudioOut* DlgPaging::RowOutput(int row) const {
    const int data = DataRow(row);
    return data >= 0 && data < static_cast<int>(rows_.size()) ? rows_[data].output : nullptr;
}

// Clears every row and lookup table so nothing refers to model objects any more; Rebuild begins
// with this too.
void DlgPaging::DropPointers() {
    rows_.clear();
    row_of_.clear();
    unit_slot_.clear();
    zone_number_.clear();
    unit_first_row_.clear();
    unit_station_count_.clear();
}

void DlgPaging::Rebuild() {
    // Starts from nothing: tables and watch list are cleared and the grid cut back to its header
    // rows before the system is read.
    DropPointers();
    Watched().Clear();
    System* system = CurrentSystem();
    grid_->SetRows(kHeaderRows);
    // Without a system only the leading columns remain, ports up to 65535 are allowed, and both
    // fields and the range text are still reloaded.
    if (system == nullptr) {
        highest_port_ = 65535;
        zone_count_ = 0;
        grid_->SetCols(kLeadingCols);
        digits_binding_->Reload(true);
        port_binding_->Reload(true);
        ShowRange();
        return;
    }
    const int units = system->GetUnitCount();
    // For 3 units this is 65524, and a start port there makes ShowRange end at 65524 + 11 = 65535.
    highest_port_ = 65536 - 4 * units;
    zone_count_ = ZonesFor(system->GetPagNoDigits(), system->GetMaxPagingZone());

    // Rows: each unit's station lines, then its audio outputs, in slot order.
    unit_first_row_.assign(static_cast<size_t>(units) + 1, -1);
    // Both tables are indexed by slot from 1, hence one extra entry; slot 0 and slots without a
    // unit keep first row -1 and count 0.
    unit_station_count_.assign(static_cast<size_t>(units) + 1, 0);
    row_of_.reserve(static_cast<size_t>(units) * 18);
    for (int slot = 1; slot <= units; ++slot) {
        Exchange* unit = system->GetExchange(slot);
        // A slot without a unit adds no rows, so later units simply follow the previous one.
        if (unit == nullptr) {
            continue;
        }
        Watched().Add(unit);
        unit_slot_[unit] = slot;
        unit_first_row_[slot] = kHeaderRows + static_cast<int>(rows_.size());
        unit_station_count_[slot] = unit->GetStationCount();
        for (int line = 1; line <= unit->GetStationCount(); ++line) {
            Station* station = unit->GetStation(line);
            // A line without a station still gets a row, so line n always sits n - 1 rows below
            // the unit's first row, which OnWatchedReplaced relies on.
            rows_.push_back(Row{station, nullptr, slot});
            if (station != nullptr) {
                row_of_[station] = kHeaderRows + static_cast<int>(rows_.size()) - 1;
                Watched().Add(station);
            }
        }
        for (int n = 1; n <= unit->GetAudioOutCount(); ++n) {
            AudioOut* output = unit->GetAudioOut(n);
            // Outputs likewise keep one row per number, null or not, directly after the unit's
            // station rows.
            rows_.push_back(Row{nullptr, output, slot});
            if (output != nullptr) {
                row_of_[output] = kHeaderRows + static_cast<int>(rows_.size()) - 1;
                Watched().Add(output);
            }
        }
    }
    // Every zone up to the highest is watched, not only the visible ones; OnWatchedUpdate ignores
    // member notices of zones beyond zone_count_.
    for (int zone = 1; zone <= system->GetMaxPagingZone(); ++zone) {
        if (Paging* paging = system->GetPagingZone(zone)) {
            zone_number_[paging] = zone;
            Watched().Add(paging);
        }
    }

    grid_->SetCols(kLeadingCols + zone_count_);
    grid_->SetRows(kHeaderRows + static_cast<int>(rows_.size()));
    for (int row = kHeaderRows; row < grid_->Rows(); ++row) {
        FillRowTexts(row);
        // Output rows start hidden unless their output is in PA paging mode.
        if (rows_[DataRow(row)].output != nullptr) {
            ApplyOutputMode(row);
        }
    }
    FillZoneColumns(1, zone_count_);
    // Reloaded after zone_count_ and highest_port_ are set, so the fields check against the new
    // limits.
    digits_binding_->Reload(true);
    port_binding_->Reload(true);
    ShowRange();
}

void DlgPaging::FillRowTexts(int row) {
    const Row& entry = rows_[DataRow(row)];
    // The unit is looked up from the system by slot each time rather than kept in the row.
    const Exchange* unit = CurrentSystem() != nullptr && entry.slot > 0
                               ? CurrentSystem()->GetExchange(entry.slot)
                               : nullptr;
    grid_->SetText(row, kColType, DlgSystemList::TypeText(unit));
    grid_->SetText(row, kColUnitNumber, unit != nullptr ? QString::number(unit->GetExId()) : "");
    grid_->SetText(row, kColUnitName, unit != nullptr ? FromModel(unit->GetExName()) : "");
    if (entry.station != nullptr) {
        grid_->SetText(row, kColLine, tr("LINE %1").arg(entry.station->GetStaId()));
        grid_->SetText(row, kColStationNumber, NumberText(*entry.station));
        grid_->SetText(row, kColStationName, FromModel(entry.station->GetStaName()));
    } else if (entry.output != nullptr) {
        // PA rows have no station number or name, so both show a dash.
        grid_->SetText(row, kColLine, tr("PA %1").arg(entry.output->GetId()));
        grid_->SetText(row, kColStationNumber, QStringLiteral("-"));
        grid_->SetText(row, kColStationName, QStringLiteral("-"));
    }
}

void DlgPaging::ApplyOutputMode(int row) {
    AudioOut* output = RowOutput(row);
    // Hidden rather than removed, so row numbers stay fixed and the row comes back when the mode
    // returns to PA_PAG.
    grid_->SetRowHidden(row, output == nullptr || !IsPaPaging(*output));
}

void DlgPaging::FillZoneColumns(int first, int last) {
    System* system = CurrentSystem();
    // An empty range does nothing: shrinking from 2 digits to 1 calls this with 100 and 9.
    if (system == nullptr || first > last) {
        return;
    }
    const int left = ColumnOfZone(first);
    const int right = ColumnOfZone(last);
    for (int zone = first; zone <= last; ++zone) {
        const Paging* paging = system->GetPagingZone(zone);
        grid_->SetText(0, ColumnOfZone(zone), tr("ZONE %1").arg(zone));
        grid_->SetText(1, ColumnOfZone(zone),
                       paging != nullptr ? FromModel(paging->GetName()) : QString());
    }
    // Clears the whole range first so members removed elsewhere lose their tick, hidden rows
    // included; then each zone's members are ticked once instead of asking the zone cell by cell.
    app::GridModel& model = grid_->Model();
    for (int row = kHeaderRows; row < grid_->Rows(); ++row) {
        for (int col = left; col <= right; ++col) {
            model.SetCheck(row, col, app::CellCheck::Unchecked);
        }
    }
    // One pass over the members of each zone.
    for (int zone = first; zone <= last; ++zone) {
        const Paging* paging = system->GetPagingZone(zone);
        if (paging == nullptr) {
            continue;
        }
        const int col = ColumnOfZone(zone);
        for (const Station* station : paging->GetStations()) {
            const int row = RowOfObject(station);
            // A member with no row in this grid is skipped.
            if (row >= 0) {
                model.SetCheck(row, col, app::CellCheck::Checked);
            }
        }
        for (const AudioOut* output : paging->GetPaOutputs()) {
            const int row = RowOfObject(output);
            if (row >= 0) {
                model.SetCheck(row, col, app::CellCheck::Checked);
            }
        }
    }
}

void DlgPaging::ShowRange() {
    const System* system = CurrentSystem();
    int last = 0;
    if (system != nullptr) {
        const int units = system->GetUnitCount();
        // The range ends four ports per unit after the start, less one: start 5000 with 2 units
        // shows to 5007; no units shows the start, no system shows 0.
        last = system->GetMulticastStartPort() + (units >= 1 ? 4 * units - 1 : 0);
    }
    range_label_->setText(tr(" to %1(UDP)").arg(last));
}

bool DlgPaging::ChangeDigits(const QString& text) {
    System* system = CurrentSystem();
    if (system == nullptr) {
        return false;
    }
    // Text that is not a number becomes 0 and is left to SetPagNoDigits to accept or refuse.
    const int digits = text.trimmed().toInt();
    // An unchanged count is accepted without touching the system or the grid.
    if (digits == system->GetPagNoDigits()) {
        return true;
    }
    if (!system->SetPagNoDigits(digits)) {
        return false;
    }
    // From 1 digit to 2, 9 columns become 99 and only zones 10 to 99 are filled; from 2 to 1 the
    // extra columns are just cut off.
    const int before = zone_count_;
    zone_count_ = ZonesFor(digits, system->GetMaxPagingZone());
    grid_->SetCols(kLeadingCols + zone_count_);
    // New columns show the members their zones already have.
    FillZoneColumns(before + 1, zone_count_);
    return true;
}

bool DlgPaging::ChangePort(const QString& text) {
    System* system = CurrentSystem();
    bool number = false;
    const int port = text.trimmed().toInt(&number);
    // The range is checked here as well, against the same highest_port_ the binding uses as its
    // maximum.
    if (system == nullptr || !number || port < 1 || port > highest_port_ ||
        !system->SetMulticastStartPort(port)) {
        return false;
    }
    // The range label moves only once the system has taken the new port.
    ShowRange();
    return true;
}

void DlgPaging::OnBeforeEdit(int row, int col, bool* cancel) {
    // Only zone columns count; row 0 holds the fixed ZONE n titles, and nothing edits without a
    // system.
    const bool zone_column = col >= kLeadingCols && col < kLeadingCols + zone_count_;
    // The zone names (header row 1) and the data cells of the zone columns.
    if (!zone_column || row == 0 || CurrentSystem() == nullptr) {
        *cancel = true;
        return;
    }
    // A data row whose station or output is gone has nothing to add to a zone.
    if (row >= kHeaderRows && RowStation(row) == nullptr && RowOutput(row) == nullptr) {
        *cancel = true;
    }
}

void DlgPaging::OnCellClicked(int row, int col) {
    // One click on a zone name opens its editor at once.
    if (row == 1 && col >= kLeadingCols && col < kLeadingCols + zone_count_) {
        grid_->EditCell(row, col);
    }
}

void DlgPaging::OnValidateEdit(int row, int col, const QString& text, bool* cancel) {
    System* system = CurrentSystem();
    // Only the name row is checked here; column kLeadingCols + n - 1 holds zone n, so column 6 is
    // zone 1, and anything else is cancelled.
    Paging* zone = system != nullptr && row == 1 && col >= kLeadingCols
                       ? system->GetPagingZone(col - kLeadingCols + 1)
                       : nullptr;
    if (zone == nullptr) {
        *cancel = true;
        return;
    }
    // An unchanged name is accepted without writing it.
    if (text == FromModel(zone->GetName())) {
        return;
    }
    // The name is written as Latin-1 bytes and read back; a refused name, or one that reads back
    // different, cancels the edit and posts the warning through Deferred.
    if (!zone->SetName(text.toLatin1().toStdString()) ||
        FromModel(zone->GetName()) != text) {  // a character Latin-1 cannot hold
        *cancel = true;
        Deferred().PostWarning(tr("Enter using up to 8 characters."));
        return;
    }
}

void DlgPaging::OnCellChanged(int row, int col) {
    System* system = CurrentSystem();
    // Changes while rebuilding are ignored, as are header rows, leading columns and columns past
    // the visible zones.
    if (Rebuilding() || system == nullptr || row < kHeaderRows || col < kLeadingCols ||
        col >= kLeadingCols + zone_count_) {
        return;
    }
    Paging* zone = system->GetPagingZone(col - kLeadingCols + 1);
    if (zone == nullptr) {
        return;
    }
    const bool ticked = grid_->IsChecked(row, col);
    bool member = false;
    // Kept so the zone is only marked changed when membership really moved.
    bool before = false;
    if (Station* station = RowStation(row)) {
        before = zone->HasStation(station);
        if (ticked) {
            zone->AddStation(station);
        } else {
            zone->RemoveStation(station);
        }
        member = zone->HasStation(station);
    } else if (AudioOut* output = RowOutput(row)) {
        before = zone->HasPaOutput(output);
        if (ticked) {
            zone->AddPaOutput(output);
        } else {
            zone->RemovePaOutput(output);
        }
        member = zone->HasPaOutput(output);
    }
    // A refusal (a full zone) leaves the cell as the zone has it.
    if (member != ticked) {
        grid_->SetChecked(row, col, member);
    }
    // applying_ marks the notice as the page's own, so OnWatchedUpdate does not refill a column
    // that already shows the change.
    if (member != before) {
        applying_ = true;
        zone->SetChanged();
        zone->NotifyObservers(kHintMembers);
        applying_ = false;
    }
}

void DlgPaging::OnWatchedUpdate(Observable* source, Hint hint) {
    if (const auto zone = zone_number_.find(source); zone != zone_number_.end()) {
        // A member notice refills just that one column, and only for a visible zone the page did
        // not change itself.
        if (hint == kHintMembers && !applying_ && zone->second <= zone_count_) {
            FillZoneColumns(zone->second, zone->second);
        }
        return;
    }
    if (const auto unit = unit_slot_.find(source); unit != unit_slot_.end()) {
        if (hint == kHintExName) {
            // Every row of the unit, the hidden PA rows too: they show the
            // name when their output returns to PA paging.
            const int slot = unit->second;
            for (size_t i = 0; i < rows_.size(); ++i) {
                // Matches by slot across stations and outputs alike, so every row of the renamed
                // unit gets the new name.
                if (rows_[i].slot == slot) {
                    grid_->SetText(kHeaderRows + static_cast<int>(i), kColUnitName,
                                   FromModel(static_cast<Exchange*>(source)->GetExName()));
                }
            }
        }
        return;
    }
    // What is left are station and output rows; an object with no row is ignored.
    const int row = RowOfObject(source);
    if (row < 0) {
        return;
    }
    if (Station* station = RowStation(row)) {
        if (hint == kHintStaNo) {
            grid_->SetText(row, kColStationNumber, NumberText(*station));
        } else if (hint == kHintStaName) {
            grid_->SetText(row, kColStationName, FromModel(station->GetStaName()));
        }
    } else if (hint == kHintAudioOutMode) {
        ApplyOutputMode(row);
    }
}

void DlgPaging::OnWatchedReplaced(Observable* successor) {
    if (auto* station = dynamic_cast<Station*>(successor)) {
        // The successor stands on the same line of the same unit.
        const int slot = station->GetExNo();
        // A slot outside the tables means the layout no longer matches, so the grid is rebuilt.
        if (slot < 1 || slot >= static_cast<int>(unit_first_row_.size())) {
            ScheduleRebuild();
            return;
        }
        const int row = unit_first_row_[slot] + station->GetStaId() - 1;
        Station* old = RowStation(row);
        // The row must still hold a station of the same slot; otherwise the tables no longer match
        // and a rebuild follows.
        if (row < kHeaderRows || old == nullptr || rows_[DataRow(row)].slot != slot) {
            ScheduleRebuild();
            return;
        }
        // The old station leaves row_of_ so later notices from it find no row.
        row_of_.erase(old);
        rows_[DataRow(row)].station = station;
        row_of_[station] = row;
        FillRowTexts(row);
        return;
    }
    if (auto* output = dynamic_cast<AudioOut*>(successor)) {
        // After the unit's station lines, by the output's number.
        const int slot = output->GetExNo();
        // Outputs follow the unit's station rows: with first row 2 and 8 stations, output 1 is on
        // row 10.
        const int row =
            slot >= 1 && slot < static_cast<int>(unit_first_row_.size())
                ? unit_first_row_[slot] + unit_station_count_[slot] + output->GetId() - 1
                : -1;
        // A row of -1 yields no output here, so a bad slot also ends in a rebuild.
        AudioOut* old = RowOutput(row);
        if (row < kHeaderRows || old == nullptr || rows_[DataRow(row)].slot != slot) {
            ScheduleRebuild();
            return;
        }
        row_of_.erase(old);
        rows_[DataRow(row)].output = output;
        row_of_[output] = row;
        // The successor may be in another mode, so the row's visibility is worked out again.
        ApplyOutputMode(row);
        return;
    }
    // Another unit model may bring another number of lines and outputs.
    ScheduleRebuild();
}

void DlgPaging::OnWatchedGone(Observable* gone) {
    const int row = RowOfObject(gone);
    if (row >= 0) {
        // The row stays, emptied but keeping its slot, so RowStation and RowOutput give null until
        // the scheduled rebuild.
        rows_[DataRow(row)] = Row{nullptr, nullptr, rows_[DataRow(row)].slot};
        row_of_.erase(gone);
    }
    // Removed from every lookup whatever kind it was, since only one of these maps can hold it.
    unit_slot_.erase(gone);
    zone_number_.erase(gone);
    ScheduleRebuild();
}

}  // namespace vr6200::pages
