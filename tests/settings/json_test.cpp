/*
 * Tests the JSON settings export and import. A fully built system is saved, loaded, exported and
 * imported into a fresh system, and saving that system must give the same files byte for byte. The
 * exported document's layout and key order are checked. Bad documents must be refused with a JSON
 * pointer path and a message. The fixture saves into a temporary folder with a fixed clock and
 * returns the contents of every file, keyed by file name, so two saves can be compared directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "files/safe_save.h"
#include "files/system_file.h"
#include "model/model_names.h"
#include "model/system.h"
#include "settings/json_io.h"
#include "settings/settings.h"
#include "support/full_system.h"
#include "support/temp_folder.h"

namespace vr6200::settings {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class JsonTest : public ::testing::Test {
  protected:
    // Saves with the clock fixed; answers every file of the folder by name.
    std::map<std::string, std::string> Save(System& system, const std::string& folder) {
        // The fixed clock keeps any time stamps written into the files equal between two saves, so
        // the files can be compared byte for byte.
        files::SaveOptions options;
        options.clock = [] { return files::FixedTime(); };
        // Saves to root/folder/<name>/<name>.sys, so two saves under different folders never
        // overwrite each other.
        const fs::path sys_path =
            root_ / folder / system.GetSystemName() / (system.GetSystemName() + ".sys");
        EXPECT_TRUE(files::SaveSystem(system, sys_path, options).ok);
        std::map<std::string, std::string> contents;
        // Reads every file in the system's folder, not only the .sys file, so each file the save
        // wrote is part of the comparison.
        for (const auto& entry : fs::directory_iterator(sys_path.parent_path())) {
            std::string error;
            contents[entry.path().filename().string()] = *files::ReadWholeFile(entry.path(), error);
        }
        return contents;
    }

    test::TempFolder folder_;
    // A reference into folder_. It is valid because folder_ is declared first and is therefore
    // built before root_ is initialised.
    const fs::path& root_ = folder_.path();
};

TEST_F(JsonTest, ExportImportSaveGivesTheSameFilesOnAFullSystem) {
    VR6200System built;
    files::BuildFullSystem(built);
    const std::map<std::string, std::string> original = Save(built, "a");
    // The full system saves to 81 files; the load below must apply 80 exchange files and report no
    // problems.
    ASSERT_EQ(original.size(), 81u);

    // The system as it comes from its files, exported and imported into a new one.
    VR6200System loaded;
    const files::LoadOutcome load = files::LoadSystem(
        loaded, root_ / "a" / built.GetSystemName() / (built.GetSystemName() + ".sys"));
    ASSERT_EQ(load.exchange_files_applied, 80);
    ASSERT_TRUE(load.problems.empty());
    const std::string json = ExportJson(loaded);
    VR6200System imported;
    const std::optional<ImportError> error = ImportJson(imported, json);
    ASSERT_FALSE(error) << error->json_path << ": " << error->message;
    // Comparing the dumped models checks the imported system against the loaded one field by
    // field, before any save is involved.
    EXPECT_EQ(files::DumpModel(imported), files::DumpModel(loaded));

    // Export is stable: the imported system exports the same text (before the
    // save normalises it as it normalised the loaded one).
    const std::string exported = ExportJson(imported);
    // On a mismatch, finds the first differing byte and prints a window around it in both texts.
    if (exported != json) {
        size_t at = 0;
        while (at < json.size() && at < exported.size() && json[at] == exported[at]) {
            ++at;
        }
        // Starts up to 300 bytes before the difference: a difference at byte 1000 prints bytes 700
        // to 1099, and one at byte 120 prints from byte 0.
        const size_t from = at < 300 ? 0 : at - 300;
        ADD_FAILURE() << "the exports differ at byte " << at << ":\n"
                      << json.substr(from, 400) << "\n---- again:\n"
                      << exported.substr(from, 400);
    }

    // Saved into folder "b" beside the original; every file name must exist in both saves with the
    // same bytes.
    const std::map<std::string, std::string> again = Save(imported, "b");
    ASSERT_EQ(again.size(), original.size());
    for (const auto& [name, bytes] : original) {
        EXPECT_EQ(again.at(name), bytes) << name;
    }
}

TEST_F(JsonTest, TheDocumentIsNestedByPathWithItsSchemaVersionFirst) {
    VR6200System system;
    system.InsertUnit(1, kModelVR6200EX);
    // Apply returns an empty optional when every assignment is accepted. The name is given as the
    // single Latin-1 byte 0xE9.
    ASSERT_FALSE(Apply(system, {{"station.1:1.model", "VR-6200MS"},
                                {"station.1:1.number", "10"},
                                {"station.1:1.name", "D\xE9sk"},
                                {"unit.1.connectable", "1"}}));
    const std::string text = ExportJson(system);
    // rfind with position 0 is a starts-with test. It pins the exact indentation and the order of
    // the first keys.
    EXPECT_EQ(
        text.rfind("{\n  \"schema_version\": 1,\n  \"system\": {\n    \"name\": \"VR-6200\",", 0),
        0u)
        << text.substr(0, 200);
    // ordered_json keeps the document's key order, so begin().key() really is the first key in the
    // text.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(json["unit"]["1"]["model"], "VR-6200EX");
    EXPECT_EQ(json["unit"]["1"]["web_port"], 80);
    EXPECT_EQ(json["unit"]["1"]["napt"], false);
    // A single connectable entry still exports as an array.
    EXPECT_EQ(json["unit"]["1"]["connectable"], nlohmann::json::array({1}));
    EXPECT_EQ(json["station"]["1:1"]["name"], "D\u00e9sk");  // UTF-8 in the file
    // Zone 160 was never set, so defaults are exported along with explicit values.
    EXPECT_EQ(json["zone"]["160"]["name"], "pag 160");
    EXPECT_EQ(json.begin().key(), "schema_version");
}

TEST_F(JsonTest, BadDocumentsAreRefusedWithTheirJsonPath) {
    struct Case {
        const char* name;
        const char* text;
        const char* json_path;
        const char* message;
    };
    // Errors that concern the whole document carry an empty path. The others carry the JSON
    // pointer of the offending key, and the message is matched only as a substring.
    const Case cases[] = {
        {"malformed", R"({"schema_version": 1, "system": {)", "", "malformed JSON"},
        {"not an object", R"([1, 2])", "", "expected a JSON object"},
        {"no version", R"({"system": {"name": "A"}})", "/schema_version", "missing"},
        {"other version", R"({"schema_version": 2})", "/schema_version",
         "schema version 2 is not supported"},
        {"version as text", R"({"schema_version": "1"})", "/schema_version", "not supported"},
        {"unknown top key", R"({"schema_version": 1, "gizmo": {}})", "/gizmo", "unknown key"},
        {"unknown field", R"({"schema_version": 1, "system": {"colour": "red"}})", "/system/colour",
         "unknown key"},
        {"wrong type: number as text", R"({"schema_version": 1, "system": {"sta_no_digits": "3"}})",
         "/system/sta_no_digits", "expected an integer"},
        {"wrong type: text as number", R"({"schema_version": 1, "system": {"name": 5}})",
         "/system/name", "expected a string"},
        {"wrong type: flag",
         R"({"schema_version": 1, "unit": {"1": {"model": "VR-6200EX", "napt": "ON"}}})",
         "/unit/1/napt", "expected true or false"},
        {"wrong type: list", R"({"schema_version": 1, "zone": {"3": {"stations": "1:1"}}})",
         "/zone/3/stations", "expected an array of strings"},
        {"wrong type: object for a value", R"({"schema_version": 1, "system": {"name": {}}})",
         "/system/name", "expected a string"},
        {"out of range", R"({"schema_version": 1, "system": {"sta_no_digits": 9}})",
         "/system/sta_no_digits", "Enter number. (2-6)"},
        {"refused by the model",
         R"({"schema_version": 1, "unit": {"1": {"model": "VR-6200EX", "ip_address": "10.0.0.0"}}})",
         "/unit/1/ip_address", "Invalid IP address."},
        {"a unit that is not there",
         R"({"schema_version": 1, "unit": {"2": {"model": "VR-6200EX"}}})", "/unit/2/model",
         "no unit 2"},
        {"characters beyond Latin-1",
         R"({"schema_version": 1, "unit": {"1": {"model": "VR-6200EX", "name": "\u20ac"}}})",
         "/unit/1/name", "beyond U+00FF"},
        {"a dotted key", R"({"schema_version": 1, "unit": {"1.name": "X"}})", "/unit/1.name",
         "unknown key"},
    };
    // Each case imports into a fresh system, so earlier cases cannot influence later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VR6200System system;
        const std::optional<ImportError> error = ImportJson(system, c.text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->json_path, c.json_path);
        EXPECT_THAT(error->message, HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace vr6200::settings
