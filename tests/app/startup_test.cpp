/*
 * Tests the app's start-up pieces: writing and reading the start-up ini file, scanning a working
 * folder for system files, parsing command-line options, and choosing, finding and installing
 * translations. The TempFolder fixture gives each test its own temporary folder, with helpers that
 * write and read raw bytes beneath it. The pipe tests run the call on another thread and wait two
 * seconds. If that wait times out, they open the pipe for writing so the blocked call can finish
 * before get(). The German test runs only when VR6200_QM_DIR is defined, and it removes the app's
 * translators at the end so later views are English.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "app/app_options.h"
#include "app/gui_test.h"
#include "app/r6200_view.h"
#include "app/startup_files.h"
#include "app/translations.h"
#include "dialogs/message_text.h"
#include "files/file_report.h"
#include "support/temp_folder.h"

namespace vr6200::app {
namespace {

namespace fs = std::filesystem;

// Path joins a name under the test's own folder, so a name such as "Plant/Plant.sys" lands in a
// subfolder.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    fs::path Path(const std::string& name) const { return dir_.path() / name; }
    void Write(const std::string& name, const std::string& bytes) {
        // Creating the parent first lets a test write "Plant/Plant.sys" without making "Plant"
        // itself.
        fs::create_directories(Path(name).parent_path());
        // Binary mode keeps \r\n and zero bytes exactly as given, and the temporary stream closes
        // at the end of the statement, before any later read.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        // Reads the whole file, zero bytes included; a missing file yields an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    vr6200::test::TempFolder dir_;
};

using StartupIniTest = TempFolder;

TEST_F(StartupIniTest, WritesTwoCrLfLinesAndAZeroByteAndReadsThemBack) {
    ASSERT_TRUE(WriteStartupIni(Path("VR6200.ini"), "Plant"));
    // The length 25 is needed because a plain literal would stop at the zero byte: "[startup]\r\n"
    // is 11, "start=Plant\r\n" is 13, and the trailing zero adds 1.
    EXPECT_EQ(Read("VR6200.ini"), std::string("[startup]\r\nstart=Plant\r\n\0", 25));
    EXPECT_EQ(ReadStartupIni(Path("VR6200.ini")), "Plant");
    ASSERT_TRUE(WriteStartupIni(Path("VR6200.ini"), ""));  // truncates
    EXPECT_EQ(ReadStartupIni(Path("VR6200.ini")), "");
    // A write into a folder that does not exist reports false rather than creating the folders.
    EXPECT_FALSE(WriteStartupIni(Path("missing/folder/VR6200.ini"), "x"));
}

// Only the first start= line counts, even when indented. Bare \n endings and a missing last
// newline are accepted, and an empty value, another key or an empty file all read as "".
TEST_F(StartupIniTest, ReadsTheFirstStartLineWhereverItStands) {
    const struct {
        const char* content;
        const char* name;
    } cases[] = {
        {"[startup]\r\nstart=Plant\r\n", "Plant"},
        {"[startup]\nstart=Plant", "Plant"},
        {"[startup]\r\nstart=\r\n", ""},
        {"[startup]\r\n  start=Indented\r\nstart=Second\r\n", "Indented"},
        {"[startup]\r\nbegin=x\r\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so nothing from the previous case remains.
        Write("VR6200.ini", c.content);
        EXPECT_EQ(ReadStartupIni(Path("VR6200.ini")), c.name) << c.content;
    }
    // A missing file reads as an empty name, not as an error.
    EXPECT_EQ(ReadStartupIni(Path("absent.ini")), "");
}

using ScanSystemsTest = TempFolder;

// The map is keyed by the first system_name in each folder's own "<folder>.sys", and its values
// are paths relative to the scanned folder.
TEST_F(ScanSystemsTest, ListsFoldersWhoseSystemFileNamesTheSystem) {
    Write("Plant/Plant.sys", "[config]\r\nsystem_name=Plant\r\npassword=1\r\n");
    Write("Old/Old.sys", "[config]\r\nsystem_name=Plant\r\n");     // listed under Plant
    Write("Nameless/Nameless.sys", "[config]\r\npassword=1\r\n");  // no system_name
    Write("Other/Wrong.sys", "system_name=Other\r\n");             // file not named after folder
    Write("Hotel A/Hotel A.sys", "system_name=Hotel A\r\nsystem_name=X\r\n");
    Write("loose.sys", "system_name=loose\r\n");  // not in a folder
    // Names that are no folder of their own: opening and saving one would
    // write beside the working folder.
    Write("Up/Up.sys", "system_name=..\r\n");
    Write("Here/Here.sys", "system_name=.\r\n");
    // Path("") is the temporary folder itself. Both Plant and Old claim the name Plant, yet only
    // Plant/Plant.sys appears in the expected map.
    const SystemMap systems = ScanSystems(Path(""));
    EXPECT_EQ(systems,
              (SystemMap{{"Hotel A", "Hotel A/Hotel A.sys"}, {"Plant", "Plant/Plant.sys"}}));
    // A folder that does not exist gives an empty map.
    EXPECT_TRUE(ScanSystems(Path("no such folder")).empty());
}

// Nor does a pipe in place of the start-up file keep the start waiting.
TEST_F(ScanSystemsTest, PipeInPlaceOfTheStartupFileReadsAsEmpty) {
    // Opening a FIFO for reading blocks until a writer opens it, so a reader that opens it plainly
    // would hang here.
    ASSERT_EQ(::mkfifo(Path("VR6200.ini").c_str(), 0600), 0);
    auto reading =
        std::async(std::launch::async, [this] { return ReadStartupIni(Path("VR6200.ini")); });
    // Two seconds is the limit for ReadStartupIni to give up on the pipe.
    const bool returned = reading.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "ReadStartupIni waits on a pipe";
    if (!returned) {
        // Opening the pipe for writing releases a blocked reader, so get() below cannot hang the
        // whole test run after the failure is recorded.
        std::ofstream(Path("VR6200.ini")) << "";  // lets the waiting open go on
    }
    EXPECT_EQ(reading.get(), "");
}

// A pipe where a system file would be does not keep the list waiting.
TEST_F(ScanSystemsTest, PipeInPlaceOfASystemFileIsSkipped) {
    Write("Plant/Plant.sys", "system_name=Plant\r\n");
    fs::create_directories(Path("Pipe"));
    ASSERT_EQ(::mkfifo(Path("Pipe/Pipe.sys").c_str(), 0600), 0);
    // Same timing guard as the start-up test, now for a whole folder scan.
    auto scanning = std::async(std::launch::async, [this] { return ScanSystems(Path("")); });
    const bool returned = scanning.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "ScanSystems waits on a pipe";
    if (!returned) {
        std::ofstream(Path("Pipe/Pipe.sys")) << "";  // lets the waiting open go on
    }
    // The pipe folder is left out, while the ordinary system is still listed.
    EXPECT_EQ(scanning.get(), (SystemMap{{"Plant", "Plant/Plant.sys"}}));
}

TEST(AppOptionsTest, ReadsEveryOptionInBothForms) {
    // Options are given both as "--name value" and "--name=value". The single-dash "-ja" sets the
    // language, and repeated --connect-to values are kept in order.
    const ParsedOptions parsed = ParseAppOptions(
        {"-ja", "--workdir", "/tmp/w", "--broadcast=127.255.255.255", "--udp-port", "15500",
         "--bind=127.0.0.1", "--connect-to", "192.168.1.10:80:127.0.0.1:8081",
         "--connect-to=::127.0.0.1:8082", "--loopback-only", "--show-translation", "--version"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const AppOptions& o = parsed.options;
    EXPECT_EQ(o.language, "ja");
    EXPECT_EQ(o.workdir, "/tmp/w");
    EXPECT_EQ(o.broadcast, "127.255.255.255");
    EXPECT_EQ(o.udp_port, 15500);
    EXPECT_EQ(o.bind, "127.0.0.1");
    EXPECT_EQ(o.connect_to,
              (std::vector<std::string>{"192.168.1.10:80:127.0.0.1:8081", "::127.0.0.1:8082"}));
    EXPECT_TRUE(o.loopback_only);
    EXPECT_TRUE(o.show_translation);
    EXPECT_TRUE(o.version);

    const AppOptions defaults = ParseAppOptions({}).options;
    EXPECT_EQ(defaults.broadcast, "255.255.255.255");
    EXPECT_EQ(defaults.udp_port, 15000);
    EXPECT_FALSE(defaults.loopback_only);
    EXPECT_FALSE(defaults.show_translation);
    EXPECT_FALSE(defaults.version);
    // A language with a region, written with an underscore, is kept whole.
    EXPECT_EQ(ParseAppOptions({"-zh_TW"}).options.language, "zh_TW");
}

TEST(AppOptionsTest, RefusesWhatItCannotUse) {
    // Each entry must be refused on its own. These include a missing value, a port outside
    // 1..65535 or with trailing letters, an address with three parts, a host name for --bind, a
    // connect-to rule with too few parts, an unknown option, a stray word and "-language".
    // --loopback-only alone fails because the default broadcast is not a loopback address.
    const std::vector<std::vector<std::string>> bad = {
        {"--workdir"},
        {"--udp-port", "0"},
        {"--udp-port", "65536"},
        {"--udp-port", "15x"},
        {"--broadcast", "255.255.255"},
        {"--bind", "localhost"},
        {"--connect-to", "host:80"},
        {"--frobnicate"},
        {"stray"},
        {"-language"},
        // A loopback-only run must not scan or bind outside loopback.
        {"--loopback-only"},
        {"--loopback-only", "--broadcast", "192.168.1.255"},
        {"--loopback-only", "--broadcast", "127.255.255.255", "--bind", "10.0.0.1"},
    };
    for (const auto& args : bad) {
        // The joined arguments are printed with a failure to show which case was accepted.
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        EXPECT_FALSE(ParseAppOptions(args).ok()) << joined;
    }
}

// A language switch wins. Otherwise the locale's part before "_" or "-" is used, and the "C"
// locale gives "en".
TEST(TranslationTest, LanguageComesFromTheSwitchElseTheLocale) {
    EXPECT_EQ(ChooseLanguage("ja", "de_DE"), "ja");
    EXPECT_EQ(ChooseLanguage("", "de_DE"), "de");
    EXPECT_EQ(ChooseLanguage("", "pt-BR"), "pt");
    EXPECT_EQ(ChooseLanguage("", "C"), "en");
}

// Folders are searched in list order, so "ja" comes from the first folder even though both have
// it. "de_AT" falls back to the "de" file, and an unknown or empty language gives an empty string.
TEST(TranslationTest, FindsTheFileInTheFirstFolderThatHasIt) {
    const vr6200::test::TempFolder beside_folder;
    const vr6200::test::TempFolder data_folder;
    const QString beside = QString::fromStdString(beside_folder.string());
    const QString data = QString::fromStdString(data_folder.string());
    // The ASSERT inside the lambda returns only from the lambda, not from the test.
    const auto touch = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(data + "/vr6200_de.qm");
    touch(beside + "/vr6200_ja.qm");
    touch(data + "/vr6200_ja.qm");
    const QStringList folders{beside, data};
    EXPECT_EQ(FindTranslation("ja", folders), beside + "/vr6200_ja.qm");
    EXPECT_EQ(FindTranslation("de", folders), data + "/vr6200_de.qm");
    EXPECT_EQ(FindTranslation("de_AT", folders), data + "/vr6200_de.qm");
    EXPECT_EQ(FindTranslation("fr", folders), QString());
    EXPECT_EQ(FindTranslation("", folders), QString());

    // A missing or unreadable file leaves the built-in English.
    test::GuiApp();
    EXPECT_EQ(InstallTranslation(test::GuiApp(), "fr", folders), QString());
    // The "de" file was only touched and is empty, so installing it fails and the empty string
    // comes back.
    EXPECT_EQ(InstallTranslation(test::GuiApp(), "de", folders), QString());  // empty file
}

#ifdef VR6200_QM_DIR
TEST(TranslationTest, TheBuiltGermanFileTranslatesTheStartView) {
    QApplication& app = test::GuiApp();
    const QString loaded = InstallTranslation(app, "de", {QStringLiteral(VR6200_QM_DIR)});
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_EQ(TranslationSample(), QStringLiteral("System Settings = Systemeinstellungen"));
    // The core's messages, from their own file, with their arguments.
    EXPECT_EQ(MessageText(messages::Text{messages::MessageId::kReasonTimedOut, {}}),
              QStringLiteral("Zeitüberschreitung"));
    EXPECT_EQ(MessageText(messages::Text{messages::MessageId::kSystemExists, {"Hall"}}),
              QStringLiteral("Das System Hall existiert bereits."));
    // The files layer's: a list under its header, and the system's reason
    // kept as it came.
    EXPECT_EQ(MessageText(files::UnappliedRefusal(
                  {{messages::MessageId::kFileUnknownUnitType, {"003.cfg", "VR-9999"}}})),
              QStringLiteral("Die folgenden Gerätedateien des Systems konnten nicht übernommen "
                             "werden:\n003.cfg: nicht übernommen: unbekannter Gerätetyp "
                             "\"VR-9999\"\nSpeichern würde diese Geräte jetzt aus dem System "
                             "entfernen. Es wurde nichts gespeichert."));
    EXPECT_EQ(MessageText({messages::MessageId::kCannotWrite, {"Plant/001.cfg", "Disk full"}}),
              QStringLiteral("Plant/001.cfg kann nicht geschrieben werden: Disk full"));
    {
        // The view is scoped so that it is destroyed before the translators are removed below.
        R6200View view;
        EXPECT_EQ(view.SettingsButton()->accessibleName(), QStringLiteral("Systemeinstellungen"));
    }
    // Removes and deletes every translator parented to the app, so the rest of the test, and later
    // tests sharing GuiApp, see English text.
    for (QTranslator* translator : app.findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    R6200View view;
    // A new view built after the removal shows the built-in English name.
    EXPECT_EQ(view.SettingsButton()->accessibleName(), QStringLiteral("System Settings"));
    EXPECT_EQ(TranslationSample(), QStringLiteral("System Settings = System Settings"));
}
#endif

}  // namespace
}  // namespace vr6200::app
