// The exchange configuration file: one per unit, stored as NNN.cfg in the system
// folder and also the body of uploads and downloads.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/config_text.h"

namespace vr6200 {
class Exchange;
class System;
}  // namespace vr6200

namespace vr6200::files {

// Writes the whole file for this unit (23 sections, CR LF line ends) and returns
// it. `written_at` is the local time for the `update` line. Writing normalises
// the model first (model rules, invalid references dropped); the changes stay.
std::string WriteExchangeFile(Exchange& exchange, const std::tm& written_at);
// The same, appended to `out` (lets a caller reuse one buffer).
void AppendExchangeFile(Exchange& exchange, const std::tm& written_at, std::string& out);

// The "[header]" section alone, as a file written at `written_at` begins it
// after its framing lines (the fragment some unit requests carry).
std::string WriteHeaderSection(const std::tm& written_at);

// The files of every unit (slots not of model "NONE"), by slot, written in
// slot order. Writing changes the model (normalisation), so it must not run on
// several threads at once: transfers render all files first with this, on one
// thread, and hand the texts to their workers.
std::vector<std::pair<int, std::string>> WriteAllExchangeFiles(System& system,
                                                               const std::tm& written_at);

// Reads one file and applies it to the slot its [system] section names: the
// [system] entry first, then every station number, [station_attribute],
// [station], then the other entries in ascending section name. Returns false,
// changing nothing, when the file has no [system] entry or names no slot of the
// system. Never fails on content: what cannot be applied is skipped.
bool ReadExchangeFile(System& system, std::string_view text);

// Reads the files of all units of one system (a folder, or a download from
// every unit): first the unit and station models every file names, then each
// file as ReadExchangeFile does; finally (with `pack`) units move down over
// empty slots, so that they fill slots 1..unit count. Returns how many files
// named a slot.
int ReadExchangeFiles(System& system, const std::vector<std::string_view>& texts, bool pack = true);

// Applies one parsed entry of the named section to this unit; unknown section
// names (and "[header]") are ignored.
void ReadSection(Exchange& exchange, std::string_view section, const ConfigEntry& entry);

}  // namespace vr6200::files
