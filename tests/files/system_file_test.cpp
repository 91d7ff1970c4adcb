#include "files/system_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "files/exchange_file.h"
#include "files/full_system.h"
#include "files/test_folder.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"

namespace vr6200::files {
namespace {

namespace fs = std::filesystem;

TEST(SystemFile, NewSystemText) {
    VR6200System system;
    EXPECT_EQ(WriteSystemFile(system),
              "[config]\r\nsystem_name=VR-6200\r\npasswd=" + std::string(kDefaultStoredPassword) +
                  "\r\nex_no=0\r\nsta_no_digits=2\r\nmulticast_start_port=6000\r\n"
                  "[scan]\r\nstart_ipaddr=192.168.1.1\r\nassign_no=1\r\n");
}

TEST(SystemFile, ReadingGoesThroughTheSetters) {
    const std::string plant_password = EncodePassword("Plant", "secret");
    // What the default-named system makes of Plant's stored password.
    const std::string under_default_name = [&] {
        VR6200System probe;
        return probe.SetPassword(plant_password) ? plant_password
                                                 : std::string(kDefaultStoredPassword);
    }();
    struct Case {
        const char* name;
        std::string text;
        std::string system_name;
        std::string password;
        int start_port;
    };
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
    for (const Case& c : cases) {
        VR6200System system;
        ReadSystemFile(system, c.text);
        EXPECT_EQ(system.GetSystemName(), c.system_name) << c.name;
        EXPECT_EQ(system.GetPassword(), c.password) << c.name;
        EXPECT_EQ(system.GetMulticastStartPort(), c.start_port) << c.name;
    }
    VR6200System system;
    ReadSystemFile(system, "sta_no_digits=4\r\nstart_ipaddr=10.0.0.9\r\nassign_no=12\r\n");
    EXPECT_EQ(system.GetStaNoDigits(), 4);
    EXPECT_EQ(FormatIpv4(system.GetStartAddress()), "10.0.0.9");
    EXPECT_EQ(system.GetAssignCount(), 12u);
}

class FolderTest : public ::testing::Test {
  protected:
    fs::path SysPath(const std::string& name) { return SystemFilePath(name, dir_.path()); }
    SaveOptions Options() {
        SaveOptions options;
        options.clock = [] { return FixedTime(); };
        return options;
    }

    TestFolder dir_;
};

TEST_F(FolderTest, SaveWritesOneFilePerUnitAndDropsOldOnes) {
    VR6200System system;
    system.SetSystemName("Office");
    ASSERT_TRUE(SaveSystem(system, SysPath("Office"), Options()).ok);
    EXPECT_EQ(ListFolder(dir_.path() / "Office"), std::set<std::string>{"Office.sys"});

    for (int slot = 1; slot <= 3; ++slot) {
        system.ChangeExchangeModel(slot, kModelVR6200EX);
    }
    ASSERT_TRUE(SaveSystem(system, SysPath("Office"), Options()).ok);
    EXPECT_EQ(ListFolder(dir_.path() / "Office"),
              (std::set<std::string>{"001.cfg", "002.cfg", "003.cfg", "Office.sys"}));
    system.ChangeExchangeModel(3, kModelNone);
    ASSERT_TRUE(SaveSystem(system, SysPath("Office"), Options()).ok);
    EXPECT_EQ(ListFolder(dir_.path() / "Office"),
              (std::set<std::string>{"001.cfg", "002.cfg", "Office.sys"}));
    EXPECT_NE(ReadText(SysPath("Office")).find("ex_no=2\r\n"), std::string::npos);

    // A unit above a gap is saved under its own slot, not lost; loading packs the
    // units into slots 1..unit count again.
    system.ChangeExchangeModel(1, kModelNone);
    system.ChangeExchangeModel(7, kModelVR6200MI);
    ASSERT_TRUE(SaveSystem(system, SysPath("Office"), Options()).ok);
    EXPECT_EQ(ListFolder(dir_.path() / "Office"),
              (std::set<std::string>{"002.cfg", "007.cfg", "Office.sys"}));
    VR6200System loaded;
    LoadSystem(loaded, SysPath("Office"));
    EXPECT_EQ(loaded.GetUnitCount(), 2);
    EXPECT_STREQ(loaded.GetExchange(1)->GetModelName(), kModelVR6200EX);
    EXPECT_STREQ(loaded.GetExchange(2)->GetModelName(), kModelVR6200MI);
    EXPECT_EQ(loaded.GetExchange(2)->GetExId(), 2);
}

TEST_F(FolderTest, FailedSaveLeavesThePreviousSystemLoadable) {
    VR6200System system;
    BuildFullSystem(system);
    ASSERT_TRUE(SaveSystem(system, SysPath("Plant"), Options()).ok);
    VR6200System reference;
    LoadSystem(reference, SysPath("Plant"));
    const std::string before = DumpModel(reference);

    // Fail the 40th file: a full disk half-way through the save.
    class FullDisk : public FileOps {
      public:
        bool WriteFile(const fs::path& path, std::string_view bytes, std::string& error) override {
            if (++writes_ == 40) {
                error = "No space left on device";
                return false;
            }
            return FileOps::WriteFile(path, bytes, error);
        }

      private:
        int writes_ = 0;
    } full_disk;
    for (int slot = 1; slot <= 80; ++slot) {
        system.GetExchange(slot)->SetExName("New" + std::to_string(slot));
    }
    system.ChangeExchangeModel(80, kModelNone);
    SaveOptions options = Options();
    options.file_ops = &full_disk;
    const SaveOutcome outcome = SaveSystem(system, SysPath("Plant"), options);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("No space left"), std::string::npos);

    VR6200System after;
    const LoadOutcome loaded = LoadSystem(after, SysPath("Plant"));
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.exchange_files_applied, 80);
    EXPECT_TRUE(DumpModel(after) == before) << "the previous system is intact";
    EXPECT_EQ(ListFolder(dir_.path() / "Plant").size(), 81u) << "no temporary left behind";
}

TEST_F(FolderTest, LoadReportsUnreadableFilesAndLoadsTheOthers) {
    VR6200System system;
    for (int slot = 1; slot <= 3; ++slot) {
        system.ChangeExchangeModel(slot, kModelVR6200EX);
        system.GetExchange(slot)->SetExName("Unit" + std::to_string(slot));
    }
    ASSERT_TRUE(SaveSystem(system, SysPath("VR-6200"), Options()).ok);
    fs::remove(dir_.path() / "VR-6200" / "002.cfg");
    fs::create_directory(dir_.path() / "VR-6200" / "002.cfg");  // cannot be read as a file
    WriteText(dir_.path() / "VR-6200" / "009.cfg", "not a configuration\r\n");
    WriteText(dir_.path() / "VR-6200" / ".001.cfg.saving",
              "[system]\r\nex_id=5\r\nex_type=VR-6200MI\r\n");

    VR6200System loaded;
    const LoadOutcome outcome = LoadSystem(loaded, SysPath("VR-6200"));
    EXPECT_TRUE(outcome.system_file_read);
    EXPECT_EQ(outcome.exchange_files_applied, 2);
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_NE(outcome.problems[0].find("002.cfg"), std::string::npos);
    EXPECT_EQ(loaded.GetExchange(1)->GetExName(), "Unit1");
    EXPECT_EQ(loaded.GetExchange(3)->GetExName(), "Unit3");
    EXPECT_STREQ(loaded.GetExchange(5)->GetModelName(), kModelNone)
        << "temporaries are never loaded";

    VR6200System missing;
    const LoadOutcome none = LoadSystem(missing, SysPath("Nowhere"));
    EXPECT_FALSE(none.system_file_read);
    EXPECT_FALSE(none.problems.empty());
}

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
    WriteText(SysPath("Plant"), "[config]\r\nsystem_name=Plant\r\n");
    EXPECT_FALSE(CheckSystemPassword("Plant", "open sesame", dir_.path())) << "no password line";
}

TEST_F(FolderTest, ScanSystemsListsFoldersHoldingTheirSystemFile) {
    fs::create_directories(dir_.path() / "Plant");
    WriteText(dir_.path() / "Plant" / "Plant.sys", "[config]\r\nsystem_name=Plant\r\n");
    fs::create_directories(dir_.path() / "Old");
    WriteText(dir_.path() / "Old" / "Old.sys", "[config]\r\nsystem_name=Hall\r\n");
    fs::create_directories(dir_.path() / "Empty");
    fs::create_directories(dir_.path() / "Evil");
    WriteText(dir_.path() / "Evil" / "Evil.sys", "system_name=../../etc\r\n");
    WriteText(dir_.path() / "Loose.sys", "system_name=Loose\r\n");
    const auto systems = ScanSystems(dir_.path());
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems.at("Plant"), dir_.path() / "Plant" / "Plant.sys");
    EXPECT_EQ(systems.at("Hall"), dir_.path() / "Hall" / "Hall.sys") << "the path follows the name";
}

}  // namespace
}  // namespace vr6200::files
