// The desktop program's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vr6200::app {

struct AppOptions {
    std::string language;  // from -xx, empty = the locale's language
    std::string workdir;   // empty = the current directory
    std::string broadcast = "255.255.255.255";
    std::uint16_t udp_port = 15000;
    std::string bind;                     // empty = any address
    std::vector<std::string> connect_to;  // curl's HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT
    bool loopback_only = false;
    bool help = false;
    bool version = false;
    // Load the interface translation, say which file it came from, and end.
    bool show_translation = false;
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // empty when the command line is sound
    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name. Options take their value as
// "--name value" or "--name=value"; a lone "-xx" (two or three letters,
// optionally followed by "_YY" or "-YY") chooses the language.
ParsedOptions ParseAppOptions(const std::vector<std::string>& args);

std::string AppOptionsUsage();

}  // namespace vr6200::app
