/*
 * Checks how a system is turned into its CRLF key=value system file and read back, and how a whole
 * system is saved to and loaded from its folder. ReadSystemFile hands each key to the system's
 * setters, so a value a setter refuses leaves the earlier one. SaveSystem writes the .sys file
 * plus one three-digit .cfg file per unit into a folder named after the system. It takes its clock
 * and file writer from SaveOptions. LoadSystem reads that folder back and reports, file by file,
 * what it could not apply. CheckSystemPassword and ScanSystems work on a root folder that holds
 * such system folders.
 */
#include "files/system_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "files/exchange_file.h"
#include "files/file_report.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "support/full_system.h"
#include "support/temp_folder.h"

namespace vr6200::files {
namespace {

namespace fs = std::filesystem;

// A default system writes exactly these keys in this order, each line ending in CRLF, with the
// password in its stored form kDefaultStoredPassword.
TEST(SystemFile, NewSystemText) {
    VR6200System system;
    EXPECT_EQ(WriteSystemFile(system),
              "[config]\r\nsystem_name=VR-6200\r\npasswd=" + std::string(kDefaultStoredPassword) +
                  "\r\nex_no=0\r\nsta_no_digits=2\r\nmulticast_start_port=6000\r\n"
                  "[scan]\r\nstart_ipaddr=192.168.1.1\r\nassign_no=1\r\n");
}

TEST(SystemFile, ReadingGoesThroughTheSetters) {
    // The stored form depends on the system name given to EncodePassword, so whether a system
    // accepts it can depend on the name the system holds when the password is read.
    const std::string plant_password = EncodePassword("Plant", "secret");
    // What the default-named system makes of Plant's stored password.
    const std::string under_default_name = [&] {
        // The probe still has the default name, so SetPassword decides whether Plant's password
        // passes under that name; if it is refused, the default password stays, and that is what
        // the password-before-name case expects.
        VR6200System probe;
        return probe.SetPassword(plant_password) ? plant_password
                                                 : std::string(kDefaultStoredPassword);
    }();
    // Each row is read into a fresh default system; the three expected fields are what the getters
    // must then return.
    struct Case {
        const char* name;
        std::string text;
        std::string system_name;
        std::string password;
        int start_port;
    };
    // Key names match in any case and section headers are not needed. A start port of 0 reads as
    // 6000, and 70000 is dropped, leaving 6000. Order matters: a passwd line before system_name is
    // checked under the default name. The junk row needs its explicit length 20 because it holds a
    // NUL byte; without it, the literal would stop there. After that row the name must still be
    // VR-6200.
    const Case cases[] = {
        {"all keys, any case, sections ignored",
         "[scan]\r\nSYSTEM_NAME=Plant\r\nPasswd=" + plant_password +
             "\r\nex_no=7\r\nmulticast_start_port=7100\r\n[config]\r\n",
         "Plant", plant_password, 7100},
        {"start port 0 means 6000", "multicast_start_port=0\r\n", "VR-6200", kDefaultStoredPassword,
         6000},
        {"start port out of range is ignored", "multicast_start_port=70000\r\n", "VR-6200",
         kDefaultStoredPassword, 6000},
        {"a password before the name is checked under the old name",
         "passwd=" + plant_password + "\r\nsystem_name=Plant\r\n", "Plant", under_default_name,
         6000},
        {"refused name keeps the default", "system_name=a/b\r\n", "VR-6200", kDefaultStoredPassword,
         6000},
        {"junk", std::string("\0\xff=\r\n=\r\n\xEF\xBB\xBFsystem_name=X\r\n", 20), "VR-6200",
         kDefaultStoredPassword, 6000},
    };
    // A fresh system per case keeps one case's accepted values from leaking into the next.
    for (const Case& c : cases) {
        VR6200System system;
        ReadSystemFile(system, c.text);
        EXPECT_EQ(system.GetSystemName(), c.system_name) << c.name;
        EXPECT_EQ(system.GetPassword(), c.password) << c.name;
        EXPECT_EQ(system.GetMulticastStartPort(), c.start_port) << c.name;
    }
    VR6200System system;
    // Keys that the writer puts under [scan] are read here with no section header at all.
    ReadSystemFile(system, "sta_no_digits=4\r\nstart_ipaddr=10.0.0.9\r\nassign_no=12\r\n");
    EXPECT_EQ(system.GetStaNoDigits(), 4);
    EXPECT_EQ(net::FormatIpv4(system.GetStartAddress()), "10.0.0.9");
    EXPECT_EQ(system.GetAssignCount(), 12u);
}

// Fixture giving each test its own temporary root. SysPath turns a system name into its .sys path
// under that root, as the listings show: "Office" gives root/Office/Office.sys.
class FolderTest : public ::testing::Test {
  protected:
    fs::path SysPath(const std::string& name) { return SystemFilePath(name, dir_.path()); }
    SaveOptions Options() {
        SaveOptions options;
        // A fixed clock keeps every time stamp the save writes the same from run to run.
        options.clock = [] { return FixedTime(); };
        return options;
    }

    test::TempFolder dir_;
};

// A system with no units saves only its .sys file.
TEST_F(FolderTest, SaveWritesOneFilePerUnitAndDropsOldOnes) {
    VR6200System system;
    system.SetSystemName("Office");
    ASSERT_TRUE(SaveSystem(system, SysPath("Office"), Options()).ok);
    EXPECT_EQ(test::ListFolder(dir_.path() / "Office"), std::set<std::string>{"Office.sys"});

    // Three units give three files, each named by its slot padded to three digits.
    for (int slot = 1; slot <= 3; ++slot) {
        system.ChangeExchangeModel(slot, kModelVR6200EX);
    }
    ASSERT_TRUE(SaveSystem(system, SysPath("Office"), Options()).ok);
    EXPECT_EQ(test::ListFolder(dir_.path() / "Office"),
              (std::set<std::string>{"001.cfg", "002.cfg", "003.cfg", "Office.sys"}));
    // Emptying slot 3 makes the next save drop its old file, and ex_no falls to the unit count, 2.
    system.ChangeExchangeModel(3, kModelNone);
    ASSERT_TRUE(SaveSystem(system, SysPath("Office"), Options()).ok);
    EXPECT_EQ(test::ListFolder(dir_.path() / "Office"),
              (std::set<std::string>{"001.cfg", "002.cfg", "Office.sys"}));
    EXPECT_NE(test::ReadText(SysPath("Office")).find("ex_no=2\r\n"), std::string::npos);

    // A unit above a gap is saved under its own slot, not lost; loading packs the
    // units into slots 1..unit count again.
    system.ChangeExchangeModel(1, kModelNone);
    // Slots 2 and 7 are now used, with 1 and 3 to 6 empty, so the files are 002.cfg and 007.cfg.
    system.ChangeExchangeModel(7, kModelVR6200MI);
    ASSERT_TRUE(SaveSystem(system, SysPath("Office"), Options()).ok);
    EXPECT_EQ(test::ListFolder(dir_.path() / "Office"),
              (std::set<std::string>{"002.cfg", "007.cfg", "Office.sys"}));
    VR6200System loaded;
    // On load, 002.cfg fills slot 1 and 007.cfg fills slot 2, and the second unit's ex id becomes
    // 2, not 7.
    LoadSystem(loaded, SysPath("Office"));
    EXPECT_EQ(loaded.GetUnitCount(), 2);
    EXPECT_STREQ(loaded.GetExchange(1)->GetModelName(), kModelVR6200EX);
    EXPECT_STREQ(loaded.GetExchange(2)->GetModelName(), kModelVR6200MI);
    EXPECT_EQ(loaded.GetExchange(2)->GetExId(), 2);
}

TEST_F(FolderTest, FailedSaveLeavesThePreviousSystemLoadable) {
    VR6200System system;
    // The full system has 80 units: after the failed save, the load applies 80 unit files and the
    // folder holds 81 entries.
    BuildFullSystem(system);
    ASSERT_TRUE(SaveSystem(system, SysPath("Plant"), Options()).ok);
    VR6200System reference;
    LoadSystem(reference, SysPath("Plant"));
    // A text dump of the model as loaded from disk; the same dump after the failed save shows that
    // nothing on disk changed.
    const std::string before = DumpModel(reference);

    // Fail the 40th file: a full disk half-way through the save.
    class FullDisk : public FileOps {
      public:
        // Counts every write that goes through the hook; the 40th returns false with a plain
        // error, and all others go to the base writer.
        bool WriteFile(const fs::path& path, std::string_view bytes,
                       messages::Text& error) override {
            if (++writes_ == 40) {
                error = {messages::MessageId::kPlain, {"No space left on device"}};
                return false;
            }
            return FileOps::WriteFile(path, bytes, error);
        }

      private:
        // One counter for the whole save, so the failure lands part-way through the unit files.
        int writes_ = 0;
    } full_disk;
    // Renaming every unit means that any file written before the failure and kept would show up in
    // the dump.
    for (int slot = 1; slot <= 80; ++slot) {
        system.GetExchange(slot)->SetExName("New" + std::to_string(slot));
    }
    // Had this save gone through, it would also have removed unit 80's file.
    system.ChangeExchangeModel(80, kModelNone);
    SaveOptions options = Options();
    options.file_ops = &full_disk;
    const SaveOutcome outcome = SaveSystem(system, SysPath("Plant"), options);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(messages::English(outcome.error).find("No space left"), std::string::npos);

    // The old files must load cleanly: no problems, 80 units, an identical dump, and exactly 81
    // entries, so no temporary file is left in the folder.
    VR6200System after;
    const LoadOutcome loaded = LoadSystem(after, SysPath("Plant"));
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.exchange_files_applied, 80);
    EXPECT_TRUE(DumpModel(after) == before) << "the previous system is intact";
    EXPECT_EQ(test::ListFolder(dir_.path() / "Plant").size(), 81u) << "no temporary left behind";
}

TEST_F(FolderTest, LoadReportsUnreadableFilesAndLoadsTheOthers) {
    VR6200System system;
    for (int slot = 1; slot <= 3; ++slot) {
        system.ChangeExchangeModel(slot, kModelVR6200EX);
        system.GetExchange(slot)->SetExName("Unit" + std::to_string(slot));
    }
    ASSERT_TRUE(SaveSystem(system, SysPath("VR-6200"), Options()).ok);
    // A directory with the unit file's name cannot be opened as a file, which gives the "not a
    // regular file" reason.
    fs::remove(dir_.path() / "VR-6200" / "002.cfg");
    fs::create_directory(dir_.path() / "VR-6200" / "002.cfg");  // cannot be read as a file
    test::WriteText(dir_.path() / "VR-6200" / "009.cfg", "not a configuration\r\n");
    // A file named like a save temporary, claiming unit 5, must be skipped.
    test::WriteText(dir_.path() / "VR-6200" / ".001.cfg.saving",
                    "[system]\r\nex_id=5\r\nex_type=VR-6200MI\r\n");

    VR6200System loaded;
    const LoadOutcome outcome = LoadSystem(loaded, SysPath("VR-6200"));
    EXPECT_TRUE(outcome.system_file_read);
    // Only 001.cfg and 003.cfg apply.
    EXPECT_EQ(outcome.exchange_files_applied, 2);
    // not_applied and not_applied_files list the same files in the same order.
    EXPECT_EQ(outcome.not_applied,
              (std::vector<FileMessage>{
                  {messages::MessageId::kFileUnreadable, {"002.cfg", "not a regular file"}},
                  {messages::MessageId::kFileNoSystemSection, {"009.cfg"}}}));
    EXPECT_EQ(outcome.not_applied_files,
              (std::vector<fs::path>{dir_.path() / "VR-6200" / "002.cfg",
                                     dir_.path() / "VR-6200" / "009.cfg"}));
    ASSERT_EQ(outcome.problems.size(), 2u);
    // Each problem renders in English as the file name followed by its reason.
    EXPECT_EQ(messages::English(outcome.problems[0]),
              "002.cfg: cannot be read: not a regular file");
    EXPECT_EQ(messages::English(outcome.problems[1]), "009.cfg: not applied: no [system] section");
    EXPECT_EQ(loaded.GetExchange(1)->GetExName(), "Unit1");
    EXPECT_EQ(loaded.GetExchange(3)->GetExName(), "Unit3");
    EXPECT_STREQ(loaded.GetExchange(5)->GetModelName(), kModelNone)
        << "temporaries are never loaded";

    VR6200System missing;
    // With no system file at all, system_file_read is false and a problem is still reported.
    const LoadOutcome none = LoadSystem(missing, SysPath("Nowhere"));
    EXPECT_FALSE(none.system_file_read);
    EXPECT_FALSE(none.problems.empty());
}

// Each damaged unit file is listed with its reason and changes nothing; the
// good files load. A file that names a unit another file already gave is
// not applied either: the file named after the unit wins.
TEST_F(FolderTest, UnitFilesThatCannotBeAppliedAreListed) {
    // 002.cfg always holds this unit 2 named Two; each case writes a different 003.cfg next to it.
    const std::string good = "[system]\r\nex_id=2\r\nex_type=VR-6200EX\r\nex_name=Two\r\n";
    struct Case {
        const char* what;
        std::string text;
        FileMessage expected;
    };
    // Unit numbers outside 1..80, or missing, give kFileBadUnitNumber with the raw text ("" when
    // absent). An unknown type, including NONE, gives kFileUnknownUnitType. No text or only CRLFs
    // gives kFileEmpty. The binary row needs its length 40 to keep its trailing NUL and \x01
    // bytes. A second file for unit 2 names the file that already gave that unit.
    const Case cases[] = {
        {"no [system]",
         "[network]\r\nip_address=10.0.0.1\r\n",
         {messages::MessageId::kFileNoSystemSection, {"003.cfg"}}},
        {"unit number 0",
         "[system]\r\nex_id=0\r\nex_type=VR-6200EX\r\n",
         {messages::MessageId::kFileBadUnitNumber, {"003.cfg", "0"}}},
        {"unit number 81",
         "[system]\r\nex_id=81\r\nex_type=VR-6200EX\r\n",
         {messages::MessageId::kFileBadUnitNumber, {"003.cfg", "81"}}},
        {"no unit number",
         "[system]\r\nex_type=VR-6200EX\r\n",
         {messages::MessageId::kFileBadUnitNumber, {"003.cfg", ""}}},
        {"unknown type",
         "[system]\r\nex_id=3\r\nex_type=VR-9999\r\n",
         {messages::MessageId::kFileUnknownUnitType, {"003.cfg", "VR-9999"}}},
        {"type NONE",
         "[system]\r\nex_id=3\r\nex_type=NONE\r\n",
         {messages::MessageId::kFileUnknownUnitType, {"003.cfg", "NONE"}}},
        {"empty", "", {messages::MessageId::kFileEmpty, {"003.cfg"}}},
        {"blank lines", "\r\n\r\n", {messages::MessageId::kFileEmpty, {"003.cfg"}}},
        {"binary",
         std::string("[system]\r\nex_id=3\r\nex_type=VR-6200EX\r\n\0\x01", 40),
         {messages::MessageId::kFileBinary, {"003.cfg"}}},
        {"unit 2 again",
         "[system]\r\nex_id=2\r\nex_type=VR-6200MI\r\nex_name=Again\r\n",
         {messages::MessageId::kFileDuplicateUnit, {"003.cfg", "2", "002.cfg"}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh folder, so no earlier 003.cfg survives.
        fs::remove_all(dir_.path() / "Plant");
        VR6200System system;
        // One saved unit gives 001.cfg, which together with 002.cfg makes the two files expected
        // to apply.
        system.ChangeExchangeModel(1, kModelVR6200EX);
        ASSERT_TRUE(SaveSystem(system, SysPath("Plant"), Options()).ok);
        test::WriteText(dir_.path() / "Plant" / "002.cfg", good);
        test::WriteText(dir_.path() / "Plant" / "003.cfg", c.text);
        VR6200System loaded;
        const LoadOutcome outcome = LoadSystem(loaded, SysPath("Plant"));
        EXPECT_EQ(outcome.not_applied, std::vector<FileMessage>{c.expected}) << c.what;
        EXPECT_EQ(outcome.not_applied_files,
                  std::vector<fs::path>{dir_.path() / "Plant" / "003.cfg"})
            << c.what;
        EXPECT_EQ(outcome.exchange_files_applied, 2) << c.what;
        EXPECT_EQ(loaded.GetExchange(2)->GetExName(), "Two") << c.what;
        EXPECT_STREQ(loaded.GetExchange(2)->GetModelName(), kModelVR6200EX) << c.what;
        EXPECT_STREQ(loaded.GetExchange(3)->GetModelName(), kModelNone) << c.what;
        // The loader leaves a rejected file as it was written.
        EXPECT_EQ(test::ReadText(dir_.path() / "Plant" / "003.cfg"), c.text) << c.what;
    }
}

// Unit n's ports start at the start port + 4 (n - 1): a start port whose
// block would pass 65535 is refused once the units are known.
TEST_F(FolderTest, MulticastStartPortWhoseBlockPassesTheLastPortIsRefused) {
    // Each unit takes four ports. For 3 units, the last block is start+8..start+11, so 65524 ends
    // at 65535 and 65525 passes it. For 1 unit, the block is start..start+3, so 65532 is the
    // highest start accepted. With no units there is no block, so 65535 is kept.
    const struct {
        int units;
        int start;
        bool refused;
    } cases[] = {{3, 65524, false},
                 {3, 65525, true},
                 {1, 65532, false},
                 {1, 65533, true},
                 {0, 65535, false}};
    for (const auto& c : cases) {
        fs::remove_all(dir_.path() / "Plant");
        VR6200System system;
        for (int slot = 1; slot <= c.units; ++slot) {
            system.ChangeExchangeModel(slot, kModelVR6200EX);
        }
        ASSERT_TRUE(SaveSystem(system, SysPath("Plant"), Options()).ok);
        const std::string sys = test::ReadText(SysPath("Plant"));
        std::string edited = sys;
        // 25 is the length of "multicast_start_port=6000".
        edited.replace(edited.find("multicast_start_port=6000"), 25,
                       "multicast_start_port=" + std::to_string(c.start));
        test::WriteText(SysPath("Plant"), edited);
        if (c.units > 0) {  // unit 1's file carries the start port as well
            const fs::path first = dir_.path() / "Plant" / "001.cfg";
            std::string unit = test::ReadText(first);
            // 19 is the length of "multicast_port=6000".
            unit.replace(unit.find("multicast_port=6000"), 19,
                         "multicast_port=" + std::to_string(c.start));
            test::WriteText(first, unit);
        }
        VR6200System loaded;
        const LoadOutcome outcome = LoadSystem(loaded, SysPath("Plant"));
        const std::string what = std::to_string(c.units) + " units from " + std::to_string(c.start);
        // A refused start port falls back to 6000.
        EXPECT_EQ(loaded.GetMulticastStartPort(), c.refused ? 6000 : c.start) << what;
        if (c.refused) {
            // The refusal names the value, the unit count it was checked against and the fallback
            // 6000, and it is the only problem reported.
            EXPECT_EQ(outcome.refused_values,
                      (std::vector<FileMessage>{
                          {messages::MessageId::kFileMulticastPortOutOfRange,
                           {std::to_string(c.start), std::to_string(c.units), "6000"}}}))
                << what;
            EXPECT_EQ(outcome.problems.size(), 1u) << what;
        } else {
            EXPECT_TRUE(outcome.refused_values.empty()) << what;
        }
        EXPECT_TRUE(outcome.not_applied.empty()) << what;
        if (c.units > 0) {
            // The last unit's written port, plus 3, must stay within 65535. Here substr skips the
            // 15 characters of "multicast_port=" and stoi stops at the CR.
            const std::string written = WriteExchangeFile(*loaded.GetExchange(c.units), std::tm{});
            const size_t at = written.find("multicast_port=");
            ASSERT_NE(at, std::string::npos);
            EXPECT_LE(std::stoi(written.substr(at + 15)) + 3, 65535) << what;
        }
    }
}

// The password was encoded with the name Plant, so only that exact plain text matches. An empty
// password, an unknown system, a name with a parent-directory step and a .sys file with no passwd
// line all give false.
TEST_F(FolderTest, CheckSystemPassword) {
    VR6200System system;
    system.SetSystemName("Plant");
    ASSERT_TRUE(system.SetPassword(EncodePassword("Plant", "open sesame")));
    ASSERT_TRUE(SaveSystem(system, SysPath("Plant"), Options()).ok);
    EXPECT_TRUE(CheckSystemPassword("Plant", "open sesame", dir_.path()));
    EXPECT_FALSE(CheckSystemPassword("Plant", "open sesame!", dir_.path()));
    EXPECT_FALSE(CheckSystemPassword("Plant", "", dir_.path()));
    EXPECT_FALSE(CheckSystemPassword("Hall", "open sesame", dir_.path())) << "no such system";
    EXPECT_FALSE(CheckSystemPassword("../Plant", "open sesame", dir_.path() / "x"));
    test::WriteText(SysPath("Plant"), "[config]\r\nsystem_name=Plant\r\n");
    EXPECT_FALSE(CheckSystemPassword("Plant", "open sesame", dir_.path())) << "no password line";
}

// Only Plant and Old count. Empty has no .sys file, Evil's name holds path steps, and Loose.sys is
// not inside a folder of its own.
TEST_F(FolderTest, ScanSystemsListsFoldersHoldingTheirSystemFile) {
    fs::create_directories(dir_.path() / "Plant");
    test::WriteText(dir_.path() / "Plant" / "Plant.sys", "[config]\r\nsystem_name=Plant\r\n");
    fs::create_directories(dir_.path() / "Old");
    test::WriteText(dir_.path() / "Old" / "Old.sys", "[config]\r\nsystem_name=Hall\r\n");
    fs::create_directories(dir_.path() / "Empty");
    fs::create_directories(dir_.path() / "Evil");
    test::WriteText(dir_.path() / "Evil" / "Evil.sys", "system_name=../../etc\r\n");
    test::WriteText(dir_.path() / "Loose.sys", "system_name=Loose\r\n");
    const auto systems = ScanSystems(dir_.path());
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems.at("Plant"), dir_.path() / "Plant" / "Plant.sys");
    // Old/Old.sys names itself Hall, so it is listed as Hall, and its path is built from that name
    // rather than from the folder where it was found.
    EXPECT_EQ(systems.at("Hall"), dir_.path() / "Hall" / "Hall.sys") << "the path follows the name";
}

}  // namespace
}  // namespace vr6200::files
