/*
 * Reads and writes the start-up file that names the last chosen system, and lists the systems of
 * the working folder with paths relative to it. A missing or unreadable start-up file gives an
 * empty name, the same as a file without the line.
 */
#include "app/startup_files.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "files/safe_save.h"
#include "files/system_file.h"

namespace vr6200::app {
namespace {

// Strips the CR left by CR LF line ends, like those WriteStartupIni writes, which getline keeps.
void StripLineEnd(std::string& line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
}

}  // namespace

std::string ReadStartupIni(const std::filesystem::path& ini_file) {
    std::string read_error;
    const auto text = files::ReadWholeFile(ini_file, read_error);
    if (!text) {
        return {};
    }
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        StripLineEnd(line);
        // The key may stand anywhere on the line: "x start=Plant" still gives "Plant", and the 6
        // skips "start=".
        const size_t at = line.find("start=");
        if (at != std::string::npos) {
            return line.substr(at + 6);
        }
    }
    return {};
}

bool WriteStartupIni(const std::filesystem::path& ini_file, const std::string& system_name) {
    std::ofstream out(ini_file, std::ios::binary | std::ios::trunc);
    out << "[startup]\r\n"
        << "start=" << system_name << "\r\n";
    out.put('\0');
    out.close();
    // Writing to a file that failed to open sets the failbit, so that case also returns false.
    return !out.fail();
}

SystemMap ScanSystems(const std::filesystem::path& workdir) {
    // The files layer's scanner; the list keeps its paths relative.
    SystemMap systems;
    for (const auto& [name, path] : files::ScanSystems(workdir)) {
        // The scanner's path is not used. For example, the name "Plant" gives "Plant/Plant.sys".
        systems[name] = name + "/" + name + ".sys";
    }
    return systems;
}

}  // namespace vr6200::app
