// The maintenance commands of the start view without their windows: the OK
// checks of the password dialog, the password change and the clock setting
// on every unit, with the save and folder clean-up that follow. Messages,
// the busy window and the transfer options come from the caller, so the
// desktop program, the command line and the tests drive the same code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/exchange_transfer.h"

namespace vr6200 {
class System;
}
namespace vr6200::files {
class R6200Doc;
}

namespace vr6200::maintenance {

inline constexpr char kMessageCaption[] = "VR-6200 Software";
inline constexpr char kErrorCaption[] = "error message";
inline constexpr char kInvalidPassword[] = "Invalid password.";
inline constexpr char kEnterDigits[] = "Enter %d digits number.";
inline constexpr int kStationPasswordDigits = 4;

// A message box: caption, icon and text.
struct Message {
    enum class Icon { kInformation, kWarning, kStop };
    Icon icon = Icon::kWarning;
    std::string caption = kMessageCaption;
    std::string text;
};

// How a command shows itself while it runs and what it has to say.
class MaintenanceUi {
  public:
    virtual ~MaintenanceUi() = default;
    // The message window ("Changing password ...", "Setting clock ..."); the
    // main window stays disabled until HideBusy.
    virtual void ShowBusy(const std::string& text) = 0;
    virtual void HideBusy() = 0;
    virtual void ShowMessage(const Message& message) = 0;
};

// --- the OK checks of the password dialog -----------------------------------------

struct DialogCheck {
    bool close_with_ok = false;     // otherwise the dialog stays open
    std::string shown_system_name;  // system tab: what the name field shows afterwards
    std::vector<Message> messages;  // to show in this order
};

// OK on the "System password" tab: trims the name (with a notice), requires
// the two passwords to match, sets the system name and the password encoded
// under it; a refused password puts the previous name back.
DialogCheck CheckSystemPasswordTab(System& system, std::string_view system_name,
                                   std::string_view password, std::string_view password_again);

// OK on the "Station maintenance password" tab: the old password must be the
// system's, the new one given twice, and 4 digits.
DialogCheck CheckStationPasswordTab(System& system, std::string_view old_password,
                                    std::string_view new_password,
                                    std::string_view new_password_again);

// --- the password change ----------------------------------------------------------------

// The system's name, stored password and station maintenance password.
struct PasswordValues {
    std::string system_name;
    std::string stored_password;
    std::string station_password;
};
PasswordValues CurrentPasswordValues(const System& system);

struct PasswordChangeOutcome {
    enum class Sent { kNothing, kStationPassword, kSystemPassword };
    Sent sent = Sent::kNothing;
    std::string failures;  // the run's failure list
    bool saved = false;    // the system file was written
    bool old_folder_removed = false;
};

// The command after the dialog closed with OK: `before` was noted before the
// dialog changed the system; the system now holds the new values. Sends the
// changed system name and password, or else the changed station password, to
// every unit; reports unreachable units; saves the system as N/N.sys under
// its (new) name; after a rename removes the old system's folder.
PasswordChangeOutcome RunPasswordChange(files::R6200Doc& document, const PasswordValues& before,
                                        const http::TransferEnvironment& environment,
                                        MaintenanceUi& ui);

// --- the clock setting ---------------------------------------------------------------

// Sets every unit's clock; shows the failure list, nothing on success.
// Returns the failure list.
std::string RunClockSetting(System& system, const http::TransferEnvironment& environment,
                            MaintenanceUi& ui);

}  // namespace vr6200::maintenance
