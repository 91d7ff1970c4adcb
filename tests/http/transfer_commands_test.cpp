/*
 * Checks the guards that run before a transfer command starts. PrepareUpload and PrepareDownload
 * stop when two units share a connect address. They ask the save dialog for a name only while the
 * document has no path, and an upload always saves first. The fixture places two units in slots 1
 * and 2 on distinct LAN addresses with the WAN side mirroring the LAN side, so the baseline has no
 * clash. FixedDialog counts how often it is shown, which lets each test tell whether a save was
 * attempted. The result texts are checked separately through TransferResultMessage and
 * FailureReport.
 */
#include "http/transfer_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "files/document.h"
#include "files/system_file.h"
#include "files/test_folder.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"

namespace vr6200::http {
namespace {

namespace fs = std::filesystem;

// Answers the save dialog with a fixed name, or cancels.
class FixedDialog : public files::SaveDialog {
  public:
    explicit FixedDialog(std::optional<Answer> answer) : answer_(std::move(answer)) {}
    // Counts every call and returns the same stored answer each time, so a dialog built with
    // nullopt cancels on every call.
    std::optional<Answer> Run(System&) override {
        ++shown;
        return answer_;
    }
    int shown = 0;

  private:
    std::optional<Answer> answer_;
};

class CommandChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        // As the network page does without NAPT, the WAN side follows the LAN side.
        for (int slot = 1; slot <= 2; ++slot) {
            system_.InsertUnit(slot, kModelVR6200EX);
            Exchange& exchange = *system_.GetExchange(slot);
            // The last octet is 10 plus the slot, so slot 1 gets 11 and slot 2 gets 12, and the
            // two units start on different addresses.
            exchange.SetIpAddress(MakeIpv4(192, 168, 1, 10 + slot));
            exchange.SetWanIpAddress(exchange.GetIpAddress());
        }
    }
    files::TestFolder folder_;
    VR6200System system_;
    files::R6200Doc document_{system_, folder_.path()};
    FixedDialog name_it_{files::SaveDialog::Answer{"Plant", "pw"}};
};

TEST_F(CommandChecks, DuplicateConnectAddressStopsBeforeAnythingIsSaved) {
    Exchange& second = *system_.GetExchange(2);
    // This moves slot 2 onto slot 1's address, last octet 11, on both LAN and WAN. The check must
    // fire before the dialog is shown or any file is written, which is why shown stays 0 and the
    // folder stays empty.
    second.SetIpAddress(MakeIpv4(192, 168, 1, 11));
    second.SetWanIpAddress(MakeIpv4(192, 168, 1, 11));
    const CommandCheck check = PrepareUpload(document_, name_it_);
    EXPECT_FALSE(check.proceed);
    EXPECT_EQ(check.title, "Upload");
    EXPECT_EQ(check.message, "IP address duplicated.");
    EXPECT_EQ(name_it_.shown, 0);
    EXPECT_TRUE(fs::is_empty(folder_.path()));

    // Another web port is another connect address, on both sides.
    second.SetWebPort(8080);
    second.SetWanWebPort(8080);
    // With web ports 80 and 8080 the address and port pairs differ, so sharing an IP address alone
    // is not a duplicate.
    EXPECT_FALSE(HasDuplicateConnectAddress(system_));
}

TEST_F(CommandChecks, UploadSavesFirstAndDownloadOnlyWithoutPath) {
    // Units whose WAN side equals their LAN side are no clash with themselves.
    CommandCheck check = PrepareDownload(document_, name_it_);
    EXPECT_TRUE(check.proceed);
    // The document had no path yet, so the dialog is shown once and the file is written in a
    // folder named after the answer.
    EXPECT_EQ(name_it_.shown, 1);
    const fs::path sys = folder_.path() / "Plant" / "Plant.sys";
    ASSERT_TRUE(fs::exists(sys));
    // Removing the file lets the following steps show which command writes it again.
    fs::remove(sys);

    check = PrepareDownload(document_, name_it_);  // has a path now: no save
    EXPECT_TRUE(check.proceed);
    EXPECT_FALSE(fs::exists(sys));
    // An upload saves even when the document already has a path, and it does not ask again, so
    // shown stays at 1.
    check = PrepareUpload(document_, name_it_);
    EXPECT_TRUE(check.proceed);
    EXPECT_TRUE(fs::exists(sys));
    EXPECT_EQ(name_it_.shown, 1);
}

TEST_F(CommandChecks, CancelledSaveEndsTheCommandSilently) {
    FixedDialog cancel{std::nullopt};
    const CommandCheck check = PrepareUpload(document_, cancel);
    // A cancelled dialog stops the command with an empty message, so the caller has no error to
    // show.
    EXPECT_FALSE(check.proceed);
    EXPECT_EQ(check.message, "");
}

TEST(CommandTexts, ResultMessages) {
    EXPECT_EQ(TransferResultMessage(kUploadCompleted, ""), "Uploading settings file completed.");
    // A non-empty failure list turns the download text into a connection-failure message, with the
    // list appended after a blank line.
    EXPECT_EQ(TransferResultMessage(kDownloadCompleted, "\nEX-3 (id=3 ,192.168.1.23)"),
              "Connection failure to the following units.\n\nEX-3 (id=3 ,192.168.1.23)");
    EXPECT_EQ(FailureReport(""), "");
}

}  // namespace
}  // namespace vr6200::http
