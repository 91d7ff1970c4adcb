/*
 * Saves a fully built system with a fixed clock, loads it into a fresh system and saves it again
 * with a later clock. It then checks that the model dumps before and after loading match, and that
 * each file of the second save matches the first once its update line is removed.
 */
#include <gtest/gtest.h>

#include "files/exchange_file.h"
#include "files/system_file.h"
#include "model/system.h"
#include "support/full_system.h"
#include "support/temp_folder.h"

namespace vr6200::files {
namespace {

namespace fs = std::filesystem;

// The first line where two texts differ, with its number, or "" when equal.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t line = 1;
    size_t start = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            const size_t end_a = a.find('\n', i);
            const size_t end_b = b.find('\n', i);
            return "line " + std::to_string(line) + ":\n  " + a.substr(start, end_a - start) +
                   "\n  " + b.substr(start, end_b - start);
        }
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return a.size() == b.size() ? "" : "lengths differ at line " + std::to_string(line);
}

// The update line is the only one allowed to differ between two saves.
std::string WithoutUpdateLine(std::string text) {
    const size_t start = text.find("\r\nupdate=");
    if (start != std::string::npos) {
        // The count runs from the CRLF before the line, so the line goes together with its own
        // CRLF: "a\r\nupdate=x\r\nb" becomes "a\r\nb".
        text.erase(start + 2, text.find("\r\n", start + 2) - start);
    }
    return text;
}

TEST(RoundTrip, FullSystemSavedLoadedAndSavedAgainIsIdentical) {
    test::TempFolder dir;
    VR6200System original;
    BuildFullSystem(original);
    ASSERT_EQ(original.GetUnitCount(), 80);

    const fs::path first = dir.path() / "first" / "Plant.sys";
    SaveOptions at_first;
    at_first.clock = [] { return FixedTime(); };
    const SaveOutcome saved = SaveSystem(original, first, at_first);
    ASSERT_TRUE(saved.ok) << saved.error;
    const std::string saved_model = DumpModel(original);

    VR6200System loaded;
    const LoadOutcome outcome = LoadSystem(loaded, first);
    EXPECT_TRUE(outcome.system_file_read);
    EXPECT_EQ(outcome.exchange_files_applied, 80);
    EXPECT_TRUE(outcome.problems.empty());
    EXPECT_EQ(FirstDifference(saved_model, DumpModel(loaded)), "");

    const fs::path second = dir.path() / "second" / "Plant.sys";
    SaveOptions later;
    later.clock = [] {
        std::tm time = FixedTime();
        time.tm_hour = 23;
        return time;
    };
    ASSERT_TRUE(SaveSystem(loaded, second, later).ok);

    const auto names = test::ListFolder(first.parent_path());
    EXPECT_EQ(names, test::ListFolder(second.parent_path()));
    EXPECT_EQ(names.size(), 81u);
    for (const std::string& name : names) {
        const std::string before = test::ReadText(first.parent_path() / name);
        const std::string after = test::ReadText(second.parent_path() / name);
        // The .cfg files must carry the first clock's stamp, and the .sys file must not.
        EXPECT_NE(before.find("update=2026/01/02 03:04:05\r\n") != std::string::npos,
                  name.ends_with(".sys"))
            << name;
        EXPECT_EQ(FirstDifference(WithoutUpdateLine(before), WithoutUpdateLine(after)), "") << name;
    }
}

}  // namespace
}  // namespace vr6200::files
