/*
 * Keeps a system's settings in a ".sys" file and each unit's settings in a numbered ".cfg" file,
 * all in one folder named after the system. Saving gathers the occupied slots and renders the
 * exchange files before the system file, handing names and a render callback to
 * ReplaceFolderFiles. Loading resets the model and calls RecoverFolder on the folder. It then
 * reads the ".sys" file, checks and deduplicates every ".cfg" file, and applies the survivors in
 * name order. Password checks and the system scan read only the ".sys" file.
 */
#include "files/system_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "files/config_text.h"
#include "files/config_writer.h"
#include "files/exchange_file.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"

namespace vr6200::files {

namespace fs = std::filesystem;

namespace {

// The length test rejects a bare ".cfg". The match is case-sensitive, so "001.cfg" counts and
// "001.CFG" does not.
bool IsExchangeFileName(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".cfg") == 0;
}

// Calls on_pair(key, value) for every line holding "=".
template <typename OnPair>
void ForEachKeyLine(std::string_view text, OnPair&& on_pair) {
    ForEachLine(text, [&](std::string_view line) {
        // Only the first '=' splits, so a value may itself hold '='; lines without one are
        // skipped.
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            on_pair(line.substr(0, equals), line.substr(equals + 1));
        }
    });
}

}  // namespace

// The name becomes both a folder and a file name, so ".", ".." and any '/', '\\' or NUL are
// refused; the explicit length 3 keeps the NUL in the searched set.
bool IsUsableSystemName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// ex_no is written for the file's readers but ReadSystemFile never reads it back; the unit count
// comes from the exchange files.
std::string WriteSystemFile(const System& system) {
    std::string text;
    ConfigWriter out(text);
    out.Text("[config]");
    out.Line("system_name", system.GetSystemName());
    out.Line("passwd", system.GetPassword());
    out.Number("ex_no", system.GetUnitCount());
    out.Number("sta_no_digits", system.GetStaNoDigits());
    out.Number("multicast_start_port", system.GetMulticastStartPort());
    out.Text("[scan]");
    out.Address("start_ipaddr", system.GetStartAddress());
    out.Number("assign_no", system.GetAssignCount());
    return text;
}

// Unknown keys are ignored and a repeated key overwrites the earlier value. An unparsable or
// out-of-range port, address or count leaves the model's current value.
void ReadSystemFile(System& system, std::string_view text) {
    ForEachKeyLine(text, [&](std::string_view key, std::string_view value) {
        if (KeyIs(key, "system_name")) {
            system.SetSystemName(std::string(value));
        } else if (KeyIs(key, "passwd")) {
            // Decoded under the system name in force now: the writer puts the
            // name first.
            system.SetPassword(std::string(value));
        } else if (KeyIs(key, "sta_no_digits")) {
            system.SetStaNoDigits(static_cast<int>(LeadingNumber(value)));
        } else if (KeyIs(key, "multicast_start_port")) {
            if (auto port = LeadingNumberIn(value, 0, 65535)) {
                system.SetMulticastStartPort(static_cast<int>(*port));
            }
        } else if (KeyIs(key, "start_ipaddr")) {
            if (auto address = net::ParseIpv4(value)) {
                system.SetStartAddress(*address);
            }
        } else if (KeyIs(key, "assign_no")) {
            // The INT32_MAX bound keeps the cast to uint32_t from ever wrapping.
            if (auto count = LeadingNumberIn(value, 0, INT32_MAX)) {
                system.SetAssignCount(static_cast<uint32_t>(*count));
            }
        }
    });
}

fs::path SystemFilePath(std::string_view system_name, const fs::path& working_dir) {
    const std::string name(system_name);
    // For "alpha" under "/w" this gives "/w/alpha/alpha.sys".
    return working_dir / name / (name + ".sys");
}

std::string ExchangeFileName(int slot) {
    char name[16];
    // Slot 7 becomes "007.cfg"; 16 bytes hold even the widest int with the suffix and NUL.
    std::snprintf(name, sizeof name, "%03d.cfg", slot);
    return name;
}

std::tm CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned struct, so concurrent callers do not share a static buffer.
    localtime_r(&now, &local);
    return local;
}

SaveOutcome SaveSystem(System& system, const fs::path& sys_path, const SaveOptions& options) {
    FileOps& ops = options.file_ops ? *options.file_ops : SystemFileOps();
    // One timestamp is taken for the whole save, so every exchange file records the same time;
    // options can substitute both the file operations and the clock.
    const std::tm written_at = options.clock ? options.clock() : CurrentLocalTime();

    // Everything is rendered first; the disk is touched only with complete files.
    // The exchange files come first because writing them normalises the model,
    // and the system file shows the unit count afterwards.
    // Units normally fill slots 1 to the unit count. Should one sit further up,
    // it is written under its own slot rather than lost, and an empty slot
    // below the count gets no file. Each file is rendered just before it is
    // written; the system file comes last.
    std::vector<Exchange*> units;
    std::vector<std::string> names;
    // names runs parallel to units, and the system file name goes last, so render's index equal to
    // units.size() selects the system file.
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        Exchange* exchange = system.GetExchange(slot);
        if (exchange && std::string_view(exchange->GetModelName()) != kModelNone) {
            units.push_back(exchange);
            names.push_back(ExchangeFileName(slot));
        }
    }
    names.push_back(sys_path.filename().string());
    const auto render = [&](size_t index, std::string& buffer) {
        if (index < units.size()) {
            AppendExchangeFile(*units[index], written_at, buffer);
        } else {
            buffer = WriteSystemFile(system);
        }
    };
    FolderRules rules;
    rules.stale_suffix = ".cfg";
    for (const fs::path& path : options.spare_files) {
        // Only bare file names are kept, so any directory part in the options is dropped.
        rules.spare.insert(path.filename().string());
    }
    for (const fs::path& path : options.aside_files) {
        rules.aside.insert(path.filename().string());
    }
    // The files are placed in the folder that holds sys_path.
    return ReplaceFolderFiles(sys_path.parent_path(), names, render, rules, ops);
}

namespace {

// Refuses a multicast start port whose block of ports (4 per unit, counted
// up to the highest unit number) would pass 65535: the default stays.
void CheckMulticastStartPort(System& system, LoadOutcome& outcome) {
    // highest is the top occupied slot, not the number of units: with units in slots 1 and 5 the
    // block spans 20 ports.
    int highest = 0;
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        const Exchange* exchange = system.GetExchange(slot);
        if (exchange && std::string_view(exchange->GetModelName()) != kModelNone) {
            highest = slot;
        }
    }
    const int start = system.GetMulticastStartPort();
    // Start 65520 with highest slot 5 gives 65520 + 20 - 1 = 65539, which is refused; with only
    // slot 1 it gives 65523, which passes.
    if (highest == 0 || start + 4 * highest - 1 <= 65535) {
        return;
    }
    system.SetMulticastStartPort(0);  // the default
    // The third argument is read after the reset, so the message shows the value the model now
    // holds.
    outcome.refused_values.push_back({messages::MessageId::kFileMulticastPortOutOfRange,
                                      {std::to_string(start), std::to_string(highest),
                                       std::to_string(system.GetMulticastStartPort())}});
    // The same message lands in both lists, so it appears once among refusals and once among all
    // problems.
    outcome.problems.push_back(outcome.refused_values.back());
}

}  // namespace

LoadOutcome LoadSystem(System& system, const fs::path& sys_path) {
    LoadOutcome outcome;
    system.Clear();
    // The model is reset before anything else, so an empty path returns a default system with no
    // problems.
    system.Initialize();
    if (sys_path.empty()) {
        return outcome;
    }
    // A save that was interrupted on a file system without atomic folder
    // exchange may have left the folder under its hidden names.
    if (!sys_path.parent_path().empty()) {
        // A bare file name has no parent, so no recovery runs; the listing below then uses ".".
        RecoverFolder(sys_path.parent_path(), SystemFileOps());
    }
    messages::Text error;
    if (auto text = ReadWholeFile(sys_path, error)) {
        ReadSystemFile(system, *text);
        outcome.system_file_read = true;
    } else {
        // A missing or unreadable system file is reported, yet the exchange files are still
        // loaded.
        outcome.problems.push_back(error);
    }

    const fs::path folder = sys_path.parent_path().empty() ? fs::path(".") : sys_path.parent_path();
    std::vector<fs::path> exchange_files;
    std::error_code ec;
    // The error_code overloads keep a listing failure from throwing; the loop stops at the first
    // error and reports it once.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsExchangeFileName(it->path().filename().string())) {
            exchange_files.push_back(it->path());
        }
    }
    if (ec) {
        outcome.problems.push_back(
            {messages::MessageId::kCannotList, {folder.string(), ec.message()}});
    }
    // Sorting by path makes "first by name" in the duplicate check, and the order of applied
    // texts, the same on every run.
    std::sort(exchange_files.begin(), exchange_files.end());

    struct Candidate {
        fs::path path;
        std::string text;
        int slot = 0;
    };
    std::vector<Candidate> candidates;
    std::vector<std::pair<fs::path, FileMessage>> refused;
    for (const fs::path& path : exchange_files) {
        const std::string name = path.filename().string();
        auto text = ReadWholeFile(path, error);
        if (!text) {
            outcome.unread_exchange_files.push_back(path);
            std::error_code size_error;
            // 64u << 20 is 67108864 bytes; a larger regular file gets the size message instead of
            // the read error.
            const bool too_large = fs::is_regular_file(path, size_error) &&
                                   fs::file_size(path, size_error) > (64u << 20);
            // The reason alone: the system's, or what kept the file from being read.
            const std::string english = messages::English(error);
            // For an English text such as "Cannot read x.cfg: Permission denied" only "Permission
            // denied" is kept; with no ": " the whole text is used.
            const size_t colon = english.rfind(": ");
            const std::string reason =
                colon == std::string::npos ? english : english.substr(colon + 2);
            refused.push_back(
                {path, too_large
                           ? FileMessage{messages::MessageId::kFileTooLarge, {name}}
                           : FileMessage{messages::MessageId::kFileUnreadable, {name, reason}}});
            continue;
        }
        int slot = 0;
        // CheckExchangeFile sets slot and returns a message only when the file cannot be used.
        if (auto problem = CheckExchangeFile(system, name, *text, slot)) {
            refused.push_back({path, std::move(*problem)});
            continue;
        }
        candidates.push_back({path, std::move(*text), slot});
    }
    // One file per unit: the one named after it, else the first by name.
    std::vector<const Candidate*> owner(static_cast<size_t>(system.GetMaxExchange()) + 1, nullptr);
    for (const Candidate& candidate : candidates) {
        if (candidate.path.filename() == ExchangeFileName(candidate.slot)) {
            owner[static_cast<size_t>(candidate.slot)] = &candidate;
        }
    }
    for (const Candidate& candidate : candidates) {
        if (!owner[static_cast<size_t>(candidate.slot)]) {
            owner[static_cast<size_t>(candidate.slot)] = &candidate;
        }
    }
    // The views point into the candidates' strings, so candidates must stay alive until
    // ReadExchangeFiles returns.
    std::vector<std::string_view> texts;
    texts.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        const Candidate* first = owner[static_cast<size_t>(candidate.slot)];
        if (first == &candidate) {
            texts.push_back(candidate.text);
        } else {
            refused.push_back({candidate.path,
                               {messages::MessageId::kFileDuplicateUnit,
                                {candidate.path.filename().string(), std::to_string(candidate.slot),
                                 first->path.filename().string()}}});
        }
    }
    // Refusals of every kind are merged and sorted by path, so problems are reported in file name
    // order.
    std::sort(refused.begin(), refused.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [path, message] : refused) {
        outcome.problems.push_back(message);
        outcome.not_applied_files.push_back(path);
        outcome.not_applied.push_back(std::move(message));
    }
    // A unit whose file was not applied keeps its slot: moving the others down
    // would renumber units behind the user's back.
    outcome.exchange_files_applied = ReadExchangeFiles(system, texts, outcome.not_applied.empty());
    CheckMulticastStartPort(system, outcome);
    return outcome;
}

// Returns false for an unusable name, an unreadable system file or no passwd line; unlike
// ReadSystemFile, the first passwd line wins.
bool CheckSystemPassword(std::string_view system_name, std::string_view plain_password,
                         const fs::path& working_dir) {
    if (!IsUsableSystemName(system_name)) {
        return false;
    }
    RecoverFolder(working_dir / std::string(system_name), SystemFileOps());
    messages::Text error;
    const auto text = ReadWholeFile(SystemFilePath(system_name, working_dir), error);
    if (!text) {
        return false;
    }
    std::optional<std::string_view> stored;
    ForEachKeyLine(*text, [&](std::string_view key, std::string_view value) {
        if (!stored && KeyIs(key, "passwd")) {
            stored = value;
        }
    });
    // The plain password is encoded under the given name and compared with the stored text through
    // KeyIs.
    return stored && KeyIs(EncodePassword(system_name, plain_password), *stored);
}

// Keys are the system_name values found inside the files, so a later folder whose file holds the
// same name replaces an earlier entry.
std::map<std::string, fs::path> ScanSystems(const fs::path& working_dir) {
    std::map<std::string, fs::path> systems;
    std::error_code ec;
    const fs::path folder = working_dir.empty() ? fs::path(".") : working_dir;
    RecoverFolders(working_dir, SystemFileOps());
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_error;
        if (!it->is_directory(type_error)) {
            continue;
        }
        const std::string folder_name = it->path().filename().string();
        messages::Text error;
        // A folder without a readable file named after itself is skipped silently.
        const auto text = ReadWholeFile(it->path() / (folder_name + ".sys"), error);
        if (!text) {
            continue;
        }
        bool found = false;
        ForEachLine(*text, [&](std::string_view line) {
            // The first line containing "system_name" anywhere is taken; if it has no '=', the
            // empty name is rejected below.
            if (found || line.find("system_name") == std::string_view::npos) {
                return;
            }
            found = true;
            const size_t equals = line.find('=');
            const std::string name(equals == std::string_view::npos ? std::string_view()
                                                                    : line.substr(equals + 1));
            if (IsUsableSystemName(name)) {
                // The path follows the name: a system is found under its own folder.
                systems[name] = SystemFilePath(name, working_dir);
            }
        });
    }
    return systems;
}

}  // namespace vr6200::files
