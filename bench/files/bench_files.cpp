// Saves and loads a full system (80 units, every setting used) and compares each
// with a baseline measured in the same run on the same bytes:
//   save baseline: one write per file of the very bytes the save produced;
//   load baseline: reading those files back and splitting them into lines.
// The save also flushes every file to the disk (it must survive a crash), so
// the same baseline with one flush per file is printed as well.
// Usage: bench_files [repetitions] (median of the repetitions, default 5)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/config_text.h"
#include "files/exchange_file.h"
#include "files/safe_save.h"
#include "files/system_file.h"
#include "model/system.h"
#include "support/full_system.h"

namespace fs = std::filesystem;
using namespace vr6200;
using namespace vr6200::files;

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

struct File {
    std::string name;
    std::string bytes;
};

void WriteEach(const fs::path& folder, const std::vector<File>& files, bool flush) {
    for (const File& file : files) {
        const int fd =
            ::open((folder / file.name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, file.bytes.data(), file.bytes.size()) !=
                          static_cast<ssize_t>(file.bytes.size())) {
            std::perror("write");
            std::exit(1);
        }
        if (flush) {
            ::fsync(fd);
        }
        ::close(fd);
    }
}

// The save's own file steps without the flush to the disk: what the code
// costs beyond the disk itself.
class NoFlushOps : public FileOps {
  public:
    bool FlushWritten(const std::vector<fs::path>&, messages::Text&) override { return true; }
    void SyncFolder(const fs::path&) override {}
};

size_t ReadAndSplit(const fs::path& folder, const std::vector<File>& files) {
    size_t lines = 0;
    for (const File& file : files) {
        std::string error;
        const auto text = ReadWholeFile(folder / file.name, error);
        ForEachLine(*text, [&](std::string_view) { ++lines; });
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string pattern = (fs::temp_directory_path() / "vr6200-bench-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    const fs::path sys_path = root / "Plant" / "Plant.sys";

    VR6200System system;
    BuildFullSystem(system);
    SaveOptions options;
    options.clock = [] { return FixedTime(); };
    if (!SaveSystem(system, sys_path, options).ok) {  // the first save also normalises
        std::fprintf(stderr, "save failed\n");
        return 1;
    }

    std::vector<File> files;
    size_t total_bytes = 0;
    for (const auto& entry : fs::directory_iterator(sys_path.parent_path())) {
        std::string error;
        files.push_back({entry.path().filename().string(), *ReadWholeFile(entry.path(), error)});
        total_bytes += files.back().bytes.size();
    }
    const fs::path baseline_folder = root / "baseline";
    fs::create_directories(baseline_folder);

    const double save_ms = MedianMs(repetitions, [&] { SaveSystem(system, sys_path, options); });
    NoFlushOps no_flush;
    SaveOptions unflushed = options;
    unflushed.file_ops = &no_flush;
    const double save_unflushed_ms =
        MedianMs(repetitions, [&] { SaveSystem(system, sys_path, unflushed); });
    const double render_ms = MedianMs(repetitions, [&] {
        for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
            WriteExchangeFile(*system.GetExchange(slot), FixedTime());
        }
    });
    const double write_ms =
        MedianMs(repetitions, [&] { WriteEach(baseline_folder, files, false); });
    const double write_flush_ms =
        MedianMs(repetitions, [&] { WriteEach(baseline_folder, files, true); });

    VR6200System loaded;
    const double load_ms = MedianMs(repetitions, [&] { LoadSystem(loaded, sys_path); });
    size_t lines = 0;
    const double read_ms =
        MedianMs(repetitions, [&] { lines = ReadAndSplit(sys_path.parent_path(), files); });

    std::printf("full system: %zu files, %.1f MB, %zu lines; median of %d runs\n", files.size(),
                total_bytes / 1e6, lines, repetitions);
    std::printf("save  %8.1f ms   baseline (one write per file) %7.1f ms   ratio %5.2f\n", save_ms,
                write_ms, save_ms / write_ms);
    std::printf("      baseline with one flush per file %.1f ms, ratio %.2f\n", write_flush_ms,
                save_ms / write_flush_ms);
    std::printf(
        "      without the flushes %.1f ms, ratio %.2f (rendering the 80 exchange files alone %.1f "
        "ms)\n",
        save_unflushed_ms, save_unflushed_ms / write_ms, render_ms);
    std::printf("load  %8.1f ms   baseline (read and split lines)  %7.1f ms   ratio %5.2f\n",
                load_ms, read_ms, load_ms / read_ms);

    // Goals: the save (atomic folder change and flushes included) within
    // 1.2 x writing the same bytes with one flush per file; the load within
    // 2 x reading and splitting the same bytes.
    const double save_ratio = save_ms / write_flush_ms;
    const double load_ratio = load_ms / read_ms;
    std::printf(
        "goal: save <= 1.20 x write with flushes (%.2f), load <= 2.00 x read and split "
        "(%.2f)\n",
        save_ratio, load_ratio);
    std::string missed;
    if (save_ratio > 1.2) {
        missed += " save";
    }
    if (load_ratio > 2.0) {
        missed += " load";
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
