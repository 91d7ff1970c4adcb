// Feeds arbitrary bytes to the exchange configuration file reader, then writes
// the units the input touched, so that whatever the reader accepted leaves a
// model the writer can still handle.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/exchange_file.h"
#include "model/model_names.h"
#include "model/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vr6200::VR6200System* system = new vr6200::VR6200System();
    static int inputs = 0;
    // A new system is costly to build under the sanitizers, so inputs share one
    // for a while: a crash may need the few inputs before it to reproduce.
    if (++inputs % 32 == 0) {
        system->Load();
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The folder reader: it looks at the model sections alone first, then
    // applies the whole file as the single-file reader does.
    vr6200::files::ReadExchangeFiles(*system, {text});

    std::tm written_at{};
    int written = 0;
    for (int slot = 1; slot <= system->GetMaxExchange() && written < 1; ++slot) {
        vr6200::Exchange* exchange = system->GetExchange(slot);
        if (std::strcmp(exchange->GetModelName(), vr6200::kModelNone) != 0) {
            vr6200::files::WriteExchangeFile(*exchange, written_at);
            ++written;
        }
    }
    return 0;
}
