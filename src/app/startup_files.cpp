#include "app/startup_files.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "files/safe_save.h"
#include "files/system_file.h"

namespace vr6200::app {
namespace {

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
    return !out.fail();
}

SystemMap ScanSystems(const std::filesystem::path& workdir) {
    SystemMap systems;
    // A save interrupted at the wrong moment may have left a folder under its
    // hidden name: it is put back before the list is made.
    files::RecoverFolders(workdir, files::SystemFileOps());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(workdir, error)) {
        std::error_code entry_error;
        if (!entry.is_directory(entry_error)) {
            continue;
        }
        const std::string folder = entry.path().filename().string();
        // Read whole and without waiting: the folder may hold anything, a
        // pipe included.
        std::string read_error;
        const auto text = files::ReadWholeFile(entry.path() / (folder + ".sys"), read_error);
        if (!text) {
            continue;
        }
        std::istringstream in(*text);
        std::string line;
        while (in && std::getline(in, line)) {
            StripLineEnd(line);
            if (line.find("system_name") == std::string::npos) {
                continue;
            }
            const size_t equals = line.find('=');
            if (equals != std::string::npos) {
                const std::string name = line.substr(equals + 1);
                // "." and ".." name no folder of their own.
                if (files::IsUsableSystemName(name)) {
                    systems[name] = name + "/" + name + ".sys";
                }
            }
            break;
        }
    }
    return systems;
}

}  // namespace vr6200::app
