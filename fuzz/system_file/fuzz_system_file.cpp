// Feeds arbitrary bytes to the system file reader and writes the result back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/system_file.h"
#include "model/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vr6200::VR6200System* system = new vr6200::VR6200System();
    system->Load();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vr6200::files::ReadSystemFile(*system, text);
    const std::string written = vr6200::files::WriteSystemFile(*system);
    // What was written must read back to the same file.
    system->Load();
    vr6200::files::ReadSystemFile(*system, written);
    if (vr6200::files::WriteSystemFile(*system) != written) {
        __builtin_trap();
    }
    return 0;
}
