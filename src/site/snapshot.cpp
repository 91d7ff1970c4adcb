/*
 * Takes, lists, loads and restores snapshots of the units' configuration files, and checks after
 * an upload that the units hold what was sent. Each operation first copies what it needs from
 * every Exchange into FixedUnit objects on the calling thread. It then hands their pointers to the
 * http transfer driver (DownloadAllUnits or UploadAllUnits), and matches the returned files and
 * UnitFailures back to the units by position and slot to build UnitResult lists. Snapshots are
 * folders under the backup folder beside the system file. A file's owner is judged by
 * DownloadedFileSlot, and comparisons go line by line, skipping the header's update line.
 */
#include "site/snapshot.h"

#include "messages/messages.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "files/exchange_file.h"
#include "files/system_file.h"
#include "http/transfer_run.h"
#include "model/exchange.h"
#include "model/system.h"
#include "net/ipv4.h"

namespace vr6200::site {

namespace fs = std::filesystem;

namespace {

// The time used for folder names, manifests and file headers: the environment's clock when it
// supplies one, else the current local time.
std::tm Now(const http::TransferEnvironment& environment) {
    return environment.local_time ? environment.local_time() : files::CurrentLocalTime();
}

// One unit as a run sees it, copied from the model on the thread that owns
// it: the workers touch no model object. The credentials that worked stay
// here.
class FixedUnit : public http::TransferUnit {
  public:
    // Every value is copied here, including the header section written for `now`, so the accessors
    // below read only this object's own fields.
    FixedUnit(const Exchange& exchange, std::string text, const std::tm& now)
        : number_(exchange.GetExId()),
          name_(exchange.GetExName()),
          address_{net::FormatIpv4(exchange.GetAccessAddress()), exchange.GetAccessWebPort()},
          system_name_(exchange.GetSystemName()),
          stored_(exchange.GetPassword()),
          text_(std::move(text)),
          header_(files::WriteHeaderSection(now)) {}

    int Number() const override { return number_; }
    std::string Name() const override { return name_; }
    http::UnitAddress ConnectAddress() const override { return address_; }
    std::string SystemName() const override { return system_name_; }
    std::string StoredPassword() const override { return stored_; }
    // Overwrites the copied name and password, so later reads of SystemName and StoredPassword
    // return what the caller set, not what the model held.
    void SetCredentials(const std::string& system_name,
                        const std::string& stored_password) override {
        system_name_ = system_name;
        stored_ = stored_password;
    }
    std::string ConfigurationText() const override { return text_; }
    std::string HeaderSection() const override { return header_; }

    // The configuration text as given at construction; VerifyUnits compares downloads against it,
    // and RestoreSnapshot re-sends it.
    const std::string& Text() const { return text_; }

  private:
    int number_;
    std::string name_;
    http::UnitAddress address_;
    std::string system_name_;
    std::string stored_;
    std::string text_;
    std::string header_;
};

// `owned` keeps the objects alive and `units` holds the same objects, in the same order, as the
// base pointers the driver takes. The pointers stay valid when `owned` grows because each
// unique_ptr's target never moves.
struct FixedUnits {
    std::vector<std::unique_ptr<FixedUnit>> owned;
    std::vector<http::TransferUnit*> units;

    void Add(const Exchange& exchange, std::string text, const std::tm& now) {
        owned.push_back(std::make_unique<FixedUnit>(exchange, std::move(text), now));
        units.push_back(owned.back().get());
    }
};

// Builds the driver context from the environment. The caller's failure list is filled during the
// run, and the system's sync object is passed as its mutex.
http::TransferContext ContextFor(System& system, const http::TransferEnvironment& environment,
                                 http::UnitFailures* failed) {
    http::TransferContext context;
    context.http = environment.http;
    context.codec = http::ModelPasswordCodec();
    context.pump = environment.pump;
    context.failures_mutex = &system.GetSyncObject();
    context.failed_units = failed;
    context.local_time = environment.local_time;
    return context;
}

// Only identity fields are filled: `ok` stays false and `problem` empty until the caller decides.
UnitResult ResultOf(const http::TransferUnit& unit) {
    UnitResult result;
    result.slot = unit.Number();
    result.name = unit.Name();
    result.address = unit.ConnectAddress().address;
    return result;
}

// True when any recorded failure names this slot.
bool Failed(const http::UnitFailures& failed, int slot) {
    return std::any_of(failed.begin(), failed.end(),
                       [slot](const http::UnitFailure& failure) { return failure.slot == slot; });
}

// The reason of the first failure recorded for the slot. With none recorded (for example an empty
// body with no error), the text for kNoValidFile is returned.
std::string ReasonOf(const http::UnitFailures& failed, int slot) {
    for (const http::UnitFailure& failure : failed) {
        if (failure.slot == slot)
            return http::FailureReasonText(failure.reason);
    }
    return http::FailureReasonText(http::FailureReason::kNoValidFile);
}

// Downloads the units' files, accepting whatever body comes (a body that is
// no configuration file is still compared, so that the difference shows).
http::DownloadedFiles DownloadAny(System& system, const FixedUnits& units,
                                  const http::TransferEnvironment& environment,
                                  http::UnitFailures& failed) {
    // Each body gets its own number, -1, -2, ..., so no two are taken as the same unit's file. The
    // atomic decrement keeps the numbers distinct even when concurrent calls hit the check at the
    // same moment.
    std::atomic<int> next{-1};
    http::FileCheck any = [&next](std::string_view) -> std::optional<int> { return next--; };
    std::string failures;
    // The aggregated `failures` text is discarded; per-unit reasons come from `failed`.
    return http::DownloadAllUnits(units.units, any, http::UnitCredentials::kLeaveAsFound,
                                  system.GetSystemName(), system.GetPassword(),
                                  ContextFor(system, environment, &failed), failures);
}

// Downloads every unit's file back and compares it with the text it was sent.
std::vector<UnitResult> VerifyUnits(System& system, const FixedUnits& units,
                                    const http::TransferEnvironment& environment) {
    http::UnitFailures failed;
    const http::DownloadedFiles got = DownloadAny(system, units, environment, failed);
    std::vector<UnitResult> results;
    // The code reads `got.files[i]` as the download of `units.owned[i]`. An index past the
    // returned files, or an empty body, counts as not read back.
    for (size_t i = 0; i < units.owned.size(); ++i) {
        const FixedUnit& unit = *units.owned[i];
        UnitResult result = ResultOf(unit);
        if (i >= got.files.size() || got.files[i].empty()) {
            result.problem = "could not be read back: " + ReasonOf(failed, unit.Number());
        } else if (auto difference = FirstDifference(unit.Text(), got.files[i])) {
            result.problem = *difference;
        } else {
            result.ok = true;
        }
        results.push_back(std::move(result));
    }
    return results;
}

// tm counts years from 1900 and months from 0, hence the additions; a tm_mon of 0 prints as "01".
std::string TimestampName(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

// Same fields as TimestampName, in the manifest's readable "taken" form.
std::string TakenText(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

// The check after close() also catches a failure to open or flush. The file is truncated first, so
// an earlier file of that name is replaced.
bool WriteWholeFile(const fs::path& path, std::string_view text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Reads the file in binary, so line endings come back unchanged; nothing when it cannot be opened.
std::optional<std::string> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates a new folder under `parent` named `base`, else `base-2`, `base-3`,
// ...; the creation itself reserves the name.
std::optional<fs::path> CreateUniqueFolder(const fs::path& parent, const std::string& base,
                                           std::string& error) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
        error = "cannot create " + parent.string() + ": " + ec.message();
        return std::nullopt;
    }
    // create_directory returns false without an error when the name exists, so the loop moves to
    // the next suffix. n=1 tries `base`, n=2 tries `base-2`, and so on up to `base-9999`. A real
    // error stops the search at once.
    for (int n = 1; n < 10000; ++n) {
        const fs::path folder = parent / (n == 1 ? base : base + "-" + std::to_string(n));
        if (fs::create_directory(folder, ec))
            return folder;
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    error = "too many snapshots named " + base;
    return std::nullopt;
}

// The key=value lines of a manifest (sections ignored).
std::vector<std::pair<std::string, std::string>> ManifestLines(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (line.empty() || line.front() == '[' || equals == std::string::npos)
            continue;
        lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return lines;
}

// Keys are matched regardless of section, so the "[failed]" entries (keys that are slot numbers)
// match nothing and are ignored. atoi turns a non-numeric count into 0. A missing manifest or an
// empty system_name means the folder is no snapshot.
std::optional<SnapshotInfo> ReadManifest(const fs::path& folder) {
    const auto text = ReadWhole(folder / kSnapshotManifest);
    if (!text)
        return std::nullopt;
    SnapshotInfo info;
    info.name = folder.filename().string();
    for (const auto& [key, value] : ManifestLines(*text)) {
        if (key == "system_name")
            info.system_name = value;
        else if (key == "taken")
            info.taken = value;
        else if (key == "units")
            info.units = std::atoi(value.c_str());
        else if (key == "saved")
            info.saved = std::atoi(value.c_str());
    }
    if (info.system_name.empty())
        return std::nullopt;
    return info;
}

// Snapshot names in time order: the base, then its numbered followers.
bool NameBefore(const std::string& a, const std::string& b) {
    // Names follow the 15-character timestamp form; the number after the '-' at index 16 is read
    // numerically, and a bare name counts as 1. So "X" sorts before "X-2", and "X-2" before
    // "X-10", which plain string order would reverse.
    auto split = [](const std::string& name) {
        const std::string base = name.substr(0, 15);
        const int n = name.size() > 16 ? std::atoi(name.c_str() + 16) : 1;
        return std::make_pair(base, n);
    };
    return split(a) < split(b);
}

// A slot's file name in a snapshot: "003.cfg" for 3; 0 for any other name.
int SlotOfFileName(const std::string& name) {
    if (name.size() != 7 || name.compare(3, 4, ".cfg") != 0)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (name[static_cast<size_t>(i)] < '0' || name[static_cast<size_t>(i)] > '9')
            return 0;
    return std::atoi(name.substr(0, 3).c_str());
}

// A final '\n' yields no empty last line, so "a\r\nb\n" gives {"a", "b"}. Blank lines in the
// middle are kept, and empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The lines that a comparison looks at, with their line numbers: all but the
// [header] section's `update` line.
std::vector<std::pair<size_t, std::string_view>> ComparedLines(std::string_view text) {
    // `section` is the last line starting with '[', so an "update=" line in any other section is
    // still compared. The numbers stay those of the full text, so a report points at the real line
    // even after skips.
    std::vector<std::pair<size_t, std::string_view>> lines;
    std::string_view section;
    const auto all = SplitLines(text);
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string_view line = all[i];
        if (!line.empty() && line.front() == '[')
            section = line;
        if (section == "[header]" && line.substr(0, 7) == "update=")
            continue;
        lines.emplace_back(i + 1, line);
    }
    return lines;
}

// At most 80 characters are shown, with control characters and DEL turned into '?'. A
// 100-character line shows its first 80 followed by "..." inside the quotes.
std::string Shown(std::string_view line) {
    constexpr size_t kLongest = 80;
    std::string text(line.substr(0, kLongest));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return "\"" + text + (line.size() > kLongest ? "...\"" : "\"");
}

}  // namespace

std::string UnitResultLine(const UnitResult& result) {
    return "unit " + std::to_string(result.slot) + " (" + result.name + ", " + result.address +
           "): " + (result.ok ? std::string("ok") : result.problem);
}

// Failed units first, in their stored order, then the folder error when there is one.
std::vector<std::string> SnapshotResult::Problems() const {
    std::vector<std::string> problems;
    for (const UnitResult& unit : Failed())
        problems.push_back(UnitResultLine(unit));
    if (!error.empty())
        problems.push_back(error);
    return problems;
}

// True for an empty unit list with no error, as TakeSnapshot returns when the system has no units.
bool SnapshotResult::Complete() const {
    return error.empty() &&
           std::all_of(units.begin(), units.end(), [](const UnitResult& unit) { return unit.ok; });
}

std::vector<UnitResult> SnapshotResult::Failed() const {
    std::vector<UnitResult> failed;
    for (const UnitResult& unit : units)
        if (!unit.ok)
            failed.push_back(unit);
    return failed;
}

// Lines are compared by position after skipping, so one inserted line shows as a difference there.
// When one side runs out, that side is reported as "nothing". With 10 compared lines sent and 11
// found, i=10 reports the found line's number and "sent nothing".
std::optional<std::string> FirstDifference(std::string_view sent, std::string_view found) {
    const auto a = ComparedLines(sent);
    const auto b = ComparedLines(found);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size() && i < b.size() && a[i].second == b[i].second)
            continue;
        const size_t number = i < a.size() ? a[i].first : (b.empty() ? 1 : b[i].first);
        const std::string was = i < a.size() ? Shown(a[i].second) : "nothing";
        const std::string is = i < b.size() ? Shown(b[i].second) : "nothing";
        return "line " + std::to_string(number) + ": sent " + was + ", found " + is;
    }
    return std::nullopt;
}

SnapshotResult TakeSnapshot(System& system, const fs::path& sys_path,
                            const http::TransferEnvironment& environment) {
    SnapshotResult result;
    const std::tm now = Now(environment);
    FixedUnits units;
    // Each unit gets empty text: a snapshot only downloads.
    for (Exchange* exchange : system.GetUnits())
        units.Add(*exchange, "", now);
    if (units.units.empty())
        return result;
    http::UnitFailures failed;
    std::string failures;
    // A unit that sends an empty file holds no configuration yet (as from
    // the factory): nothing to keep, and no failure. Each such body gets a
    // number of its own so that the driver takes none for a duplicate.
    std::atomic<int> empty_body{-1};
    http::FileCheck check = [&system, &empty_body](std::string_view file) -> std::optional<int> {
        if (file.empty())
            return empty_body--;
        return http::DownloadedFileSlot(system, file);
    };
    // Credentials are left as found, and the system's name and password are offered as the ones to
    // use.
    const http::DownloadedFiles got = http::DownloadAllUnits(
        units.units, check, http::UnitCredentials::kLeaveAsFound, system.GetSystemName(),
        system.GetPassword(), ContextFor(system, environment, &failed), failures);
    int saved = 0;
    // Three outcomes per unit. Its own file came, so it is saved. Nothing came and no failure was
    // recorded, so it held nothing and counts as ok. Otherwise a body came that is not this unit's
    // file, or the recorded reason explains the failure.
    for (size_t i = 0; i < units.units.size(); ++i) {
        UnitResult unit = ResultOf(*units.units[i]);
        const bool came = i < got.files.size() && !got.files[i].empty();
        // Only the unit's own file counts.
        if (came && http::DownloadedFileSlot(system, got.files[i]) == unit.slot) {
            unit.ok = true;
            ++saved;
        } else if (!came && !Failed(failed, unit.slot)) {
            unit.ok = true;
            unit.problem = kHeldNoFile;
        } else {
            unit.problem = came ? http::FailureReasonText(http::FailureReason::kNoValidFile)
                                : ReasonOf(failed, unit.slot);
        }
        result.units.push_back(std::move(unit));
    }
    if (saved == 0) {
        // Nothing to keep: no folder. The units that failed say why.
        return result;
    }

    // The folder is reserved under the backup folder beside the system file before any write, so
    // its name is never shared.
    auto folder = CreateUniqueFolder(sys_path.parent_path() / kBackupFolder, TimestampName(now),
                                     result.error);
    if (!folder)
        return result;
    bool written = true;
    // `written` in the loop condition stops at the first failed write and leaves that write's
    // message in result.error.
    for (size_t i = 0; written && i < result.units.size(); ++i) {
        if (result.units[i].ok)
            written = WriteWholeFile(*folder / files::ExchangeFileName(result.units[i].slot),
                                     got.files[i], result.error);
    }
    // The manifest counts every configured unit and the files saved, then lists each failed unit
    // under "[failed]" as its slot followed by its result line.
    std::string manifest = "[snapshot]\nsystem_name=" + system.GetSystemName() +
                           "\ntaken=" + TakenText(now) +
                           "\nunits=" + std::to_string(result.units.size()) +
                           "\nsaved=" + std::to_string(saved) + "\n[failed]\n";
    for (const UnitResult& unit : result.units)
        if (!unit.ok)
            manifest += std::to_string(unit.slot) + "=" + UnitResultLine(unit) + "\n";
    // The && chain writes the manifest only after every file and the system copy were written. A
    // folder left without a manifest is not listed as a snapshot.
    written = written &&
              WriteWholeFile(*folder / sys_path.filename(), files::WriteSystemFile(system),
                             result.error) &&
              WriteWholeFile(*folder / kSnapshotManifest, manifest, result.error);
    if (!written) {
        // Only the folder made here goes.
        std::error_code ignored;
        fs::remove_all(*folder, ignored);
        return result;
    }
    result.saved = true;
    result.folder = *folder;
    result.name = folder->filename().string();
    return result;
}

std::vector<UnitResult> VerifyUpload(System& system, const http::TransferEnvironment& environment,
                                     const http::UnitFailures& upload_failed) {
    // Units whose upload failed were not sent a file, so there is nothing to compare them with.
    std::set<int> skipped;
    for (const http::UnitFailure& failure : upload_failed)
        skipped.insert(failure.slot);
    const std::tm now = Now(environment);
    FixedUnits units;
    for (Exchange* exchange : system.GetUnits()) {
        if (skipped.count(exchange->GetExId()))
            continue;
        // The file is written from the model again now. Only the header's update time can differ
        // from the sent one, and FirstDifference skips that line.
        units.Add(*exchange, files::WriteExchangeFile(*exchange, now), now);
    }
    if (units.units.empty())
        return {};
    return VerifyUnits(system, units, environment);
}

std::vector<SnapshotInfo> ListSnapshots(const fs::path& sys_path) {
    std::vector<SnapshotInfo> list;
    std::error_code ec;
    // A missing backup folder sets `ec` and yields an empty list. An iteration error ends the scan
    // with what was found so far.
    for (fs::directory_iterator it(sys_path.parent_path() / kBackupFolder, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_directory(ignored))
            continue;
        // Directories without a readable manifest naming a system are left out.
        if (auto info = ReadManifest(it->path()))
            list.push_back(std::move(*info));
    }
    std::sort(list.begin(), list.end(), [](const SnapshotInfo& a, const SnapshotInfo& b) {
        return NameBefore(a.name, b.name);
    });
    return list;
}

std::optional<fs::path> SnapshotFolder(const fs::path& sys_path, const std::string& name) {
    // The name is checked with IsUsableSystemName before it is joined to the path; a folder counts
    // only when its manifest is a regular file.
    if (!files::IsUsableSystemName(name))
        return std::nullopt;
    const fs::path folder = sys_path.parent_path() / kBackupFolder / name;
    std::error_code ec;
    if (!fs::is_regular_file(folder / kSnapshotManifest, ec))
        return std::nullopt;
    return folder;
}

bool LoadSnapshot(System& into, const fs::path& sys_path, const std::string& name,
                  std::string& error) {
    const auto folder = SnapshotFolder(sys_path, name);
    const auto info = folder ? ReadManifest(*folder) : std::nullopt;
    if (!info) {
        error = messages::English({messages::MessageId::kNoSuchSnapshot, {}});
        return false;
    }
    // The system-file copy kept in the snapshot has the same file name as `sys_path`. Only whether
    // that file could be read decides success.
    const files::LoadOutcome outcome = files::LoadSystem(into, *folder / sys_path.filename());
    if (!outcome.system_file_read) {
        error = "cannot read the snapshot " + name;
        return false;
    }
    return true;
}

std::string WithCredentials(std::string_view file, const std::string& system_name,
                            const std::string& stored_password) {
    std::string out;
    out.reserve(file.size() + 64);
    std::string_view section;
    size_t start = 0;
    // Each line keeps its own ending ("\n", "\r\n", or none at the end of the file), so only the
    // replaced values change. "passwd=old\r\n" in [system] becomes "passwd=" plus the stored
    // password plus "\r\n".
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        end = end == std::string_view::npos ? file.size() : end + 1;
        std::string_view line = file.substr(start, end - start);
        std::string_view ending;
        std::string_view bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r'))
            bare.remove_suffix(1);
        ending = line.substr(bare.size());
        if (!bare.empty() && bare.front() == '[')
            section = bare;
        if (section == "[system]" && bare.substr(0, 12) == "system_name=") {
            out.append("system_name=").append(system_name).append(ending);
        } else if (section == "[system]" && bare.substr(0, 7) == "passwd=") {
            out.append("passwd=").append(stored_password).append(ending);
        } else {
            out.append(line);
        }
        start = end;
    }
    return out;
}

RestoreResult RestoreSnapshot(System& system, const fs::path& sys_path, const std::string& name,
                              const std::vector<int>& slots,
                              const http::TransferEnvironment& environment) {
    RestoreResult result;
    const auto folder = SnapshotFolder(sys_path, name);
    const auto info = folder ? ReadManifest(*folder) : std::nullopt;
    if (!info) {
        result.error = messages::English({messages::MessageId::kNoSuchSnapshot, {}});
        return result;
    }
    // Refused before any unit is contacted when the snapshot names another system.
    if (info->system_name != system.GetSystemName()) {
        result.error = messages::English({messages::MessageId::kSnapshotOfOtherSystem, {}});
        return result;
    }
    // The snapshot's files by slot, each checked to be that unit's file.
    std::map<int, std::string> files_by_slot;
    std::error_code ec;
    // Every NNN.cfg in the folder must read and must be judged that slot's file; one mismatch
    // refuses the whole restore, even for slots not requested.
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int slot = SlotOfFileName(it->path().filename().string());
        if (slot == 0)
            continue;
        auto text = ReadWhole(it->path());
        if (!text || http::DownloadedFileSlot(system, *text) != slot) {
            result.error = "the snapshot's file " + it->path().filename().string() +
                           " is no configuration file of unit " + std::to_string(slot);
            return result;
        }
        files_by_slot[slot] = std::move(*text);
    }
    // No slots given means every file in the snapshot. Sorting and removing duplicates makes a
    // repeated slot be sent once.
    std::vector<int> wanted = slots;
    if (wanted.empty())
        for (const auto& [slot, text] : files_by_slot)
            wanted.push_back(slot);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const std::tm now = Now(environment);
    const std::vector<Exchange*> configured = system.GetUnits();
    FixedUnits units;
    for (int slot : wanted) {
        Exchange* exchange = system.GetExchange(slot);
        const auto file = files_by_slot.find(slot);
        if (file == files_by_slot.end()) {
            result.error = "the snapshot holds no file of unit " + std::to_string(slot);
            return result;
        }
        // A slot must be both found by GetExchange and among the configured units; either check
        // failing refuses the whole restore.
        if (!exchange ||
            std::find(configured.begin(), configured.end(), exchange) == configured.end()) {
            result.error = "unit " + std::to_string(slot) + " is no unit of the system";
            return result;
        }
        units.Add(*exchange,
                  WithCredentials(file->second, system.GetSystemName(), system.GetPassword()), now);
    }
    if (units.units.empty()) {
        result.error = "the snapshot holds no unit's file";
        return result;
    }
    // Set just before the upload, so every return above means nothing was sent.
    result.started = true;
    http::UnitFailures failed;
    std::string failures;
    http::UploadAllUnits(units.units, ContextFor(system, environment, &failed), failures);
    // What was accepted is read back and compared.
    FixedUnits sent;
    std::vector<UnitResult> refused;
    std::set<int> failed_slots;
    for (const http::UnitFailure& failure : failed)
        failed_slots.insert(failure.slot);
    // Units with a recorded upload failure get that reason. The others are copied again with the
    // exact text sent and then read back and compared.
    for (size_t i = 0; i < units.owned.size(); ++i) {
        const int slot = units.owned[i]->Number();
        if (failed_slots.count(slot)) {
            UnitResult unit = ResultOf(*units.owned[i]);
            unit.problem = ReasonOf(failed, slot);
            refused.push_back(std::move(unit));
        } else {
            sent.Add(*system.GetExchange(slot), units.owned[i]->Text(), now);
        }
    }
    if (!sent.units.empty())
        result.units = VerifyUnits(system, sent, environment);
    // Refused units join the verified ones, and the sort puts all results in slot order.
    result.units.insert(result.units.end(), refused.begin(), refused.end());
    std::sort(result.units.begin(), result.units.end(),
              [](const UnitResult& a, const UnitResult& b) { return a.slot < b.slot; });
    return result;
}

}  // namespace vr6200::site
