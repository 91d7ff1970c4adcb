// Exports and imports a full system (80 units, every setting used) as JSON and
// compares each with the files layer on the same system in the same run:
//   export (to JSON text and into a file) against the save of the system's folder;
//   import (reading the file and applying every setting to a new system) against
//   the load of the folder into a new system.
// The save flushes every file to the disk; the baseline without those flushes is
// the stricter one and sets the goal.
// Usage: bench_settings [repetitions] (median of the repetitions, default 5)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/safe_save.h"
#include "files/system_file.h"
#include "model/system.h"
#include "settings/json_io.h"
#include "support/full_system.h"

namespace fs = std::filesystem;
using namespace vr6200;

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double MedianMs(int repetitions, Work&& work) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class NoFlushOps : public files::FileOps {
  public:
    bool FlushWritten(const std::vector<fs::path>&, messages::Text&) override { return true; }
    void SyncFolder(const fs::path&) override {}
};

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string pattern = (fs::temp_directory_path() / "vr6200-bench-settings-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    const fs::path sys_path = root / "Plant" / "Plant.sys";
    const fs::path json_path = root / "Plant.json";

    // The system as it comes from its files.
    files::SaveOptions options;
    options.clock = [] { return files::FixedTime(); };
    {
        VR6200System built;
        files::BuildFullSystem(built);
        if (!files::SaveSystem(built, sys_path, options).ok) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
    }
    VR6200System system;
    files::LoadSystem(system, sys_path);

    std::string json;
    const double export_ms = MedianMs(repetitions, [&] {
        json = settings::ExportJson(system);
        WriteFile(json_path, json);
    });
    NoFlushOps no_flush;
    files::SaveOptions unflushed = options;
    unflushed.file_ops = &no_flush;
    const double save_ms =
        MedianMs(repetitions, [&] { files::SaveSystem(system, sys_path, unflushed); });
    const double save_flushed_ms =
        MedianMs(repetitions, [&] { files::SaveSystem(system, sys_path, options); });

    bool imported_ok = true;
    const double import_ms = MedianMs(repetitions, [&] {
        VR6200System imported;
        std::string error;
        const auto text = files::ReadWholeFile(json_path, error);
        imported_ok = imported_ok && text && !settings::ImportJson(imported, *text);
    });
    const double load_ms = MedianMs(repetitions, [&] {
        VR6200System loaded;
        files::LoadSystem(loaded, sys_path);
    });
    if (!imported_ok) {
        std::fprintf(stderr, "import failed\n");
        return 1;
    }

    std::printf("full system: 80 units, JSON %.1f MB; median of %d runs\n", json.size() / 1e6,
                repetitions);
    std::printf("export %8.1f ms   baseline (save without flushes) %7.1f ms   ratio %5.2f\n",
                export_ms, save_ms, export_ms / save_ms);
    std::printf("       save with its flushes %.1f ms, ratio %.2f\n", save_flushed_ms,
                export_ms / save_flushed_ms);
    std::printf("import %8.1f ms   baseline (load)                  %7.1f ms   ratio %5.2f\n",
                import_ms, load_ms, import_ms / load_ms);

    const double export_ratio = export_ms / save_ms;
    const double import_ratio = import_ms / load_ms;
    std::printf("goal: export <= 2.00 x save (%.2f), import <= 2.00 x load (%.2f)\n", export_ratio,
                import_ratio);
    std::string missed;
    if (export_ratio > 2.0) {
        missed += " export";
    }
    if (import_ratio > 2.0) {
        missed += " import";
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    if (missed.empty()) {
        std::printf("goals met\n");
    } else {
        std::printf("goals missed:%s\n", missed.c_str());
    }
    return 0;
}
