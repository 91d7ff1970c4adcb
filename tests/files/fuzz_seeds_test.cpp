// Writes the fuzz targets' seed files (run on demand, from the repository root):
//   VR6200_SEED_DIR=fuzz files_tests --gtest_also_run_disabled_tests
//                                    --gtest_filter=FuzzSeeds.DISABLED_Write
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/exchange_file.h"
#include "files/system_file.h"
#include "model/model_names.h"
#include "model/system.h"
#include "support/full_system.h"
#include "support/temp_folder.h"

namespace vr6200::files {
namespace {

// The file with every section cut down to its first few records: small inputs
// let the fuzzer try many more variations per second.
std::string FewRecordsPerSection(const std::string& file, int records) {
    std::string out;
    int seen = 0;
    size_t pos = 0;
    while (pos < file.size()) {
        size_t end = file.find("\r\n", pos);
        end = end == std::string::npos ? file.size() : end + 2;
        const std::string line = file.substr(pos, end - pos);
        if (!line.empty() && line[0] == '[') {
            seen = 0;
        } else if (line.rfind("--", 0) == 0) {
            ++seen;
        }
        if (seen < records) {
            out += line;
        }
        pos = end;
    }
    return out;
}

TEST(FuzzSeeds, DISABLED_Write) {
    const char* root = std::getenv("VR6200_SEED_DIR");
    ASSERT_NE(root, nullptr);
    const std::filesystem::path exchange_seeds =
        std::filesystem::path(root) / "exchange_file" / "seeds";
    const std::filesystem::path system_seeds =
        std::filesystem::path(root) / "system_file" / "seeds";
    std::filesystem::create_directories(exchange_seeds);
    std::filesystem::create_directories(system_seeds);

    VR6200System fresh;
    fresh.ChangeExchangeModel(1, kModelVR6200EX);
    test::WriteText(exchange_seeds / "new_exchange.cfg",
                    WriteExchangeFile(*fresh.GetExchange(1), FixedTime()));
    test::WriteText(system_seeds / "new_system.sys", WriteSystemFile(fresh));

    VR6200System full;
    BuildFullSystem(full);
    // One unit of each model: exchange, multi-interface, IP master, IP door.
    for (int slot : {1, 4, 7, 8}) {
        test::WriteText(exchange_seeds / ExchangeFileName(slot),
                        WriteExchangeFile(*full.GetExchange(slot), FixedTime()));
    }
    test::WriteText(system_seeds / "Plant.sys", WriteSystemFile(full));
    for (int slot : {1, 4}) {
        test::WriteText(
            exchange_seeds / ("small_" + ExchangeFileName(slot)),
            FewRecordsPerSection(WriteExchangeFile(*full.GetExchange(slot), FixedTime()), 3));
    }
}

}  // namespace
}  // namespace vr6200::files
