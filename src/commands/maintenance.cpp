#include "commands/maintenance.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/document.h"
#include "files/file_report.h"
#include "files/system_file.h"
#include "model/system.h"

namespace vr6200::commands {

namespace fs = std::filesystem;

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

Note Warning(messages::Text text) {
    return {Severity::kWarning, std::move(text)};
}

// Saves the system as N/N.sys under its current name; the views are updated
// by the document after a successful save. A failed save says why.
bool SaveUnderName(files::R6200Doc& document, const std::string& name, RunResult& result) {
    class NoDialog : public files::SaveDialog {
      public:
        std::optional<Answer> Run(System&) override { return std::nullopt; }
    } no_dialog;
    if (!files::IsUsableSystemName(name)) {
        result.notes.push_back(Warning({MessageId::kNameNotFolder, {name}}));
        return false;
    }
    if (document.DoSave(files::SystemFilePath(name, document.working_dir()), true, no_dialog))
        return true;
    result.notes.push_back(Warning(document.last_save().error));
    return false;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return a == b || fs::equivalent(a, b, error);
}

// Whether `name` is one of the system's own files: N.sys or a unit file NNN.cfg
// (the save under the new name wrote their successors).
bool IsSystemsOwnFile(const std::string& name, const std::string& system_name) {
    if (name == system_name + ".sys")
        return true;
    return name.size() == 7 && name.compare(3, 4, ".cfg") == 0 &&
           name.find_first_not_of("0123456789") == 3;
}

// Removes the old system's folder after a rename. Its own files go; anything
// else the folder holds (the scan export, files set aside, sub-folders) moves
// into the new folder, so nothing but the old system files is lost. Whatever
// cannot move keeps the old folder. Returns the message when the folder stays.
std::optional<messages::Text> RemoveOldFolder(const fs::path& folder, const fs::path& new_folder,
                                              const std::string& old_name) {
    std::error_code error;
    if (!fs::exists(folder, error))
        return std::nullopt;  // never saved under the old name: nothing to remove
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::vector<fs::path> kept;
    for (const fs::directory_entry& entry : entries) {
        const fs::path& path = entry.path();
        std::error_code ignored;
        if (IsSystemsOwnFile(path.filename().string(), old_name) && !entry.is_directory(ignored)) {
            fs::remove(path, ignored);
            continue;
        }
        const fs::path target = new_folder / path.filename();
        std::error_code move_error;
        if (fs::exists(fs::symlink_status(target, move_error))) {
            kept.push_back(path.filename());
            continue;
        }
        fs::rename(path, target, move_error);
        if (move_error)
            kept.push_back(path.filename());
    }
    if (!error && kept.empty())
        fs::remove(folder, error);
    if (error)
        return messages::Text{MessageId::kPlain, {error.message()}};
    if (!kept.empty()) {
        std::string names;
        for (const fs::path& name : kept)
            names += "\n" + name.string();
        return messages::Text{MessageId::kFolderKept, {folder.string(), names}};
    }
    return std::nullopt;
}

// Whether saving under `name` would write over the files of a system other
// than the one the document holds.
bool TakesAnotherSystemsPlace(const files::R6200Doc& document, const std::string& name) {
    if (!files::IsUsableSystemName(name))
        return false;  // refused by the save itself
    const fs::path target = files::SystemFilePath(name, document.working_dir());
    std::error_code error;
    if (!fs::exists(target, error))
        return false;
    return document.GetPathName().empty() || !fs::equivalent(target, document.GetPathName(), error);
}

}  // namespace

DialogCheck CheckSystemPasswordTab(System& system, std::string_view system_name,
                                   std::string_view password, std::string_view password_again) {
    // The same rules and messages as the save dialog's.
    files::SaveDialogCheck save =
        files::CheckSaveDialog(system, system_name, password, password_again);
    DialogCheck check;
    check.close_with_ok = save.close_with_ok;
    check.shown_system_name = save.shown_system_name;
    for (const files::UserMessage& message : save.messages) {
        check.messages.push_back({message.icon == files::UserMessage::Icon::kInformation
                                      ? Severity::kInformation
                                      : Severity::kWarning,
                                  message.text});
    }
    return check;
}

DialogCheck CheckStationPasswordTab(System& system, std::string_view old_password,
                                    std::string_view new_password,
                                    std::string_view new_password_again) {
    DialogCheck check;
    if (old_password != system.GetStationPassword()) {
        check.messages.push_back(Warning({MessageId::kInvalidPassword, {}}));
        return check;
    }
    if (new_password != new_password_again) {
        check.messages.push_back(Warning({MessageId::kPasswordsDiffer, {}}));
        return check;
    }
    if (!system.SetStationPassword(std::string(new_password))) {
        check.messages.push_back(
            Warning({MessageId::kEnterDigits, {std::to_string(kStationPasswordDigits)}}));
        return check;
    }
    check.close_with_ok = true;
    return check;
}

PasswordValues CurrentPasswordValues(const System& system) {
    return {system.GetSystemName(), system.GetPassword(), system.GetStationPassword()};
}

PasswordChangeResult ChangePasswords(files::R6200Doc& document, const PasswordValues& before,
                                     const http::TransferEnvironment& environment,
                                     const RunControl& control) {
    System& system = document.system();
    const PasswordValues after = CurrentPasswordValues(system);
    PasswordChangeResult result;
    result.status = RunStatus::kNothingToDo;
    if (!document.unapplied().empty() && !document.ForceSave()) {
        // The save after the run would be refused: the units would hold the
        // new password while the disk keeps the old one. Nothing is sent.
        system.SetSystemName(before.system_name);
        system.SetPassword(before.stored_password);
        system.SetStationPassword(before.station_password);
        result.status = RunStatus::kUnappliedFiles;
        result.message = Warning(files::UnappliedRefusal(document.unapplied()));
        return result;
    }

    const bool credentials_unchanged = SameNoCase(after.system_name, before.system_name) &&
                                       SameNoCase(after.stored_password, before.stored_password);
    if (!credentials_unchanged && TakesAnotherSystemsPlace(document, after.system_name)) {
        // The save would replace that system's files: nothing is sent, and
        // the system keeps its old name and password.
        system.SetSystemName(before.system_name);
        system.SetPassword(before.stored_password);
        result.status = RunStatus::kRefused;
        result.message = Warning({MessageId::kSystemExists, {after.system_name}});
        return result;
    }
    if (credentials_unchanged) {
        if (SameNoCase(after.station_password, before.station_password))
            return result;  // nothing changed: nothing is sent
        result.sent = PasswordChangeResult::Sent::kStationPassword;
        static_cast<RunResult&>(result) =
            RunOnUnits(system, environment, control, MessageId::kChangingPasswordMessage,
                       MessageId::kNone, [&](const http::TransferEnvironment& run_environment) {
                           std::string failures;
                           http::ChangeStationPasswordAll(system, after.station_password,
                                                          run_environment, failures);
                       });
        result.saved = SaveUnderName(document, after.system_name, result);
    } else {
        result.sent = PasswordChangeResult::Sent::kSystemPassword;
        // The folder the system was opened from or last saved to, before the
        // save below moves the document to the new name.
        const fs::path stored_folder = document.GetPathName().parent_path();
        static_cast<RunResult&>(result) = RunOnUnits(
            system, environment, control, MessageId::kChangingPasswordMessage, MessageId::kNone,
            [&](const http::TransferEnvironment& run_environment) {
                std::string failures;
                http::ChangeSystemPasswordAll(system, after.system_name, after.stored_password,
                                              run_environment, failures);
            });
        result.saved = SaveUnderName(document, after.system_name, result);
        const fs::path old_folder =
            files::SystemFilePath(before.system_name, document.working_dir()).parent_path();
        const fs::path new_folder =
            files::SystemFilePath(after.system_name, document.working_dir()).parent_path();
        // A name that is no folder of the working directory (such as "..")
        // never leads to deleting anything. Nor does a system that was never
        // stored under its old name (a new one still called "VR-6200"): the
        // folder of that name belongs to another system. The folders
        // themselves are compared, not the names: a rename in case alone is
        // a new folder where the file system tells case apart, and the very
        // folder just saved where it does not.
        std::error_code not_same;
        const bool stored_under_old_name =
            !stored_folder.empty() && fs::equivalent(stored_folder, old_folder, not_same);
        if (result.saved && files::IsUsableSystemName(before.system_name) &&
            stored_under_old_name && !SameFolder(old_folder, new_folder)) {
            if (auto error = RemoveOldFolder(old_folder, new_folder, before.system_name)) {
                result.notes.push_back({Severity::kError, *error, MessageId::kErrorCaption});
                result.status = RunStatus::kCleanupFailed;
            } else {
                result.old_folder_removed = true;
            }
        }
    }
    if (!result.saved)
        result.status = RunStatus::kSaveFailed;
    return result;
}

}  // namespace vr6200::commands
