// Runs a fuzz target's LLVMFuzzerTestOneInput once for every file named on
// the command line or found in a folder named there, without libFuzzer: the
// seeds and the inputs of past findings replay as an ordinary test. A folder
// that does not exist is skipped (a target may have no findings yet); at
// least one input must have run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << file << '\n';
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    // A copy of exactly the file's size, so that a read past the end is seen
    // by the sanitizers as it is under libFuzzer.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    std::cout << "replay " << file.string() << " (" << input.size() << " bytes)\n" << std::flush;
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                if (!Replay(file)) {
                    return 1;
                }
                ++replayed;
            }
        } else if (std::filesystem::is_regular_file(path, error)) {
            if (!Replay(path)) {
                return 1;
            }
            ++replayed;
        }
    }
    std::cout << replayed << " inputs replayed\n";
    return replayed > 0 ? 0 : 1;
}
