// Feeds arbitrary bytes to the system file reader and writes the result back.
// Every input starts from a new system, so a finding reproduces from its input
// alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/system_file.h"
#include "model/password.h"
#include "model/system.h"
#include "net/ipv4.h"

namespace {

// The settings the system file carries, back to a new system's, between the
// reads of one input.
void ResetSystemFileSettings(vr6200::System& system) {
    system.SetSystemName(vr6200::kDefaultSystemName);
    system.SetPassword(vr6200::kDefaultStoredPassword);
    system.SetStaNoDigits(2);
    system.SetMulticastStartPort(6000);
    system.SetStartAddress(vr6200::net::Ipv4Address::FromOctets(192, 168, 1, 1));
    system.SetAssignCount(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto system = std::make_unique<vr6200::VR6200System>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vr6200::files::ReadSystemFile(*system, text);
    const std::string written = vr6200::files::WriteSystemFile(*system);
    // A file the writer made reads back to itself once the password agrees
    // with the name (a password written before its name may not).
    ResetSystemFileSettings(*system);
    vr6200::files::ReadSystemFile(*system, written);
    const std::string again = vr6200::files::WriteSystemFile(*system);
    ResetSystemFileSettings(*system);
    vr6200::files::ReadSystemFile(*system, again);
    if (vr6200::files::WriteSystemFile(*system) != again) {
        __builtin_trap();
    }
    return 0;
}
