/*
 * Runs the unit scan tool: a grid of found units plus an Expected column, Scan and Configuration
 * buttons, menus and a status line. A scan::Scan engine and a NetworkSettingController run on a
 * QtReactor owned by the view. The view acts as the controller's ScanUi: messages, status,
 * progress, row updates and command states come in through it and become dialogs, grid contents
 * and enabled states. User commands and grid edits go back to the controller. A ScanSystemLink
 * supplies known models and the address range, stores the range, and compares the found units with
 * the system's units for the Expected column and the missing-units label.
 */
#include "app/scan_view.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "app/qt_reactor.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_scan_progress.h"
#include "dialogs/dlg_scan_settings.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "model/model_names.h"
#include "model/system.h"

namespace vr6200::app {

using scan::ScanColumn;

namespace {

// The controller's texts arrive in English, some filled in with printf-style
// values; each line is translated through its template and refilled.
QString TranslateScanText(const std::string& message) {
    // Every lookup below uses this one context, so the templates and the values filled into them
    // must be translated under it.
    static const char* const kContext = "vr6200::app::ScanView";
    static const std::vector<std::pair<QRegularExpression, const char*>> templates = [] {
        const char* const texts[] = {scan::text::kUnitsFound,      scan::text::kEnterNumber,
                                     scan::text::kEnterRangeCount, scan::text::kSearchEndedEarly,
                                     scan::text::kNotApplyingLine, scan::text::kNotFoundLine};
        std::vector<std::pair<QRegularExpression, const char*>> list;
        for (const char* text : texts) {
            QString pattern = QRegularExpression::escape(QString::fromLatin1(text));
            pattern.replace(QStringLiteral("%d"), QStringLiteral("(-?\\d+)"));
            pattern.replace(QStringLiteral("%s"), QStringLiteral("(.*)"));
            list.emplace_back(
                QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")), text);
        }
        return list;
    }();
    // Each line is looked up whole first; only a line without its own translation is tried against
    // the templates.
    QStringList lines = QString::fromStdString(message).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const QByteArray source = line.toUtf8();
        const QString exact = QCoreApplication::translate(kContext, source.constData());
        // translate() returns the line unchanged when the catalogue has no entry, and that is how
        // a missing exact translation is detected.
        if (exact != line) {
            line = exact;
            continue;
        }
        for (const auto& [pattern, text] : templates) {
            const QRegularExpressionMatch match = pattern.match(line);
            if (!match.hasMatch()) {
                continue;
            }
            QString translated = QCoreApplication::translate(kContext, text);
            // Captured values fill the translated template left to right, each into the first
            // remaining %d or %s. Each value is itself looked up first, so a translatable word is
            // replaced while a number comes back as it was.
            for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
                const QByteArray value = match.captured(i).toUtf8();
                const int at = translated.indexOf(QRegularExpression(QStringLiteral("%[ds]")));
                // A translation with fewer placeholders than captures simply drops the remaining
                // values.
                if (at < 0) {
                    break;
                }
                translated.replace(at, 2, QCoreApplication::translate(kContext, value.constData()));
            }
            line = translated;
            // Only the first matching template is used; a line that matches none is kept in
            // English.
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

scan::ScanNetwork ScanNetworkFromOptions(const AppOptions& options) {
    scan::ScanNetwork network;
    // A broadcast text that does not parse leaves the destination at the ScanNetwork default.
    if (const auto broadcast = net::ParseIpv4(options.broadcast)) {
        network.destination = *broadcast;
    }
    network.port = options.udp_port;
    if (!options.bind.empty()) {
        // Set to whatever ParseIpv4 returns, so an unparsable bind text leaves it without a value.
        network.bind_address = net::ParseIpv4(options.bind);
    }
    network.loopback_only = options.loopback_only;
    return network;
}

// --- the system link --------------------------------------------------------------

SystemScanLink::SystemScanLink(System& system, SaveSystemFile save)
    : system_(system), save_(std::move(save)) {}

std::vector<std::string> SystemScanLink::KnownTypes() const {
    std::vector<std::string> types;
    for (const std::string& name : system_.GetExManager().GetModelNames()) {
        // The placeholder model name is left out, so the controller gets only real model types.
        if (name != kModelNone) {
            types.push_back(name);
        }
    }
    return types;
}

std::string SystemScanLink::SystemName() const {
    return system_.GetSystemName();
}

scan::AssignmentRange SystemScanLink::AssignmentRange() const {
    scan::AssignmentRange range;
    range.start = system_.GetStartAddress();
    // The system's unsigned 32-bit count is narrowed to int for the scan range.
    range.count = static_cast<int>(system_.GetAssignCount());
    return range;
}

bool SystemScanLink::StoreAssignmentRange(const scan::AssignmentRange& range, QWidget* parent) {
    system_.SetStartAddress(range.start);
    system_.SetAssignCount(static_cast<std::uint32_t>(range.count));
    // The range is written into the system even when saving fails. The result is true only if a
    // save callback exists and reports success.
    return save_ && save_(parent);
}

std::optional<std::vector<site::UnitMatch>> SystemScanLink::CompareFound(
    const std::vector<site::FoundUnit>& found) const {
    // A system without units gives no comparison, which the view shows as an empty Expected column
    // and a hidden missing label.
    if (system_.GetUnits().empty()) {
        return std::nullopt;
    }
    return site::CompareFound(system_, found);
}

// --- the view -------------------------------------------------------------------------

ScanView::ScanView(ScanViewSetup setup, std::unique_ptr<ScanSystemLink> system, QWidget* parent)
    : FrameView(parent), system_(std::move(system)), reactor_(new QtReactor(this)) {
    // While a progress dialog is open, these ticks refresh its detail line every 250 ms.
    progress_ticks_ = new QTimer(this);
    progress_ticks_->setInterval(250);
    connect(progress_ticks_, &QTimer::timeout, this, &ScanView::UpdateProgressDetail);
    scan_ =
        std::make_unique<scan::Scan>(*reactor_, setup.network, setup.timings, setup.local_address);

    list_ = new GridWidget(this);
    // One column beyond the scan columns holds Expected; row 0 is the fixed header, so unit n is
    // in grid row n+1.
    list_->SetCols(scan::kScanColumnCount + 1);
    list_->SetRows(1);
    list_->SetFixedRows(1);
    const int widths[scan::kScanColumnCount] = {50, 130, 90, 110, 110, 110, 70, 90};
    for (int col = 0; col < scan::kScanColumnCount; ++col) {
        list_->SetText(0, col, tr(scan::kScanColumnHeaders[col]));
        list_->SetColWidth(col, widths[col]);
        // Columns are read-only unless the controller allows editing them, except the Select
        // column, which stays editable so its check box can be ticked.
        list_->SetColReadOnly(
            col, !scan::NetworkSettingController::IsEditable(static_cast<ScanColumn>(col)) &&
                     col != static_cast<int>(ScanColumn::kSelect));
    }
    list_->SetText(0, kExpectedColumn, tr("Expected"));
    list_->SetColWidth(kExpectedColumn, 200);
    list_->SetColReadOnly(kExpectedColumn, true);
    connect(list_, &GridWidget::ValidateEdit, this, &ScanView::OnValidateEdit);
    connect(list_, &GridWidget::AfterEdit, this, &ScanView::OnAfterEdit);
    connect(list_, &GridWidget::CellChanged, this, &ScanView::OnCellChanged);

    scan_button_ = new QPushButton(tr("Scan"), this);
    config_button_ = new QPushButton(tr("Configuration"), this);
    connect(scan_button_, &QPushButton::clicked, this, &ScanView::UnitScan);
    connect(config_button_, &QPushButton::clicked, this, &ScanView::Configuration);
    status_ = new QLabel(this);
    missing_ = new QLabel(this);
    missing_->setWordWrap(true);
    missing_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until CompareWithSystem has a comparison to show.
    missing_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scan_button_);
    buttons->addWidget(config_button_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(missing_);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    // The menu actions must exist before CommandsChanged sets their enabled states at the end of
    // the constructor.
    BuildMenus();
    // The models are collected once, when the view is created.
    scan::ScanUi& ui = *this;
    controller_ = std::make_unique<scan::NetworkSettingController>(*scan_, *reactor_, ui,
                                                                   system_->KnownTypes());
    CommandsChanged();
}

ScanView::~ScanView() {
    // The controller leaves the engine before the engine goes; both before
    // the reactor, a child that Qt deletes last.
    controller_.reset();
    scan_.reset();
}

void ScanView::BuildMenus() {
    file_menu_ = new QMenu(tr("&File"), this);
    save_ = file_menu_->addAction(tr("&Save"), this, &ScanView::SaveResult);
    file_menu_->addSeparator();
    close_ = file_menu_->addAction(tr("&Close\tAlt+F4"), this, &FrameView::CloseRequested);

    scan_menu_ = new QMenu(tr("&Scan"), this);
    unit_scan_ = scan_menu_->addAction(tr("Unit &scan"), this, &ScanView::UnitScan);
    configuration_ = scan_menu_->addAction(tr("&Configuration"), this, &ScanView::Configuration);
    QMenu* ip_menu = scan_menu_->addMenu(tr("&IP address"));
    auto_assign_ = ip_menu->addAction(tr("&Auto assignment"), this, &ScanView::AutoAssignment);
    range_ = ip_menu->addAction(tr("Assignment &range settings"), this,
                                &ScanView::AssignmentRangeSettings);
    subnet_mask_ =
        scan_menu_->addAction(tr("Subnet &mask setting"), this, &ScanView::SubnetMaskSetting);
    gateway_ = scan_menu_->addAction(tr("Default &gateway setting"), this,
                                     &ScanView::DefaultGatewaySetting);
    scan_menu_->addSeparator();
    select_all_ = scan_menu_->addAction(tr("Select &All"), this, &ScanView::SelectAll);

    help_menu_ = new QMenu(tr("&Help"), this);
    help_ = help_menu_->addAction(tr("Unit Scanning Tool &Help"), this, &ScanView::ShowHelp);
    help_menu_->addSeparator();
    help_menu_->addAction(tr("&About VR-6200 Software..."), this, &ScanView::AboutRequested);
}

QString ScanView::Title() const {
    return tr("Unit Scannning Tool - VR-6200 Software");
}

// --- commands ---------------------------------------------------------------------------

void ScanView::UnitScan() {
    // A false result means no search started; the view adds no message of its own.
    if (!controller_->StartSearch()) {
        return;
    }
    // The search still ends (with nothing found) at its time-out; say why.
    if (!scan_->LastError().empty()) {
        ShowMessageNow(
            tr("The search could not be sent: %1").arg(QString::fromStdString(scan_->LastError())));
    }
}

void ScanView::Configuration() {
    controller_->Configure();
}

void ScanView::AutoAssignment() {
    // The range is reloaded from the system each time, so a range stored through the settings
    // dialog applies to the next auto assignment.
    controller_->LoadAssignmentRange(system_->AssignmentRange());
    controller_->AutoAssign();
}

void ScanView::AssignmentRangeSettings() {
    controller_->LoadAssignmentRange(system_->AssignmentRange());
    // A reference into the controller, read only to preset the dialog with the current start
    // address and count.
    const scan::AssignmentRange& range = controller_->GetAssignmentRange();
    DlgScanRange dialog(
        QString::fromStdString(net::FormatIpv4(range.start)), range.count,
        [this](const std::string& start, int count) {
            // Called for each confirmation in the dialog; on success the controller already holds
            // the new range.
            if (controller_->SetAssignmentRange(start, count)) {
                return DlgScanRange::Refused::kNothing;
            }
            // The address is checked first; otherwise the count was refused.
            const std::optional<net::Ipv4Address> address = net::ParseIpv4(start);
            // The start text is parsed again here only to decide which field to flag: an
            // unparsable or non-host address blames the start, otherwise the count is blamed.
            return !address || !net::IsValidHostAddress(*address)
                       ? DlgScanRange::Refused::kStartAddress
                       : DlgScanRange::Refused::kCount;
        },
        this);
    // Only an accepted dialog writes the controller's range to the system and its file.
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    system_->StoreAssignmentRange(controller_->GetAssignmentRange(), this);
}

void ScanView::SubnetMaskSetting() {
    DlgScanAddress dialog(
        tr(scan::text::kSubnetMaskTitle), tr(scan::text::kSubnetMaskPrompt),
        QString::fromLatin1(scan::NetworkSettingController::kSubnetMaskPreset),
        [this](const std::string& typed) { return controller_->ApplySubnetMask(typed); }, this);
    RunDialog(dialog);
}

void ScanView::DefaultGatewaySetting() {
    DlgScanAddress dialog(
        tr(scan::text::kGatewayTitle), tr(scan::text::kGatewayPrompt),
        QString::fromLatin1(scan::NetworkSettingController::kGatewayPreset),
        [this](const std::string& typed) { return controller_->ApplyGateway(typed); }, this);
    RunDialog(dialog);
}

void ScanView::SelectAll() {
    controller_->SelectAll();
}

void ScanView::SaveResult() {
    namespace fs = std::filesystem;
    // The error_code overloads keep a failing current_path or is_directory from throwing; on
    // failure they give an empty path or false.
    std::error_code error;
    const fs::path current = fs::current_path(error);
    // Starts in a folder named after the system under the current directory if it exists,
    // otherwise in the current directory itself.
    const fs::path folder = current / system_->SystemName();
    SaveFileRequest request;
    request.caption = tr("Save As");
    request.start_folder =
        QString::fromStdString((fs::is_directory(folder, error) ? folder : current).string());
    request.default_name = QString::fromLatin1(scan::text::kCsvDefaultName);
    request.filter = tr(scan::text::kCsvFilter);
    request.default_suffix = QStringLiteral("csv");
    const std::optional<QString> path = Files().AskSaveFile(this, request);
    // A cancelled file dialog returns silently.
    if (!path) {
        return;
    }
    if (!scan_->ExportCsv(fs::path(path->toStdString()))) {
        ShowMessageNow(tr("The file %1 could not be written.").arg(*path));
    }
}

// --- what the controller tells the user ------------------------------------------------

void ScanView::ShowMessage(const std::string& message) {
    const QString english = QString::fromStdString(message);
    const QString text = TranslateScanText(message);
    // During a cell check, messages are queued and shown after the grid's validation handler
    // returns, so no message box opens mid-edit.
    if (in_cell_check_) {
        deferred_messages_.push_back(text);
        return;
    }
    // The count of a search is news, not a warning.
    static const QRegularExpression found = [] {
        const QStringList parts = QString::fromLatin1(scan::text::kUnitsFound).split("%d");
        QStringList escaped;
        for (const QString& part : parts) {
            escaped << QRegularExpression::escape(part);
        }
        return QRegularExpression("^" + escaped.join(QStringLiteral("\\d+")) + "$");
    }();
    ShowMessageNow(text, found.match(english).hasMatch() ? MsgIcon::Information : MsgIcon::Warning);
}

void ScanView::ShowMessageNow(const QString& message, MsgIcon icon) {
    // While a progress dialog is open, messages are parented to it so they appear above it.
    QWidget* parent = progress_ ? static_cast<QWidget*>(progress_) : this;
    Messages().Show(parent, MessageRequest{message, kAppCaption, icon, MsgButtons::Ok});
}

void ScanView::ShowHelp() {
    Messages().Show(
        this,
        MessageRequest{
            tr("Unit Scanning Tool\n\n"
               "Scan searches the local network for units for 5 seconds and lists every unit "
               "that answers: MAC address, model, IP address, subnet mask, default gateway, web "
               "port and name.\n\n"
               "To change network settings, tick the units in the Select column and enter their "
               "new IP address, subnet mask or default gateway in the list, or use Scan, IP "
               "address, Auto assignment and the subnet mask and default gateway settings. "
               "Configuration then writes the settings to the ticked units and resets them; "
               "after a wait of 20 seconds the network is searched again.\n\n"
               "File, Save writes the list as a CSV file."),
            kAppCaption, MsgIcon::Information, MsgButtons::Ok});
}

void ScanView::ShowDeferredMessages() {
    std::vector<QString> messages;
    // Swapped out first, so any message queued while these are shown goes into a fresh list
    // instead of the one being looped over.
    messages.swap(deferred_messages_);
    for (const QString& message : messages) {
        ShowMessageNow(message);
    }
}

void ScanView::SetStatus(const std::string& status) {
    status_->setText(TranslateScanText(status));
}

void ScanView::BeginProgress(const std::string& title, const std::string& message,
                             std::chrono::milliseconds fill_time) {
    // Finishes any previous dialog first, so at most one progress dialog exists at a time.
    EndProgress();
    progress_ =
        new DlgScanProgress(TranslateScanText(title), TranslateScanText(message), fill_time, this);
    progress_->Open();
    // Fills the detail at once instead of leaving it empty until the first 250 ms tick.
    UpdateProgressDetail();
    progress_ticks_->start();
}

void ScanView::UpdateProgressDetail() {
    if (!progress_) {
        // The timer stops itself if it fires with no dialog open.
        progress_ticks_->stop();
        return;
    }
    const scan::NetworkSettingController& controller = *controller_;
    QString detail;
    switch (controller.GetState()) {
        case scan::NetworkSettingController::State::kWriting: {
            const auto written = static_cast<int>(controller.UnitsWritten());
            const auto awaited = static_cast<int>(controller.UnitsAwaited());
            // Units written minus units still awaited gives those already done: with 5 written and
            // 2 awaited, it shows 3 of 5.
            detail = tr("%1 of %2 units written and reset").arg(written - awaited).arg(written);
            break;
        }
        case scan::NetworkSettingController::State::kWaitingForRescan: {
            const auto left = controller.TimeToRescan().count();
            // Milliseconds are rounded up to whole seconds: 1200 gives 2, 1000 gives 1 and 0 gives
            // 0; %n selects the plural form.
            detail = tr("Waiting for the units to restart: %n s left", nullptr,
                        static_cast<int>((left + 999) / 1000));
            break;
        }
        case scan::NetworkSettingController::State::kSearching:
        // Searching and idle show no detail, and the empty string clears any earlier one.
        case scan::NetworkSettingController::State::kIdle:
            break;
    }
    progress_->SetDetail(detail);
}

void ScanView::EndProgress() {
    progress_ticks_->stop();
    if (progress_) {
        progress_->Finish();
        progress_->deleteLater();
        // Cleared so that UpdateProgressDetail and ShowMessageNow see that no dialog is open.
        progress_ = nullptr;
    }
}

void ScanView::RowsChanged() {
    const std::size_t rows = controller_->RowCount();
    list_->SetRows(1 + static_cast<int>(rows));
    // Comparison runs before the rows are filled, because FillRow reads expected_.
    CompareWithSystem();
    for (std::size_t row = 0; row < rows; ++row) {
        FillRow(row);
    }
}

void ScanView::RowChanged(std::size_t row) {
    FillRow(row);
}

void ScanView::FillRow(std::size_t row) {
    const int grid_row = static_cast<int>(row) + 1;
    list_->SetChecked(grid_row, static_cast<int>(ScanColumn::kSelect), controller_->IsTicked(row));
    // Text is set only from the kMacAddress column onward; the Select column holds a check box,
    // set just above.
    for (int col = static_cast<int>(ScanColumn::kMacAddress); col < scan::kScanColumnCount; ++col) {
        list_->SetText(
            grid_row, col,
            QString::fromStdString(controller_->CellText(row, static_cast<ScanColumn>(col))));
    }
    // A row beyond expected_ shows an empty Expected cell.
    list_->SetText(grid_row, kExpectedColumn, row < expected_.size() ? expected_[row] : QString());
}

void ScanView::CompareWithSystem() {
    const std::size_t rows = controller_->RowCount();
    std::vector<site::FoundUnit> found;
    found.reserve(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const scan::ScanElement& element = controller_->RowElement(row);
        // The found list follows row order, so index n in found is grid row n+1.
        found.push_back({element.MacKey(), element.type, net::FormatIpv4(element.ip_address),
                         element.web_port, element.name});
    }
    // Reset for every call, so a row that no match names shows nothing.
    expected_.assign(rows, QString());
    const auto matches = system_->CompareFound(found);
    if (!matches) {
        missing_->clear();
        missing_->hide();
        return;
    }
    QStringList missing;
    for (const site::UnitMatch& match : *matches) {
        const QString unit =
            tr("Unit %1 (%2)").arg(match.slot).arg(QString::fromStdString(match.expected_name));
        // A missing unit has no row, so it goes only into the label below.
        if (match.status == site::MatchStatus::kMissing) {
            missing << tr("%1 at %2").arg(unit, QString::fromStdString(match.expected_address));
            continue;
        }
        QString text;
        switch (match.status) {
            case site::MatchStatus::kFound:
                text = unit;
                break;
            case site::MatchStatus::kMoved:
                text = tr("%1 moved from %2")
                           .arg(unit, QString::fromStdString(match.expected_address));
                break;
            case site::MatchStatus::kModelMismatch:
                text = tr("%1 is a %2, found another model")
                           .arg(unit, QString::fromStdString(match.expected_model));
                break;
            case site::MatchStatus::kUnexpected:
            case site::MatchStatus::kMissing:
                text = tr("Unexpected: not in the system");
                break;
        }
        // The found units are the rows, in row order.
        for (std::size_t row = 0; row < rows; ++row) {
            if (found[row].mac == match.found.mac) {
                expected_[row] = text;
                break;
            }
        }
    }
    // The label says every unit was found only when no match is missing.
    if (missing.isEmpty()) {
        missing_->setText(tr("Every unit of the system was found."));
    } else {
        missing_->setText(tr("Not found: %1").arg(missing.join(QStringLiteral("; "))));
    }
    missing_->show();
}

void ScanView::CommandsChanged() {
    const scan::NetworkSettingController& controller = *controller_;
    scan_button_->setEnabled(controller.CanScan());
    config_button_->setEnabled(controller.CanConfigure());
    // The menu actions mirror the buttons, so both routes are enabled or disabled together.
    unit_scan_->setEnabled(scan_button_->isEnabled());
    configuration_->setEnabled(config_button_->isEnabled());
    select_all_->setEnabled(controller.CanSelectAllOrSave());
    save_->setEnabled(controller.CanSelectAllOrSave());
    subnet_mask_->setEnabled(controller.CanChangeTicked());
    gateway_->setEnabled(controller.CanChangeTicked());
    auto_assign_->setEnabled(controller.CanChangeTicked());
    // Range settings stay enabled in every state.
    range_->setEnabled(true);
}

// --- the list's events ------------------------------------------------------------------

void ScanView::OnValidateEdit(int row, int col, const QString& text, bool* cancel) {
    // Row 0 is the header and is never edited.
    if (row < 1) {
        *cancel = true;
        return;
    }
    // While set, messages the controller sends from EditCell are queued by ShowMessage instead of
    // shown.
    in_cell_check_ = true;
    const bool accepted = controller_->EditCell(static_cast<std::size_t>(row - 1),
                                                static_cast<ScanColumn>(col), text.toStdString());
    in_cell_check_ = false;
    if (!accepted) {
        *cancel = true;
    }
    if (!deferred_messages_.empty()) {
        // A zero-delay single shot shows the queued messages once control returns to the event
        // loop, after this handler.
        QTimer::singleShot(0, this, &ScanView::ShowDeferredMessages);
    }
}

void ScanView::OnAfterEdit(int row, int /*col*/) {
    // The grid stored the typed text; show the value as the element has it.
    if (row >= 1) {
        // Rewrites the row from the controller, so the cell shows CellText's value for the element
        // rather than the raw typed text.
        FillRow(static_cast<std::size_t>(row - 1));
    }
}

void ScanView::OnCellChanged(int row, int col) {
    if (row >= 1 && col == static_cast<int>(ScanColumn::kSelect)) {
        // Only Select-column changes reach the controller here; text edits go through
        // OnValidateEdit.
        controller_->SetTicked(static_cast<std::size_t>(row - 1), list_->IsChecked(row, col));
    }
}

}  // namespace vr6200::app
