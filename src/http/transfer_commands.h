// The parts of the upload and download commands that are not windows, shared
// by the desktop program and the command line: the texts they show, the
// duplicate connect-address check and the save that comes first.
#pragma once

#include <string>

#include "files/safe_save.h"

namespace vr6200 {
class System;
}
namespace vr6200::files {
class R6200Doc;
class SaveDialog;
}  // namespace vr6200::files

namespace vr6200::http {

inline constexpr char kUploadTitle[] = "Upload";
inline constexpr char kUploadQuestion[] = "Update unit settings and save settings file. OK?";
inline constexpr char kUploadingMessage[] = "Uploading settings file.";
inline constexpr char kUploadCompleted[] = "Uploading settings file completed.";
inline constexpr char kDownloadTitle[] = "Download";
inline constexpr char kDownloadQuestion[] = "Edited data will be lost if settings download. OK?";
inline constexpr char kDownloadingMessage[] = "Downloading settings file.";
inline constexpr char kDownloadCompleted[] = "Downloading settings file completed.";
inline constexpr char kAddressDuplicated[] = "IP address duplicated.";
inline constexpr char kConnectionFailureHeader[] = "Connection failure to the following units.";
inline constexpr char kSettingClockMessage[] = "Setting clock ...";
inline constexpr char kChangingPasswordMessage[] = "Changing password ...";

// True when two configured units of the system (slots whose model is not
// "NONE") share a connect address: same web port, address and network_id on
// the LAN or the WAN side. A unit whose WAN side equals its LAN side is no
// clash.
bool HasDuplicateConnectAddress(const System& system);

// What a command does after its checks: go on, or stop and show `message`
// (with `title`; empty: nothing to show, as after a cancelled save).
struct CommandCheck {
    bool proceed = false;
    std::string title;
    std::string message;
    // kUnappliedFiles: stopped because unit files of the system were not
    // applied (the message lists them); the user may force the save.
    files::SaveStatus save_status = files::SaveStatus::kSaved;
};

// Before an upload: the duplicate check, then the document saved under its
// path (asking for a name through `dialog` when it has none).
CommandCheck PrepareUpload(files::R6200Doc& document, files::SaveDialog& dialog);

// Before a download: the duplicate check, then the document saved only when
// it has no path yet.
CommandCheck PrepareDownload(files::R6200Doc& document, files::SaveDialog& dialog);

// "Connection failure to the following units." and a line end before the
// failure list; empty when the list is.
std::string FailureReport(const std::string& failures);

// After an upload or download run: `completed` when every unit answered,
// else the failure report.
std::string TransferResultMessage(const std::string& completed, const std::string& failures);

}  // namespace vr6200::http
