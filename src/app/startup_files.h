// What the program keeps between runs ("VR6200.ini") and the list of the
// system folders of the working folder. No Qt here: plain files.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vr6200::app {

inline constexpr const char* kStartupIniName = "VR6200.ini";

// The system chosen last: the text after "start=" on the first line holding
// it; empty when the file or the line is missing.
std::string ReadStartupIni(const std::filesystem::path& ini_file);
// Writes "[startup]" and "start=<name>" with CR LF line ends and a final zero
// byte. Returns false when the file cannot be written.
bool WriteStartupIni(const std::filesystem::path& ini_file, const std::string& system_name);

// Known systems: system name -> path of its system file, relative to the
// working folder ("Plant/Plant.sys").
using SystemMap = std::map<std::string, std::string>;

// Every folder F of `workdir` holding F/F.sys whose first "system_name" line
// names the system (text after its first "="): files::ScanSystems, with the
// paths relative to the working folder. The path is built from that name, so
// a system is usable only when its folder carries its name.
SystemMap ScanSystems(const std::filesystem::path& workdir);

}  // namespace vr6200::app
