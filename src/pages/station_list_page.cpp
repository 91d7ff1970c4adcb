/*
 * Lists one grid row per station line of every unit in the current system whose model is not
 * kModelNone, above a field bound to the system's station-number digit count and a
 * collective-setup button. Rebuild fills rows_ and row_of_ (station pointer to grid row) and
 * registers each listed unit and station with Watched(); later notifications refill single rows,
 * rebind a row to a successor station, or schedule a full rebuild when a unit changes. A grid edit
 * passes OnBeforeEdit, then OnValidateEdit, which writes names and numbers, then OnAfterEdit,
 * which changes the type. MarkSharedNumbers colours Station No. cells whose number appears on more
 * than one row, and applying_ holds it back until a collective change ends.
 */
#include "pages/station_list_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "dialogs/dialog_runner.h"
#include "dialogs/grid_widget.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/station.h"
#include "model/system.h"
#include "pages/collective_setup_dialog.h"
#include "pages/field_binding.h"
#include "pages/model_text.h"

namespace vr6200::pages {
namespace {

// The "Type" list's entry for "NONE": blank (a space, as empty entries are
// not list items), read back as "NONE".
const QString kBlankType = QStringLiteral(" ");

// Foreground of a Station No. cell whose number is shared; MarkSharedNumbers sets an invalid
// QColor to return a cell to the default.
const QColor kSharedNumber(Qt::red);

}  // namespace

DlgStationList::DlgStationList(QWidget* parent) : ConfigPage(parent) {
    setObjectName(QStringLiteral("station_list_page"));

    digits_field_ = new QLineEdit(this);
    digits_field_->setObjectName(QStringLiteral("station_no_digits"));
    digits_field_->setMaximumWidth(40);
    FieldRule rule;
    // Shows nothing while there is no system or the page is detached, so the field never shows a
    // stale count.
    rule.read = [this] {
        const System* system = CurrentSystem();
        return system == nullptr || Detached() ? QString()
                                               : QString::number(system->GetStaNoDigits());
    };
    // Refuses non-numeric text, including an empty field, since toInt fails on it, and any count
    // that SetStaNoDigits answers with 0.
    rule.write = [this](const QString& text) {
        System* system = CurrentSystem();
        bool ok = false;
        const int digits = text.trimmed().toInt(&ok);
        if (system == nullptr || Detached() || !ok || system->SetStaNoDigits(digits) == 0) {
            return false;  // the old value returns
        }
        // With a null hint, OnSystemUpdate below only reloads this field and schedules no rebuild.
        system->NotifyObservers(nullptr);
        return true;
    };
    // At most one digit can be typed, so the count stays within 0–9 before the model checks it.
    rule.allowed = QStringLiteral("[0-9]{0,1}");
    digits_binding_ = new FieldBinding(digits_field_, std::move(rule));

    collective_button_ = new QPushButton(tr("Collective setup"), this);
    collective_button_->setObjectName(QStringLiteral("collective_setup_button"));
    connect(collective_button_, &QPushButton::clicked, this, &DlgStationList::OpenCollective);

    // Row 0 is the fixed header, so grid row r shows rows_[r - 1] throughout this class.
    grid_ = new app::GridWidget(this);
    grid_->setObjectName(QStringLiteral("station_list"));
    grid_->SetCols(kColumns);
    grid_->SetRows(1);
    grid_->SetFixedRows(1);
    const QString headers[kColumns] = {tr("Equipment No."), tr("Equipment name"), tr("Line No."),
                                       tr("Station No."),   tr("Station name"),   tr("Type")};
    const int widths[kColumns] = {95, 110, 60, 85, 100, 110};
    for (int col = 0; col < kColumns; ++col) {
        grid_->SetText(0, col, headers[col]);
        grid_->SetColWidth(col, widths[col]);
    }
    // The equipment and line columns describe where a station sits and cannot be edited;
    // OnBeforeEdit cancels them as well.
    grid_->SetColReadOnly(kColExNo, true);
    grid_->SetColReadOnly(kColExName, true);
    grid_->SetColReadOnly(kColLine, true);
    // Several rows can be selected so OpenCollective can apply to a selection.
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(grid_, &app::GridWidget::BeforeEdit, this, &DlgStationList::OnBeforeEdit);
    connect(grid_, &app::GridWidget::ValidateEdit, this, &DlgStationList::OnValidateEdit);
    connect(grid_, &app::GridWidget::AfterEdit, this, &DlgStationList::OnAfterEdit);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Station No. digits:"), this));
    top->addWidget(digits_field_);
    top->addStretch(1);
    top->addWidget(collective_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    // Fills the grid once at construction; later fills come through Rebuild or ScheduleRebuild.
    Rebuild();
}

DlgStationList::~DlgStationList() = default;

// Rows count from 1 like grid rows; row 0, the header, and rows past the end give null.
Station* DlgStationList::RowStation(int row) const {
    return row >= 1 && row <= RowCount() ? rows_[row - 1].station : nullptr;
}

// Returns 0 for the header and for rows out of range.
int DlgStationList::RowSlot(int row) const {
    return row >= 1 && row <= RowCount() ? rows_[row - 1].slot : 0;
}

int DlgStationList::RowLine(int row) const {
    return row >= 1 && row <= RowCount() ? rows_[row - 1].line : 0;
}

// Rows out of range are never marked.
bool DlgStationList::NumberMarked(int row) const {
    return row >= 1 && row <= RowCount() && marked_[row - 1] != 0;
}

// Gives -1 for anything not in row_of_, which includes every unit, so callers can tell units from
// listed stations.
int DlgStationList::RowOf(const Observable* station) const {
    const auto found = row_of_.find(station);
    return found == row_of_.end() ? -1 : found->second;
}

// Keeps row_of_ in step with rows_: the old station's entry is dropped before the new one is
// added. row must lie in 1..RowCount(); it is not checked here.
void DlgStationList::SetRowStation(int row, Station* station) {
    Row& entry = rows_[row - 1];
    if (entry.station != nullptr) {
        row_of_.erase(entry.station);
    }
    entry.station = station;
    if (station != nullptr) {
        row_of_[station] = row;
    }
}

// The models arrive as one '|'-separated string; empty pieces are skipped and kModelNone is
// dropped, because the blank first entry of the Type list stands for it.
QStringList DlgStationList::TypeNames() const {
    QStringList names;
    System* system = CurrentSystem();
    if (system == nullptr) {
        return names;
    }
    const QString all = FromModel(system->GetStaManager().GetModelNames());
    for (const QString& name : all.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (name != QLatin1String(kModelNone)) {
            names.append(name);
        }
    }
    return names;
}

// Clears the station pointers but keeps the rows, so the grid keeps its shape until the next
// Rebuild.
void DlgStationList::DropPointers() {
    for (Row& row : rows_) {
        row.station = nullptr;
    }
    row_of_.clear();
}

// Counted in rebuilds_, which Rebuilds() reports, so a full fill can be told apart from a one-row
// refill.
void DlgStationList::Rebuild() {
    ++rebuilds_;
    rows_.clear();
    row_of_.clear();
    // The watch list is emptied and refilled, so only the units and stations listed now send
    // notifications.
    Watched().Clear();
    System* system = CurrentSystem();
    if (system != nullptr && !Detached()) {
        // Slots run from 1 to GetMaxExchange(); empty slots and kModelNone units get no rows.
        for (int slot = 1; slot <= system->GetMaxExchange(); ++slot) {
            Exchange* unit = system->GetExchange(slot);
            if (unit == nullptr || unit->GetModelName() == std::string_view(kModelNone)) {
                continue;
            }
            Watched().Add(unit);
            for (int line = 1; line <= unit->GetStationCount(); ++line) {
                Station* station = unit->GetStation(line);
                // A row is added for every line, even one with no station; such a row shows blanks
                // and OnBeforeEdit refuses to edit it.
                rows_.push_back(Row{slot, line, station});
                if (station != nullptr) {
                    // After push_back, RowCount() is this row's 1-based index.
                    row_of_[station] = RowCount();
                }
                Watched().Add(station);
            }
        }
        // The blank entry comes first so that clearing a Type cell reads back as kModelNone in
        // ChangeType.
        grid_->SetColComboList(kColType,
                               kBlankType + QLatin1Char('|') + TypeNames().join(QLatin1Char('|')));
    }
    // marked_ starts at all zero because the rows are new, so MarkSharedNumbers paints every
    // shared number afresh.
    marked_.assign(rows_.size(), 0);
    grid_->SetRows(1 + RowCount());
    for (int row = 1; row <= RowCount(); ++row) {
        FillRow(row);
    }
    MarkSharedNumbers();
    digits_binding_->Reload();
    // The button is disabled while there is nothing to apply collective choices to.
    collective_button_->setEnabled(system != nullptr && !Detached());
}

// Writes the grid row from its station; when the station is gone or the slot no longer holds a
// unit, every cell is cleared.
void DlgStationList::FillRow(int row) {
    const Row& entry = rows_[row - 1];
    const Station* station = entry.station;
    const System* system = CurrentSystem();
    const Exchange* unit = system != nullptr ? system->GetExchange(entry.slot) : nullptr;
    if (station == nullptr || unit == nullptr) {
        for (int col = 0; col < kColumns; ++col) {
            grid_->SetText(row, col, QString());
        }
        return;
    }
    grid_->SetText(row, kColExNo, QString::number(entry.slot));
    grid_->SetText(row, kColExName, FromModel(unit->GetExName()));
    grid_->SetText(row, kColLine, QString::number(entry.line));
    grid_->SetText(row, kColStaNo, FromModel(station->GetStaNo()));
    grid_->SetText(row, kColStaName, FromModel(station->GetStaName()));
    const char* model = station->GetModelName();
    // kModelNone shows as an empty cell, which matches the blank entry of the Type list.
    grid_->SetText(row, kColType,
                   model == std::string_view(kModelNone) ? QString() : QString::fromLatin1(model));
}

// Counts each number held by a station that HasNumber over all rows, then marks the rows whose
// count is above 1; rows numbered 101, 102, 101 mark rows 1 and 3 but not row 2.
void DlgStationList::MarkSharedNumbers() {
    std::unordered_map<std::string, int> uses;
    uses.reserve(rows_.size());
    for (const Row& row : rows_) {
        if (row.station != nullptr && row.station->HasNumber()) {
            ++uses[row.station->GetStaNo()];
        }
    }
    for (int i = 0; i < RowCount(); ++i) {
        const Station* station = rows_[i].station;
        const bool shared =
            station != nullptr && station->HasNumber() && uses[station->GetStaNo()] > 1;
        // Only cells whose mark changes are repainted.
        if (static_cast<bool>(marked_[i]) != shared) {
            marked_[i] = shared;
            grid_->SetForeColor(i + 1, kColStaNo, shared ? kSharedNumber : QColor());
        }
    }
}

// A null hint, or no system at all, only reloads the digit field.
void DlgStationList::OnSystemUpdate(Hint hint) {
    // A unit as the hint: it was inserted, removed or given another model.
    System* system = CurrentSystem();
    if (system == nullptr || hint == nullptr) {
        digits_binding_->Reload();
        return;
    }
    // Only a hint that is the unit in some slot of the system rebuilds the table; any other hint
    // is ignored.
    for (int slot = 1; slot <= system->GetMaxExchange(); ++slot) {
        if (static_cast<const void*>(system->GetExchange(slot)) == hint) {
            ScheduleRebuild();
            return;
        }
    }
}

void DlgStationList::OnWatchedUpdate(Observable* source, Hint hint) {
    // From a unit only the name hint matters; every row whose slot equals the unit's GetExId gets
    // the new equipment name.
    if (auto* unit = dynamic_cast<Exchange*>(source)) {
        if (hint == kHintExName) {
            for (int row = 1; row <= RowCount(); ++row) {
                if (rows_[row - 1].slot == unit->GetExId()) {
                    grid_->SetText(row, kColExName, FromModel(unit->GetExName()));
                }
            }
        }
        return;
    }
    // Sources that are no longer listed are ignored.
    const int row = RowOf(source);
    if (row < 0) {
        return;
    }
    if (hint == kHintStaNo || hint == kHintStaName) {
        FillRow(row);
        // During ApplyCollective the marking waits until every row has been written, so it runs
        // once rather than once per row.
        if (hint == kHintStaNo && !applying_) {
            MarkSharedNumbers();
        }
    }
}

// Rebinds the row whose slot and line now hold the successor station; if no row matches, the table
// is rebuilt.
void DlgStationList::OnWatchedReplaced(Observable* successor) {
    if (dynamic_cast<Exchange*>(successor) != nullptr) {
        // Another unit model may have another number of lines.
        ScheduleRebuild();
        return;
    }
    auto* station = dynamic_cast<Station*>(successor);
    System* system = CurrentSystem();
    if (station == nullptr || system == nullptr) {
        return;
    }
    // The successor stands on the line of the object it replaced.
    for (int row = 1; row <= RowCount(); ++row) {
        Row& entry = rows_[row - 1];
        const Exchange* unit = system->GetExchange(entry.slot);
        if (unit != nullptr && unit->GetStation(entry.line) == station) {
            SetRowStation(row, station);
            FillRow(row);
            if (!applying_) {
                MarkSharedNumbers();
            }
            return;
        }
    }
    ScheduleRebuild();
}

// The row is blanked at once so that no row keeps a pointer to the dead station, and the rebuild
// that follows reshapes the table.
void DlgStationList::OnWatchedGone(Observable* gone) {
    const int row = RowOf(gone);
    if (row > 0) {
        SetRowStation(row, nullptr);
        FillRow(row);
        ScheduleRebuild();
    }
}

// Blank type text means kModelNone. A model equal to the current one counts as done without
// touching the unit.
bool DlgStationList::ChangeType(int row, const QString& type) {
    System* system = CurrentSystem();
    Station* station = RowStation(row);
    if (system == nullptr || station == nullptr) {
        return false;
    }
    const QString model =
        type.trimmed().isEmpty() ? QString::fromLatin1(kModelNone) : type.trimmed();
    if (model == QString::fromLatin1(station->GetModelName())) {
        return true;
    }
    Exchange* unit = system->GetExchange(RowSlot(row));
    // Refuses when the unit at the row's slot no longer holds this station on the row's line.
    if (unit == nullptr || unit->GetStation(RowLine(row)) != station) {
        return false;
    }
    // The new object takes the old one's observers: the row follows it.
    Station* created = unit->ChangeStationModel(RowLine(row), ToModel(model));
    if (created == nullptr) {
        return false;  // the unit refused the model: the row keeps its station
    }
    // The row and the watch list follow the new object, so later edits reach it.
    SetRowStation(row, created);
    Watched().Add(created);
    return true;
}

// Cancels editing of the header, the three read-only columns and rows without a station; Station
// No., Station name and Type stay editable.
void DlgStationList::OnBeforeEdit(int row, int col, bool* cancel) {
    if (row < 1 || col == kColExNo || col == kColExName || col == kColLine ||
        RowStation(row) == nullptr) {
        *cancel = true;
    }
}

// Writes Station name and Station No. straight to the station; a refusal cancels the edit so the
// cell keeps its old text. Type is handled in OnAfterEdit.
void DlgStationList::OnValidateEdit(int row, int col, const QString& typed, bool* cancel) {
    Station* station = RowStation(row);
    System* system = CurrentSystem();
    if (station == nullptr || system == nullptr) {
        *cancel = true;
        return;
    }
    const QString text = typed.trimmed();
    // Unchanged text is accepted without a write or a notification.
    if (text == grid_->Text(row, col)) {
        return;
    }
    QString refusal;
    if (col == kColStaName) {
        if (station->SetStaName(ToModel(text)) != 0) {
            station->SetChanged();
            // The hint brings OnWatchedUpdate back here to refill the row and, for a number, to
            // mark shared numbers.
            station->NotifyObservers(kHintStaName);
        } else {
            refusal = tr("Enter using up to 8 characters.");
        }
    } else if (col == kColStaNo) {
        if (station->SetStaNo(ToModel(text)) != 0) {
            station->SetChanged();
            station->NotifyObservers(kHintStaNo);
        } else {
            refusal = tr("Enter %1 digits number.").arg(system->GetStaNoDigits());
        }
    }
    if (!refusal.isEmpty()) {
        *cancel = true;
        // Shown once the editor has closed.
        Deferred().PostWarning(refusal);
    }
}

// The Type column is applied only after the edit closes; FillRow then shows the model the station
// really has, so a refused type falls back to the old one.
void DlgStationList::OnAfterEdit(int row, int col) {
    if (RowStation(row) == nullptr) {
        return;
    }
    if (col == kColType) {
        ChangeType(row, grid_->Text(row, col));
    }
    FillRow(row);  // the cell shows what the station holds now
}

// Applies type, numbered names and consecutive numbers to every row, or only to the selected rows,
// in table order.
void DlgStationList::ApplyCollective(const CollectiveChoices& choices,
                                     const std::vector<int>& selected) {
    System* system = CurrentSystem();
    if (system == nullptr || Detached()) {
        return;
    }
    std::vector<int> range;
    // Out-of-range rows are dropped, and sorting and dedupe put each selected row in once, in
    // table order.
    if (choices.selected_only) {
        for (int row : selected) {
            if (row >= 1 && row <= RowCount()) {
                range.push_back(row);
            }
        }
        std::sort(range.begin(), range.end());
        range.erase(std::unique(range.begin(), range.end()), range.end());
    } else {
        for (int row = 1; row <= RowCount(); ++row) {
            range.push_back(row);
        }
    }
    const int digits = system->GetStaNoDigits();
    applying_ = true;
    // position counts every row in range, including those skipped for having no station, so names
    // and numbers follow a row's place in the range.
    int position = 0;
    for (int row : range) {
        ++position;
        if (RowStation(row) == nullptr) {
            continue;
        }
        if (choices.change_type) {
            ChangeType(row, choices.type);
        }
        // Read again because ChangeType may have replaced the row's station.
        Station* station = RowStation(row);
        if (choices.assign_names &&
            station->SetStaName(ToModel(choices.name + QString::number(position))) != 0) {
            station->SetChanged();
            station->NotifyObservers(kHintStaName);
        }
        // The number is zero-padded to the system's digit count; with start 10 and 3 digits, the
        // third row in range gets "012".
        if (choices.assign_numbers) {
            const QString number = QStringLiteral("%1").arg(choices.start_number + position - 1,
                                                            digits, 10, QLatin1Char('0'));
            if (station->SetStaNo(ToModel(number)) != 0) {
                station->SetChanged();
                station->NotifyObservers(kHintStaNo);
            }
        }
        FillRow(row);
    }
    // applying_ is cleared before the single marking pass that covers the whole change.
    applying_ = false;
    MarkSharedNumbers();
}

// Collects the selected data rows before the modal dialog opens and applies its choices only if
// accepted.
void DlgStationList::OpenCollective() {
    System* system = CurrentSystem();
    if (system == nullptr || Detached()) {
        return;
    }
    std::vector<int> selected;
    for (int row : grid_->SelectedRowList()) {
        if (row >= 1 && row <= RowCount()) {
            selected.push_back(row);
        }
    }
    DlgCollectiveSetup dialog(TypeNames(), RowCount(), static_cast<int>(selected.size()),
                              system->GetStaNoDigits(), this);
    // While the dialog was open the system may have been replaced or the page detached; the
    // choices are dropped then.
    if (app::RunDialog(dialog) != QDialog::Accepted || CurrentSystem() != system || Detached()) {
        return;
    }
    ApplyCollective(dialog.Choices(), selected);
}

}  // namespace vr6200::pages
