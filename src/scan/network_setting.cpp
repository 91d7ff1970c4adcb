/*
 * Drives the unit scanning tool without its window: it keeps a list of rows that point at the
 * engine's found elements, edits and checks their values, and runs searches and configurations
 * through `scan_`. The engine reports back through the listener callbacks, and `state_` decides
 * which callbacks are accepted. A search goes from kIdle to kSearching and back to kIdle in
 * FinishSearch. A configuration goes kWriting (write each ticked unit, then reset it) to
 * kWaitingForRescan, then starts a search whose end compares the units with `written_`. One
 * watchdog timer, armed per step, ends a search or a configuration when the engine never reports
 * its end.
 */
#include "scan/network_setting.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vr6200::scan {

using net::Ipv4Address;

namespace {

// Fills up to two integers into a 128-byte buffer, so longer text is cut off by snprintf. A
// pattern with one "%d" ignores `second`; for example kUnitsFound with 3 gives "3 unit(s) found.".
std::string Format(const char* pattern, int first, int second = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, first, second);
    return buffer;
}

// `pattern` with each "%s" replaced by the next of `values`.
std::string FormatStrings(const std::string& pattern, const std::vector<std::string>& values) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A "%s" left over after all values are used is copied as written; `++i` skips the 's' of
        // a replaced pair.
        if (pattern.compare(i, 2, "%s") == 0 && next < values.size()) {
            text += values[next++];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// A value a unit reported, fit to stand in one line of a message: control
// characters as escapes such as \x0A.
std::string OneLine(const std::string& value) {
    std::string line;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // DEL becomes \x7F; bytes above 0x7F pass through unchanged.
        if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            line += code;
        } else {
            line += c;
        }
    }
    return line;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The length check comes first because strncasecmp over `a.size()` bytes alone would accept
    // "ab" against "abc".
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Digits only, 1 to 65535.
bool ParseWebPort(const std::string& typed, std::uint16_t& port) {
    // The five-digit cap keeps `value` at most 99999, so the loop cannot overflow; "00080" is
    // accepted as 80, "000080" is refused.
    if (typed.empty() || typed.size() > 5) {
        return false;
    }
    unsigned long value = 0;
    for (char c : typed) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    // This refuses "0" and anything from 65536 to 99999.
    if (value < 1 || value > 65535) {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

// 1 to 8 single-byte printable characters: the units keep names as
// single-byte text, so neither multi-byte characters nor control
// characters can be stored.
bool IsValidUnitName(const std::string& typed) {
    // The limit counts bytes, not characters.
    if (typed.empty() || typed.size() > 8) {
        return false;
    }
    for (char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The types go into a set for the lookup in FinishSearch; duplicates collapse.
NetworkSettingController::NetworkSettingController(Scan& scan, Reactor& reactor, ScanUi& ui,
                                                   std::vector<std::string> known_types)
    : scan_(scan),
      reactor_(reactor),
      ui_(ui),
      known_types_(known_types.begin(), known_types.end()) {
    scan_.AddListener(this);
}

NetworkSettingController::~NetworkSettingController() {
    // Unregistering first stops engine callbacks; stopping both timers keeps their lambdas, which
    // capture `this`, from running after destruction.
    scan_.RemoveListener(this);
    StopRescanTimer();
    StopWatchdog();
}

void NetworkSettingController::ArmWatchdog(std::chrono::milliseconds delay,
                                           std::function<void()> action) {
    // Only one watchdog exists at a time; arming a new one cancels the old.
    StopWatchdog();
    watchdog_ = reactor_.StartTimer(delay + kWatchdogMargin, [this, action = std::move(action)] {
        // The id is cleared before the action, so the StopWatchdog that FinishSearch or
        // FinishWritingIfDone calls does not stop a timer that has already fired.
        watchdog_ = 0;
        action();
    });
}

void NetworkSettingController::StopWatchdog() {
    if (watchdog_ != 0) {
        reactor_.StopTimer(watchdog_);
        watchdog_ = 0;
    }
}

void NetworkSettingController::StopRescanTimer() {
    if (rescan_timer_ != 0) {
        reactor_.StopTimer(rescan_timer_);
        rescan_timer_ = 0;
    }
}

void NetworkSettingController::ClearRows() {
    // The engine forgets its elements when a search starts; the rows point
    // to them, so they go first.
    rows_.clear();
    // The ticks lived in the rows, so the count restarts with them.
    ticked_count_ = 0;
}

bool NetworkSettingController::StartSearch() {
    // The rescan after a configuration calls BeginSearch directly from kWaitingForRescan,
    // bypassing this idle check.
    if (state_ != State::kIdle) {
        return false;
    }
    BeginSearch();
    return true;
}

void NetworkSettingController::BeginSearch() {
    ClearRows();
    state_ = State::kSearching;
    search_error_.clear();
    ui_.RowsChanged();
    ui_.CommandsChanged();
    // Should the engine never say that the search is over, the controller
    // ends it itself shortly after the request's time-out.
    ArmWatchdog(scan_.Timings().request, [this] {
        search_error_ = text::kSearchDidNotEnd;
        FinishSearch();
    });
    scan_.StartScan();
    ui_.SetStatus(text::kScanningNow);
    // After a configuration the progress window opened by Configure is still open, so the rescan
    // reuses it; FinishSearch closes it.
    if (!progress_open_) {
        progress_open_ = true;
        ui_.BeginProgress(text::kScanStatusTitle, text::kScanningNow, kScanProgressTime);
    }
}

void NetworkSettingController::OnScanFinished() {
    // Only the search this controller started; a late end after the
    // watchdog has ended it changes nothing.
    if (state_ != State::kSearching) {
        return;
    }
    // The engine's error is taken only when the engine ends the search; the watchdog sets its own
    // text.
    if (!scan_.SearchError().empty()) {
        search_error_ = FormatStrings(text::kSearchEndedEarly, {scan_.SearchError()});
    }
    FinishSearch();
}

void NetworkSettingController::FinishSearch() {
    StopWatchdog();
    if (progress_open_) {
        progress_open_ = false;
        ui_.EndProgress();
    }
    // Rebuilt rows start unticked, and units of types not in `known_types_` are left out.
    ClearRows();
    // The results are in MAC key order, which is the order of the list.
    for (const auto& [key, element] : scan_.GetResults()) {
        if (known_types_.count(element->type) != 0) {
            rows_.push_back(Row{element.get(), false});
        }
    }
    state_ = State::kIdle;
    ui_.RowsChanged();
    ui_.CommandsChanged();
    const std::string found = Format(text::kUnitsFound, static_cast<int>(rows_.size()));
    ui_.SetStatus(found);
    if (!search_error_.empty()) {
        // The error, when there is one, is shown before the count of units found.
        ui_.ShowMessage(search_error_);
    }
    ui_.ShowMessage(found);
    // Set by FinishWritingIfDone, so only the search that follows a configuration compares, even
    // when the watchdog ended that search.
    if (compare_after_search_) {
        compare_after_search_ = false;
        CompareWritten();
    }
}

void NetworkSettingController::CompareWritten() {
    mismatches_.clear();
    not_found_.clear();
    static constexpr ScanColumn kCompared[] = {ScanColumn::kIpAddress, ScanColumn::kSubnetMask,
                                               ScanColumn::kGateway, ScanColumn::kWebPort,
                                               ScanColumn::kName};
    // The message is shown only if at least one line is added after this heading.
    std::string message = text::kNotApplied;
    for (const auto& [key, written] : written_) {
        const ScanElement* found = scan_.FindElement(key);
        if (found == nullptr) {
            not_found_.push_back(key);
            message += '\n';
            // A written unit missing from the new results is listed once, and none of its columns
            // are compared.
            message += FormatStrings(text::kNotFoundLine, {key});
            continue;
        }
        for (ScanColumn column : kCompared) {
            const std::string before = ElementText(written, column);
            const std::string now = ElementText(*found, column);
            if (before != now) {
                mismatches_.push_back(Mismatch{key, column, before, now});
                message += '\n';
                message += FormatStrings(text::kNotApplyingLine,
                                         {key, kScanColumnHeaders[static_cast<int>(column)],
                                          OneLine(now), OneLine(before)});
            }
        }
    }
    // Each configuration's snapshot is compared once and then dropped.
    written_.clear();
    if (!mismatches_.empty() || !not_found_.empty()) {
        ui_.ShowMessage(message);
    }
}

std::string NetworkSettingController::CellText(std::size_t row, ScanColumn column) const {
    // RowElement uses `at`, so a row past the end throws std::out_of_range.
    return ElementText(RowElement(row), column);
}

std::string NetworkSettingController::ElementText(const ScanElement& element, ScanColumn column) {
    switch (column) {
        case ScanColumn::kSelect:
            // The select column has no text; its state comes from IsTicked.
            return std::string();
        case ScanColumn::kMacAddress:
            return element.MacKey();
        case ScanColumn::kModel:
            return element.type;
        case ScanColumn::kIpAddress:
            return net::FormatIpv4(element.ip_address);
        case ScanColumn::kSubnetMask:
            return net::FormatIpv4(element.subnet_mask);
        case ScanColumn::kGateway:
            return net::FormatIpv4(element.gateway);
        case ScanColumn::kWebPort:
            return std::to_string(element.web_port);
        case ScanColumn::kName:
            return element.name;
    }
    // Reached only for a value outside the listed enumerators.
    return std::string();
}

void NetworkSettingController::SetTicked(std::size_t row, bool ticked) {
    // `at` throws on a bad row; returning on an unchanged tick keeps `ticked_count_` equal to the
    // number of ticked rows.
    Row& entry = rows_.at(row);
    if (entry.ticked == ticked) {
        return;
    }
    entry.ticked = ticked;
    ticked_count_ += ticked ? 1 : -1;
    ui_.CommandsChanged();
}

void NetworkSettingController::SelectAll() {
    for (Row& row : rows_) {
        row.ticked = true;
    }
    // Every row is now ticked, so the count is simply the row count.
    ticked_count_ = static_cast<int>(rows_.size());
    ui_.RowsChanged();
    ui_.CommandsChanged();
}

bool NetworkSettingController::IsEditable(ScanColumn column) {
    return column != ScanColumn::kSelect && column != ScanColumn::kMacAddress &&
           column != ScanColumn::kModel;
}

bool NetworkSettingController::EditCell(std::size_t row, ScanColumn column,
                                        const std::string& typed) {
    // The bounds check comes before CellText, which would throw on a bad row.
    if (row >= rows_.size() || !IsEditable(column)) {
        return false;
    }
    // Typing "abc" over "ABC" returns true without parsing the text or calling RowChanged.
    if (SameIgnoringCase(typed, CellText(row, column))) {
        return true;
    }
    ScanElement& element = *rows_[row].element;
    switch (column) {
        case ScanColumn::kIpAddress: {
            const std::optional<Ipv4Address> address = net::ParseIpv4(typed);
            // The address is checked against the element's current mask and the mask against its
            // current address, so a change that needs both must be made in an order where each
            // step passes.
            if (!address || !net::IsHostWithinMask(*address, element.subnet_mask)) {
                ui_.ShowMessage(text::kInvalidIpAddress);
                return false;
            }
            element.ip_address = *address;
            break;
        }
        case ScanColumn::kSubnetMask: {
            // Only the unit's host part is checked here, not the mask's form.
            const std::optional<Ipv4Address> mask = net::ParseIpv4(typed);
            if (!mask || !net::IsHostWithinMask(element.ip_address, *mask)) {
                ui_.ShowMessage(text::kInvalidSubnetMask);
                return false;
            }
            element.subnet_mask = *mask;
            break;
        }
        case ScanColumn::kGateway: {
            // 0.0.0.0: no gateway.
            const std::optional<Ipv4Address> gateway = net::ParseIpv4(typed);
            if (!gateway || (*gateway != Ipv4Address() &&
                             !net::IsHostWithinMask(*gateway, element.subnet_mask))) {
                ui_.ShowMessage(text::kInvalidGateway);
                return false;
            }
            element.gateway = *gateway;
            break;
        }
        case ScanColumn::kWebPort: {
            std::uint16_t port = 0;
            if (!ParseWebPort(typed, port)) {
                // This shows "Enter number. (1-65535)".
                ui_.ShowMessage(Format(text::kEnterNumber, 1, 65535));
                return false;
            }
            element.web_port = port;
            break;
        }
        case ScanColumn::kName:
            if (!IsValidUnitName(typed)) {
                ui_.ShowMessage(text::kEnterName);
                return false;
            }
            element.name = typed;
            break;
        // Unreachable, since IsEditable has already refused the other columns.
        default:
            return false;
    }
    ui_.RowChanged(row);
    return true;
}

bool NetworkSettingController::ApplySubnetMask(const std::string& typed) {
    const std::optional<Ipv4Address> mask = net::ParseIpv4(typed);
    // Here the mask's form is checked, but not each unit's address against it, unlike EditCell.
    // With nothing ticked the call succeeds and changes nothing.
    if (!mask || !net::IsValidSubnetMask(*mask)) {
        ui_.ShowMessage(text::kInvalidSubnetMask);
        return false;
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].ticked) {
            rows_[row].element->subnet_mask = *mask;
            ui_.RowChanged(row);
        }
    }
    return true;
}

bool NetworkSettingController::ApplyGateway(const std::string& typed) {
    const std::optional<Ipv4Address> gateway = net::ParseIpv4(typed);
    if (!gateway || (*gateway != Ipv4Address() && !net::IsValidHostAddress(*gateway))) {
        ui_.ShowMessage(text::kInvalidGateway);
        return false;
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].ticked) {
            rows_[row].element->gateway = *gateway;
            ui_.RowChanged(row);
        }
    }
    return true;
}

bool NetworkSettingController::SetAssignmentRange(const std::string& start_typed, int count) {
    const std::optional<Ipv4Address> start = net::ParseIpv4(start_typed);
    if (!start || !net::IsValidHostAddress(*start)) {
        ui_.ShowMessage(text::kInvalidIpAddress);
        return false;
    }
    if (count < AssignmentRange::kMinCount || count > AssignmentRange::kMaxCount) {
        ui_.ShowMessage(
            Format(text::kEnterRangeCount, AssignmentRange::kMinCount, AssignmentRange::kMaxCount));
        return false;
    }
    // Every address the range gives out must be one a unit can have,
    // whatever its subnet: no multicast, no loopback, no wrap past the end.
    for (int i = 1; i < count; ++i) {
        const std::uint64_t address =
            std::uint64_t{start->ToHostOrder()} + static_cast<std::uint64_t>(i);
        // On that overflow the truncated address is what the message shows.
        const auto host = Ipv4Address::FromHostOrder(static_cast<std::uint32_t>(address));
        if (address > 0xFFFFFFFFu || !net::IsValidHostAddress(host)) {
            ui_.ShowMessage(std::string(text::kInvalidIpAddress) + "\n" + net::FormatIpv4(host));
            return false;
        }
    }
    // The range is stored only after every check has passed.
    range_.start = *start;
    range_.count = count;
    return true;
}

bool NetworkSettingController::AutoAssign() {
    // First the whole plan, checked; then, only when every address is a
    // valid host address of its unit's subnet, the change.
    std::vector<std::pair<std::size_t, Ipv4Address>> plan;
    // A range from LoadAssignmentRange was never checked, so overflow is tested here too.
    std::uint64_t candidate = range_.start.ToHostOrder();
    std::string refused;
    // For example, with a count of 3 and five ticked rows, the first three ticked rows get start,
    // start+1 and start+2, and the other two keep their addresses.
    for (std::size_t row = 0; row < rows_.size() && static_cast<int>(plan.size()) < range_.count;
         ++row) {
        if (!rows_[row].ticked) {
            continue;
        }
        const ScanElement& element = *rows_[row].element;
        const auto address = Ipv4Address::FromHostOrder(static_cast<std::uint32_t>(candidate));
        if (candidate > 0xFFFFFFFFu || !net::IsHostWithinMask(address, element.subnet_mask)) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict)
            // on "\n" + std::string.
            refused += '\n';
            refused += net::FormatIpv4(address);
            refused += " (" + element.MacKey() + ", " + net::FormatIpv4(element.subnet_mask) + ")";
        }
        // A refused address still takes its place in the plan, so the later units keep their
        // positions and every refused address is named.
        plan.emplace_back(row, address);
        ++candidate;  // x.x.x.255 is followed by x.x.(x+1).0
    }
    if (!refused.empty()) {
        ui_.ShowMessage(text::kInvalidIpAddress + refused);
        return false;
    }
    // This is reached only when `refused` is empty, so either every planned row changes or none
    // does.
    for (const auto& [row, address] : plan) {
        rows_[row].element->ip_address = address;
        ui_.RowChanged(row);
    }
    return true;
}

bool NetworkSettingController::Configure() {
    if (!CanConfigure()) {
        return false;
    }
    // The bookkeeping of the previous configuration is dropped here; `unanswered_` stays readable
    // until the next one starts.
    awaiting_write_.clear();
    awaiting_reset_.clear();
    unanswered_.clear();
    written_.clear();
    mismatches_.clear();
    not_found_.clear();
    resets_acknowledged_ = 0;
    // The state is set before any WriteSettings call, so an acknowledgement that arrives during
    // the loop passes the state checks.
    state_ = State::kWriting;
    // Each write ends by its acknowledgement or its time-out, each reset
    // likewise; should the engine fail to say so, the units still waited
    // for count as unanswered.
    ArmWatchdog(scan_.Timings().write + scan_.Timings().reset, [this] {
        if (state_ != State::kWriting) {
            return;
        }
        // Units still waiting for a write or a reset are both counted as unanswered.
        for (const std::set<std::string>* waiting : {&awaiting_write_, &awaiting_reset_}) {
            unanswered_.insert(unanswered_.end(), waiting->begin(), waiting->end());
        }
        awaiting_write_.clear();
        awaiting_reset_.clear();
        FinishWritingIfDone();
    });
    for (const Row& row : rows_) {
        if (row.ticked) {
            const std::string key = row.element->MacKey();
            // The key is recorded before WriteSettings so that an immediate acknowledgement finds
            // it. `written_` holds a copy of the element as edited.
            awaiting_write_.insert(key);
            written_[key] = *row.element;
            scan_.WriteSettings(*row.element);
        }
    }
    ui_.CommandsChanged();
    ui_.SetStatus(text::kWritingNow);
    progress_open_ = true;
    // The window stays open through the rescan that follows and closes in FinishSearch.
    ui_.BeginProgress(text::kNetworkChangeTitle, text::kWritingNow, kWriteProgressTime);
    return true;
}

// The result byte is ignored, so any acknowledgement counts as success.
void NetworkSettingController::OnWriteAck(std::uint8_t /*result*/, const MacAddress& mac) {
    const std::string key = FormatMacKey(mac);
    // Only a unit that this flow wrote, and that is listed, is reset.
    if (state_ != State::kWriting || awaiting_write_.erase(key) == 0) {
        return;
    }
    ScanElement* element = nullptr;
    for (const Row& row : rows_) {
        if (row.element->MacKey() == key) {
            element = row.element;
            break;
        }
    }
    // A unit no longer in the rows gets no reset; it is neither awaited nor counted as unanswered.
    if (element != nullptr) {
        awaiting_reset_.insert(key);
        scan_.ResetUnit(*element);
    }
    FinishWritingIfDone();
}

void NetworkSettingController::OnResetAck(std::uint8_t /*result*/, const MacAddress& mac) {
    if (state_ != State::kWriting || awaiting_reset_.erase(FormatMacKey(mac)) == 0) {
        return;
    }
    // Only acknowledged resets count toward the rescan delay.
    ++resets_acknowledged_;
    FinishWritingIfDone();
}

void NetworkSettingController::OnWriteFailed(const MacAddress& mac) {
    const std::string key = FormatMacKey(mac);
    if (state_ != State::kWriting || awaiting_write_.erase(key) == 0) {
        return;
    }
    // A unit whose write failed is not reset.
    unanswered_.push_back(key);
    FinishWritingIfDone();
}

void NetworkSettingController::OnResetFailed(const MacAddress& mac) {
    const std::string key = FormatMacKey(mac);
    if (state_ != State::kWriting || awaiting_reset_.erase(key) == 0) {
        return;
    }
    unanswered_.push_back(key);
    FinishWritingIfDone();
}

std::chrono::milliseconds NetworkSettingController::TimeToRescan() const {
    if (state_ != State::kWaitingForRescan) {
        return std::chrono::milliseconds(0);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        rescan_at_ - std::chrono::steady_clock::now());
    // The value is clamped to zero once the timer is overdue.
    return std::max(left, std::chrono::milliseconds(0));
}

void NetworkSettingController::FinishWritingIfDone() {
    // The method does nothing until both the write set and the reset set are empty.
    if (state_ != State::kWriting || !awaiting_write_.empty() || !awaiting_reset_.empty()) {
        return;
    }
    StopWatchdog();
    state_ = State::kWaitingForRescan;
    // The search started below compares the units against `written_` when it ends.
    compare_after_search_ = true;
    if (!unanswered_.empty()) {
        std::string message = text::kNoAnswer;
        for (const std::string& key : unanswered_) {
            message += "\n" + key;
        }
        ui_.ShowMessage(message);
    }
    // Restarted units need time before they answer again; when none was
    // restarted there is nothing to wait for.
    const auto delay =
        resets_acknowledged_ > 0 ? scan_.Timings().rescan_delay : std::chrono::milliseconds(0);
    rescan_at_ = std::chrono::steady_clock::now() + delay;
    rescan_timer_ = reactor_.StartTimer(delay, [this] {
        // The id is cleared first so that the destructor's StopRescanTimer does not stop a timer
        // that has already fired.
        rescan_timer_ = 0;
        BeginSearch();
    });
}

}  // namespace vr6200::scan
