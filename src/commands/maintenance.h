// The password operations without their windows: the OK checks of the
// password dialog and the password change on every unit, with the save and
// folder clean-up that follow. The clock setting is SetClocks (transfer.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/run.h"
#include "commands/transfer.h"
#include "http/exchange_transfer.h"

namespace vr6200 {
class System;
}
namespace vr6200::files {
class R6200Doc;
}

namespace vr6200::commands {

inline constexpr int kStationPasswordDigits = 4;

// --- the OK checks of the password dialog -----------------------------------------

struct DialogCheck {
    bool close_with_ok = false;     // otherwise the dialog stays open
    std::string shown_system_name;  // system tab: what the name field shows afterwards
    std::vector<Note> messages;     // to show in this order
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

struct PasswordChangeResult : RunResult {
    enum class Sent { kNothing, kStationPassword, kSystemPassword };
    Sent sent = Sent::kNothing;
    bool old_folder_removed = false;
};

// The command after the dialog closed with OK: `before` was noted before the
// dialog changed the system; the system now holds the new values. Sends the
// changed system name and password, or else the changed station password, to
// every unit (heading "Changing password ..."); lists unreachable units
// (message: the failure header, or nothing); saves the system as N/N.sys
// under its (new) name; after a rename removes the old system's folder.
// Statuses: kNothingToDo (nothing changed), kUnappliedFiles and kRefused
// (nothing sent, the passwords put back), kSaveFailed, kUnitsFailed,
// kStopped, kCompleted; a folder that stays is a note with the error caption.
PasswordChangeResult ChangePasswords(files::R6200Doc& document, const PasswordValues& before,
                                     const http::TransferEnvironment& environment,
                                     const RunControl& control = {});

}  // namespace vr6200::commands
