// Feeds arbitrary bytes to the exchange configuration file reader, then writes
// the units the input touched, so that whatever the reader accepted leaves a
// model the writer can still handle. Every input starts from a new system, so
// a finding reproduces from its input alone.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "files/exchange_file.h"
#include "model/model_names.h"
#include "model/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto system = std::make_unique<vr6200::VR6200System>();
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
