// Snapshots of what the units hold, taken before an upload; the check after
// an upload that the units hold what was sent; the restore of a snapshot.
//
// A snapshot is a folder `backup/<timestamp>/` in the system's folder: one
// NNN.cfg per unit whose file came (as the unit sent it, byte for byte), a
// copy of the system file (so that it opens like a system) and
// "snapshot.ini", written last, naming the system, the time and the units
// that failed. A folder without "snapshot.ini" is no snapshot. Names are
// "YYYYMMDD-HHMMSS" of the local time, with "-2", "-3", ... when that name is
// taken: the folder is created before anything is written into it, so two
// snapshots never share one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "http/exchange_transfer.h"

namespace vr6200 {
class System;
}

namespace vr6200::site {

// A unit's problem text when it held nothing to keep (a line of data, as
// the failure reasons of UnitResultLine).
inline constexpr char kHeldNoFile[] = "held no configuration yet";

inline constexpr char kBackupFolder[] = "backup";
inline constexpr char kSnapshotManifest[] = "snapshot.ini";

// What became of one unit in a snapshot, a verify or a restore.
struct UnitResult {
    int slot = 0;
    std::string name;
    std::string address;  // dotted connect address
    bool ok = false;
    // Why not: the failure reason, or for a verify the first differing line.
    std::string problem;
};

// "unit 3 (EX-3, 192.168.1.13): <problem>"
std::string UnitResultLine(const UnitResult& result);

struct SnapshotResult {
    bool saved = false;             // the folder holds a complete snapshot
    std::string error;              // why not, when the folder could not be written
    std::string name;               // the timestamp folder's name
    std::filesystem::path folder;   // where it is
    std::vector<UnitResult> units;  // every configured unit, in slot order

    // Every unit's file is in the snapshot (or the unit held none), and
    // the snapshot could be written.
    bool Complete() const;
    std::vector<UnitResult> Failed() const;
    // What kept it from being complete: each failed unit's line
    // (UnitResultLine), then why the folder could not be written.
    std::vector<std::string> Problems() const;
};

// Downloads every configured unit's file, all at once through the transfer
// driver, and keeps them as a new snapshot beside `sys_path`. A unit that
// sends an empty file holds nothing to keep: it counts as saved (its problem
// says kHeldNoFile) without a file in the snapshot. The model is
// only read (on this thread, before the workers start), and nothing on the
// units changes: a unit that accepts only other credentials keeps them. A
// snapshot where no unit's file came is not kept. `environment.failed_units` and
// `unit_done` are not used: the results are returned.
SnapshotResult TakeSnapshot(System& system, const std::filesystem::path& sys_path,
                            const http::TransferEnvironment& environment);

// Downloads the file of every configured unit that is not in `upload_failed`
// and compares it with the file the upload sent (written again now, on this
// thread). The units keep a full file as sent; the only line that may differ
// between two writings of one model is the header's `update` time, which the
// comparison skips. Like a snapshot, it leaves the units' credentials as
// found. One result per unit checked, in slot order.
std::vector<UnitResult> VerifyUpload(System& system, const http::TransferEnvironment& environment,
                                     const http::UnitFailures& upload_failed);

// Compares a file as sent with the file as found: nothing when they agree
// (apart from the [header] section's `update` line), else the first differing
// line ("line 12: sent \"...\", found \"...\"").
std::optional<std::string> FirstDifference(std::string_view sent, std::string_view found);

struct SnapshotInfo {
    std::string name;         // the timestamp folder's name
    std::string system_name;  // the system it was taken of
    std::string taken;        // local time, "YYYY/MM/DD HH:MM:SS"
    int units = 0;            // units of the system then
    int saved = 0;            // files in the snapshot
};

// The snapshots of the system, oldest first.
std::vector<SnapshotInfo> ListSnapshots(const std::filesystem::path& sys_path);

// The folder of snapshot `name`, when it is one (and names no path outside
// the backup folder).
std::optional<std::filesystem::path> SnapshotFolder(const std::filesystem::path& sys_path,
                                                    const std::string& name);

// Reads snapshot `name` into `into` (a system of its own) as a system folder
// is read. False with `error` when it is no snapshot.
bool LoadSnapshot(System& into, const std::filesystem::path& sys_path, const std::string& name,
                  std::string& error);

struct RestoreResult {
    bool started = false;  // false: refused before anything was sent (see error)
    std::string error;
    std::vector<UnitResult> units;  // every unit sent to, in slot order
};

// Uploads the files of snapshot `name` back to their units (all of them, or
// only the slots in `slots`), each with the system's current name and stored
// password in its [system] section instead of the snapshot's, so that a
// restore never takes back a password change. The units are reached as the
// model holds them now. Refused when the snapshot is of another system, a
// slot is not in the snapshot or is no unit of the system. Neither the model,
// nor the system's files, nor the snapshot change.
RestoreResult RestoreSnapshot(System& system, const std::filesystem::path& sys_path,
                              const std::string& name, const std::vector<int>& slots,
                              const http::TransferEnvironment& environment);

// A configuration file with the [system] section's system_name and passwd
// lines replaced by these values (other lines unchanged, byte for byte).
std::string WithCredentials(std::string_view file, const std::string& system_name,
                            const std::string& stored_password);

}  // namespace vr6200::site
