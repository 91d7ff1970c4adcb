/*
 * Keeps one System in step with its file on disk. R6200Doc loads a new or stored system, saves it,
 * and tracks the path, title, modified flag and the outcomes of the last load and save. New and
 * Open bracket each reload with NotifyDetaching and NotifyRebuilt on the system. A save is refused
 * while the last load left unit files unapplied, unless force_save_ is set. DoSave without a path
 * runs the save dialog, whose OK goes through CheckSaveDialog, then checks the chosen name against
 * other stored systems, renames the system and each unit, and saves through OnSaveDocument.
 */
#include "files/document.h"

#include "files/system_file.h"
#include "model/password.h"
#include "model/system.h"

namespace vr6200::files {

namespace fs = std::filesystem;

namespace {

// Space plus the ASCII controls from tab to carriage return: tab, line feed, vertical tab, form
// feed and carriage return.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Narrows the view from both ends without copying; an all-blank name becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

using messages::MessageId;

// The bad-name message carries the forbidden character list as its one argument.
messages::Text WithForbiddenCharacters() {
    return {MessageId::kBadSystemName, {kSystemNameForbiddenCharacters}};
}

}  // namespace

// Checks run in a fixed order, and each failure returns at once with one warning after any trim
// notice. Example: " Plant " with equal passwords gives a trim notice and shows "Plant"; if the
// name and password are accepted, the dialog closes with OK.
SaveDialogCheck CheckSaveDialog(System& system, std::string_view system_name,
                                std::string_view password, std::string_view password_again) {
    SaveDialogCheck check;
    const std::string name(Trim(system_name));
    check.shown_system_name = name;
    if (name != system_name) {
        check.messages.push_back(
            {UserMessage::Icon::kInformation, messages::Text{MessageId::kNameTrimmed, {}}});
    }
    // Encoded under the trimmed name, so the stored form depends on the name the system will
    // carry.
    const std::string stored = EncodePassword(name, password);
    if (password != password_again) {
        check.messages.push_back(
            {UserMessage::Icon::kWarning, messages::Text{MessageId::kPasswordsDiffer, {}}});
        return check;
    }
    // Kept so that a refused password can undo the name set below.
    const std::string previous_name = system.GetSystemName();
    // "." and ".." pass the model's character rules but name no folder of
    // their own: the system would land beside the working folder.
    if (!IsUsableSystemName(name) || !system.SetSystemName(name)) {
        check.messages.push_back({UserMessage::Icon::kWarning, WithForbiddenCharacters()});
        return check;
    }
    if (!system.SetPassword(stored)) {
        check.messages.push_back(
            {UserMessage::Icon::kWarning, messages::Text{MessageId::kBadPassword, {}}});
        // Puts the old name back so the system does not keep a new name with its old password.
        system.SetSystemName(previous_name);
        return check;
    }
    check.close_with_ok = true;
    return check;
}

R6200Doc::R6200Doc(System& system, fs::path working_dir)
    : system_(system), working_dir_(std::move(working_dir)) {}

// Shared by New and a failed Open. It clears the path, resets the title, loads the default system
// and marks it unmodified; callers send the notifications around it.
void R6200Doc::LoadNew() {
    path_.clear();
    force_save_ = false;
    title_ = kNewDocumentTitle;
    last_load_ = LoadSystem(system_);
    modified_ = false;
}

bool R6200Doc::OnNewDocument() {
    system_.NotifyDetaching();
    LoadNew();
    system_.NotifyRebuilt();
    return true;
}

// Returns false when the system file could not be read. The document then holds a new system, but
// last_load() still reports the failed load.
bool R6200Doc::OnOpenDocument(const fs::path& path) {
    if (path.empty()) {
        return OnNewDocument();
    }
    system_.NotifyDetaching();
    force_save_ = false;
    last_load_ = LoadSystem(system_, path);
    if (!last_load_.system_file_read) {
        // Without its system file there is no system to open: fall back to a new
        // one, so that a later save cannot overwrite the unreadable system with
        // half of it.
        LoadOutcome failed = std::move(last_load_);
        // LoadNew overwrites last_load_, so the failed outcome is set aside first and put back
        // afterwards.
        LoadNew();
        last_load_ = std::move(failed);
        system_.NotifyRebuilt();
        return false;
    }
    // Path and title change only after a successful read.
    SetPathName(path);
    modified_ = false;
    system_.NotifyRebuilt();
    return true;
}

void R6200Doc::OnCloseDocument() {
    system_.NotifyDetaching();
}

void R6200Doc::AnnounceSystem() {
    system_.NotifyRebuilt();
}

bool R6200Doc::OnSaveDocument(const fs::path& path) {
    // A copy, so that aside_files set for one forced save does not carry into later saves.
    SaveOptions options = save_options;
    std::error_code not_same;
    // Unapplied files are moved aside only when saving into the folder the system was opened from.
    // When equivalent reports an error, for example for a missing folder, the result is false, so
    // the target counts as another folder.
    const bool same_folder =
        !path_.empty() && fs::equivalent(path.parent_path(), path_.parent_path(), not_same);
    if (!last_load_.not_applied.empty()) {
        if (!force_save_) {
            // Saving would drop those units from the system, and an upload
            // after it would send the other units a system without them.
            last_save_.ok = false;
            last_save_.status = SaveStatus::kUnappliedFiles;
            last_save_.error = UnappliedRefusal(last_load_.not_applied);
            return false;
        }
        if (same_folder) {
            options.aside_files = last_load_.not_applied_files;
        }
    }
    // last_save_ keeps the outcome on failure too, so last_save().error can report it.
    last_save_ = SaveSystem(system_, path, options);
    if (!last_save_.ok) {
        return false;
    }
    // Moved aside, or left in the folder the system came from.
    last_load_.not_applied.clear();
    last_load_.not_applied_files.clear();
    last_load_.unread_exchange_files.clear();
    modified_ = false;
    if (update_all_views) {
        update_all_views();
    }
    return true;
}

// The document's own folder never counts as holding another system. Elsewhere, an existing target
// file or any .cfg file in the folder counts; a folder that cannot be listed counts as free.
bool R6200Doc::HoldsAnotherSystem(const fs::path& target) const {
    std::error_code error;
    const fs::path folder = target.parent_path();
    if (!path_.empty() && fs::equivalent(folder, path_.parent_path(), error)) {
        return false;  // the system's own folder
    }
    if (fs::exists(target, error)) {
        return true;
    }
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".cfg") {
            return true;
        }
    }
    return false;
}

bool R6200Doc::DoSave(const fs::path& path, bool replace, SaveDialog& dialog) {
    // A cancelled name dialog leaves no failure of an earlier save behind.
    last_save_ = {};
    fs::path target = path;
    if (target.empty()) {
        // The dialog's OK already sets the name and password on the system through
        // CheckSaveDialog, so a refused replace must restore these.
        const std::string previous_name = system_.GetSystemName();
        const std::string previous_password = system_.GetPassword();
        const auto answer = dialog.Run(system_);
        if (!answer) {
            return false;
        }
        const std::string& name = answer->system_name;
        // Checked again here because a name the model accepts can still be unusable as a folder
        // name.
        if (!IsUsableSystemName(name)) {
            last_save_ = {false, {MessageId::kNameNotFolder, {name}}, SaveStatus::kBadName};
            return false;
        }
        target = SystemFilePath(name, working_dir_);
        if (HoldsAnotherSystem(target) && !(confirm_replace && confirm_replace(name))) {
            // The name stays with the other system; this one keeps its own.
            system_.SetSystemName(previous_name);
            system_.SetPassword(previous_password);
            last_save_ = {false, {}, SaveStatus::kReplaceRefused};
            return false;
        }
        SetPathName(target);
        const std::string stored = EncodePassword(name, answer->password);
        system_.SetSystemName(name);
        system_.SetPassword(stored);
        // Each occupied slot's unit gets the same name and encoded password; empty slots return
        // null and are skipped.
        for (int slot = 1; slot <= system_.GetMaxExchange(); ++slot) {
            if (Exchange* exchange = system_.GetExchange(slot)) {
                exchange->SetSystemName(name);
                exchange->SetPassword(stored);
            }
        }
        replace = true;
    }
    if (!OnSaveDocument(target)) {
        return false;
    }
    if (replace && target != path_) {
        SetPathName(target);
    }
    return true;
}

// Cuts at the first ".sys". "Plant.sys" gives "Plant" and "a.sys.bak" gives "a"; ".sys" stays
// whole because a match at position 0 is ignored.
void R6200Doc::SetTitle(std::string_view title) {
    const size_t extension = title.find(".sys");
    if (extension != std::string_view::npos && extension > 0) {
        title = title.substr(0, extension);
    }
    title_ = std::string(title);
}

// The title follows the file name, and add_to_recent, when set, is told of each path the document
// takes.
void R6200Doc::SetPathName(const fs::path& path) {
    path_ = path;
    SetTitle(path.filename().string());
    if (add_to_recent) {
        add_to_recent(path);
    }
}

}  // namespace vr6200::files
