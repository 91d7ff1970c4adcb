/*
 * Runs the unit scanning tool on the command line. Open builds a poll reactor, the scan engine, a
 * CliScanUi and a NetworkSettingController in that order, each taking references to those before
 * it. Search and ConfigureAndWait start a step on the controller and spin the reactor with
 * RunUntil until the controller is idle again or a limit (the step's time-outs plus kMargin) runs
 * out. CliScanUi turns the controller's status and progress calls into one progress line, redrawn
 * by a reactor timer, and its messages into escaped UTF-8. Every other ScanSession call
 * dereferences what Open sets, so Open must succeed first.
 */
#include "cli/scan_session.h"

#include <cctype>

#include "model/model_names.h"
#include "model/system.h"

namespace vr6200::cli {

namespace {

// Period of the progress line's redraw while a progress phase is open.
constexpr std::chrono::milliseconds kTickInterval{200};
// Beyond the time-outs a step may take, before the program gives up on it.
constexpr std::chrono::milliseconds kMargin{10000};

// The unit models the scanning tool lists: every registered one but "NONE".
std::vector<std::string> KnownTypes() {
    std::vector<std::string> types;
    for (const std::string& name : GetSystem()->GetExManager().GetModelNames()) {
        if (name != kModelNone) {
            types.push_back(name);
        }
    }
    return types;
}

}  // namespace

// search_time is shown as the total ("of ...") beside the elapsed time while the status is the
// scanning one.
CliScanUi::CliScanUi(Context& context, scan::Reactor& reactor,
                     std::chrono::milliseconds search_time)
    : context_(context), reactor_(reactor), search_time_(search_time), line_(context) {}

// The timer's callback captures this, so a pending tick is stopped before the object goes away.
CliScanUi::~CliScanUi() {
    if (tick_ != 0) {
        reactor_.StopTimer(tick_);
    }
}

// Each line of the message is converted and escaped on its own, keeping the newlines between them.
void CliScanUi::ShowMessage(const std::string& message) {
    // Messages may quote what units report (a name that was not applied):
    // each line is shown in UTF-8 with its control characters escaped.
    std::string shown;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = message.find('\n', start);
        // On the last line end is npos, so the length end - start is huge and substr takes the
        // rest: for "a\nb" the pieces are "a" (start 0, end 1) and "b" (start 2).
        shown += EscapeControls(UnitTextToUtf8(message.substr(start, end - start)));
        if (end == std::string::npos) {
            break;
        }
        shown += '\n';
        start = end + 1;
    }
    // The progress line is cleared before the message is written and redrawn after it, so the two
    // never share a line.
    line_.Clear();
    context_.Message(shown);
    Redraw();
}

void CliScanUi::SetStatus(const std::string& status) {
    // Only a new status restarts the phase clock; setting the same status again keeps counting
    // from when it first appeared.
    if (status != status_) {
        status_ = status;
        phase_start_ = std::chrono::steady_clock::now();
    }
    Redraw();
}

void CliScanUi::BeginProgress(const std::string& /*title*/, const std::string& message,
                              std::chrono::milliseconds /*fill_time*/) {
    open_ = true;
    // The progress message is used only as a starting status; a status already set by SetStatus is
    // kept.
    if (status_.empty()) {
        SetStatus(message);
    }
    // Without progress display no timer is armed, so the line changes only on status changes and
    // messages.
    if (context_.ShowProgress()) {
        ArmTick();
    }
    Redraw();
}

// tick_ goes back to 0 so that ArmTick can arm a new timer later and the destructor does not stop
// one that no longer runs.
void CliScanUi::EndProgress() {
    open_ = false;
    if (tick_ != 0) {
        reactor_.StopTimer(tick_);
        tick_ = 0;
    }
    line_.Clear();
}

// The timer fires once and re-arms itself from its callback while the phase is open; tick_ must be
// 0 before that call, since ArmTick returns at once while it is nonzero.
void CliScanUi::ArmTick() {
    if (tick_ != 0) {
        return;
    }
    tick_ = reactor_.StartTimer(kTickInterval, [this] {
        tick_ = 0;
        if (open_) {
            Redraw();
            ArmTick();
        }
    });
}

// Elapsed time counts from the last status change, not from BeginProgress.
void CliScanUi::Redraw() {
    if (!open_) {
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - phase_start_);
    std::string text = status_ + " " + FormatSeconds(elapsed);
    if (status_ == scan::text::kScanningNow) {
        text += " of " + FormatSeconds(search_time_);
    }
    line_.Show(text);
}

ScanSession::ScanSession(Context& context) : context_(context) {}

// reactor_ is destroyed after these three by member destruction, as each of them holds a reference
// to it.
ScanSession::~ScanSession() {
    // The controller is registered with the engine; it goes first.
    controller_.reset();
    ui_.reset();
    scan_.reset();
}

bool ScanSession::Open() {
    // ScanSettings fills network_ and timings_ from the options; nothing is built when they are
    // refused.
    if (!context_.ScanSettings(network_, timings_)) {
        return false;
    }
    reactor_ = std::make_unique<scan::PollReactor>();
    scan_ = std::make_unique<scan::Scan>(*reactor_, network_, timings_);
    ui_ = std::make_unique<CliScanUi>(context_, *reactor_, timings_.request);
    controller_ =
        std::make_unique<scan::NetworkSettingController>(*scan_, *reactor_, *ui_, KnownTypes());
    return true;
}

bool ScanSession::Search() {
    // The engine's error is read right after the search is started, before the reactor runs, and
    // is reported only after the wait.
    controller_->StartSearch();
    const std::string send_error = scan_->LastError();
    // The limit is the request time-out plus kMargin; RunUntil's own result is not used, the state
    // is checked again below.
    reactor_->RunUntil(
        [this] { return controller_->GetState() == scan::NetworkSettingController::State::kIdle; },
        timings_.request + kMargin);
    if (!send_error.empty()) {
        context_.Error("the search could not be sent: " + send_error);
        return false;
    }
    // A search still running at the limit gives false here without a message of its own.
    return controller_->GetState() == scan::NetworkSettingController::State::kIdle;
}

bool ScanSession::SearchComplete() const {
    // The controller has said why already.
    return controller_->SearchError().empty();
}

bool ScanSession::ConfigureAndWait() {
    if (!controller_->Configure()) {
        return false;
    }
    // The limit covers every phase the write sets off: writing, the units' reset, the delay before
    // the re-scan and the re-scan's request, plus kMargin.
    const auto limit =
        timings_.write + timings_.reset + timings_.rescan_delay + timings_.request + kMargin;
    const bool ended = reactor_->RunUntil(
        [this] { return controller_->GetState() == scan::NetworkSettingController::State::kIdle; },
        limit);
    if (!ended) {
        context_.Error("the units did not finish in time");
    }
    return ended;
}

// A linear search returning the first row whose key equals mac_key; the key must already be in the
// list's form, as NormalizeMacKey gives it.
std::optional<std::size_t> ScanSession::FindRow(const std::string& mac_key) const {
    for (std::size_t row = 0; row < controller_->RowCount(); ++row) {
        if (controller_->RowElement(row).MacKey() == mac_key) {
            return row;
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> ScanSession::AllRows() const {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < controller_->RowCount(); ++row) {
        rows.push_back(row);
    }
    return rows;
}

// Addresses are written as dotted text and the web port as a number; model and name pass through
// UnitTextToUtf8 so the document holds UTF-8.
Json ScanSession::RowJson(std::size_t row) const {
    const scan::ScanElement& element = controller_->RowElement(row);
    Json unit = Json::object();
    unit["mac"] = element.MacKey();
    unit["model"] = UnitTextToUtf8(element.type);
    unit["ip_address"] = net::FormatIpv4(element.ip_address);
    unit["subnet_mask"] = net::FormatIpv4(element.subnet_mask);
    unit["gateway"] = net::FormatIpv4(element.gateway);
    unit["web_port"] = element.web_port;
    unit["name"] = UnitTextToUtf8(element.name);
    return unit;
}

void ScanSession::PrintRows(const std::vector<std::size_t>& rows) {
    using scan::ScanColumn;
    static constexpr ScanColumn kColumns[] = {ScanColumn::kMacAddress, ScanColumn::kModel,
                                              ScanColumn::kIpAddress,  ScanColumn::kSubnetMask,
                                              ScanColumn::kGateway,    ScanColumn::kWebPort,
                                              ScanColumn::kName};
    std::vector<std::string> headers;
    for (ScanColumn column : kColumns) {
        // Headers are looked up by the column's enum value, so kScanColumnHeaders must follow the
        // enum's order.
        headers.push_back(scan::kScanColumnHeaders[static_cast<int>(column)]);
    }
    TextTable table(headers);
    for (std::size_t row : rows) {
        std::vector<std::string> cells;
        for (ScanColumn column : kColumns) {
            const std::string text = controller_->CellText(row, column);
            // The table escapes what could steer the terminal.
            cells.push_back(column == ScanColumn::kName || column == ScanColumn::kModel
                                ? UnitTextToUtf8(text)
                                : text);
        }
        table.AddRow(std::move(cells));
    }
    table.Print(context_.Out());
}

// The text must have exactly 17 characters: positions 2, 5, 8, 11 and 14 must be '-' or ':' and
// all become '-', the others must be hex digits and are upper-cased. Separators may be mixed, so
// "00:1b-62:00:00:01" also gives "00-1B-62-00-00-01".
std::optional<std::string> NormalizeMacKey(const std::string& text) {
    if (text.size() != 17) {
        return std::nullopt;
    }
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i % 3 == 2) {
            if (c != '-' && c != ':') {
                return std::nullopt;
            }
            key += '-';
        } else {
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
                return std::nullopt;
            }
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return key;
}

}  // namespace vr6200::cli
