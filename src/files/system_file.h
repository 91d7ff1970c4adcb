// The system file N/N.sys and the system folder: saving and loading a whole
// system, checking a typed system password, and listing the known systems.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_report.h"
#include "files/safe_save.h"

namespace vr6200 {
class System;
}

namespace vr6200::files {

// --- the system file ----------------------------------------------------------

// "[config]" with system_name, passwd, ex_no, sta_no_digits,
// multicast_start_port, then "[scan]" with start_ipaddr and assign_no.
std::string WriteSystemFile(const System& system);
// Applies every key line it knows through the system's setters; section lines
// and unknown keys are skipped, refused values keep the current setting.
void ReadSystemFile(System& system, std::string_view text);

// --- paths -----------------------------------------------------------------------

// System N lives in the folder N under the working directory: N/N.sys.
std::filesystem::path SystemFilePath(std::string_view system_name,
                                     const std::filesystem::path& working_dir = {});
// A name that can be a folder of the working directory: not empty, not "." or
// "..", without path separators or NUL. Names from files are checked with it
// before they become paths.
bool IsUsableSystemName(std::string_view name);
// "001.cfg" for slot 1.
std::string ExchangeFileName(int slot);

// --- saving and loading ------------------------------------------------------------

// Local time for the `update` line of the exchange files.
using LocalClock = std::function<std::tm()>;
std::tm CurrentLocalTime();

struct SaveOptions {
    LocalClock clock = CurrentLocalTime;
    FileOps* file_ops = nullptr;  // null: the real file system
    // Unit files of the folder that are kept even though no unit is saved
    // under their name (those that could not be read when the system was
    // opened: deleting them would lose what they hold).
    std::vector<std::filesystem::path> spare_files;
    // Unit files of the folder that are moved into its "unapplied" folder
    // (those that could not be applied when the system was opened, saved
    // over on the user's word).
    std::vector<std::filesystem::path> aside_files;
};

// Writes the system file at `sys_path` and one exchange file per unit (the
// slots not of model "NONE", normally 1 to the unit count) beside it. Crash-safe: the previous
// files stay loadable until every new file is complete, and .cfg files that no longer belong to a
// unit are deleted only after that. On failure, `error` says what went wrong and
// the previous files are as they were.
SaveOutcome SaveSystem(System& system, const std::filesystem::path& sys_path,
                       const SaveOptions& options = {});

struct LoadOutcome {
    bool system_file_read = false;
    int exchange_files_applied = 0;
    // One line per finding: files that could not be opened or read, unit
    // files that were not applied, refused values. The rest still loads.
    std::vector<messages::Text> problems;
    // The unit files that could not be read: a later save must not take them
    // for files of removed units and delete them.
    std::vector<std::filesystem::path> unread_exchange_files;
    // Every unit file that was not applied (unread ones included), with the
    // reason, in name order; and the files themselves.
    std::vector<FileMessage> not_applied;
    std::vector<std::filesystem::path> not_applied_files;
    // Values of the system file that were refused once the units were known.
    std::vector<FileMessage> refused_values;
};

// Clears the system to a new default one; with a path, reads the system file
// and then every .cfg file of its folder (in name order, so that values several
// files carry come from the highest slot's file). A unit file that cannot be
// applied (see CheckExchangeFile), or that names a unit an earlier file
// already gave, changes nothing and is listed. Once the units are known, a
// multicast start port whose block of 4 ports per unit would pass 65535 is
// refused: the default stays and the refusal is listed.
LoadOutcome LoadSystem(System& system, const std::filesystem::path& sys_path = {});

// True when `plain_password`, encoded under `system_name`, matches the stored
// password of that system's file. A file that cannot be read answers false.
bool CheckSystemPassword(std::string_view system_name, std::string_view plain_password,
                         const std::filesystem::path& working_dir = {});

// Known systems of the working directory: system name -> path of its system
// file. A folder counts when it holds a system file named after it; the name is
// the system_name of that file.
std::map<std::string, std::filesystem::path> ScanSystems(
    const std::filesystem::path& working_dir = {});

}  // namespace vr6200::files
