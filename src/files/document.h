// The document of the configuration tool without any window: new, open, save,
// save under a new system name, the title, and the checks of the save dialog.
// The GUI and the command line show the messages these return.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_report.h"
#include "files/system_file.h"
#include "messages/messages.h"

namespace vr6200 {
class System;
}

namespace vr6200::files {

inline constexpr const char* kMessageCaption = messages::kCaption;
// The characters a system name cannot hold, as kBadSystemName names them.
inline constexpr char kSystemNameForbiddenCharacters[] = "\\/:,;*?\"<>|";

// A message box to show: caption kMessageCaption, the icon, the text.
struct UserMessage {
    enum class Icon { kInformation, kWarning };
    Icon icon = Icon::kWarning;
    messages::Text text;
};

// --- the save dialog's checks ---------------------------------------------------

struct SaveDialogCheck {
    bool close_with_ok = false;         // otherwise the dialog stays open
    std::string shown_system_name;      // what the name field shows afterwards
    std::vector<UserMessage> messages;  // to show in this order
};

// The OK button of the save dialog: trims the name (with a notice), requires the
// two passwords to match, then sets the system name and the password encoded
// under it on `system`. A refused password restores the previous system name.
SaveDialogCheck CheckSaveDialog(System& system, std::string_view system_name,
                                std::string_view password, std::string_view password_again);

// The save dialog as the document needs it: shows itself (running
// CheckSaveDialog on every OK) and answers the accepted name and plain password,
// or nothing on Cancel.
class SaveDialog {
  public:
    struct Answer {
        std::string system_name;
        std::string password;  // plain
    };
    virtual ~SaveDialog() = default;
    virtual std::optional<Answer> Run(System& system) = 0;
};

// --- the document -------------------------------------------------------------------

class R6200Doc {
  public:
    static constexpr char kNewDocumentTitle[] = "New System";

    // `working_dir` is where the system folders lie (empty: the current directory).
    explicit R6200Doc(System& system, std::filesystem::path working_dir = {});

    // Called after a save and when views must show the model again.
    std::function<void()> update_all_views;
    // Called with each path that becomes the document's (recently-used list).
    std::function<void(const std::filesystem::path&)> add_to_recent;
    // Clock and file-system seam for saves.
    SaveOptions save_options;
    // Asked before a new name (Save As, the first save of a new system)
    // replaces the files of another stored system; false, or none set,
    // saves nothing.
    std::function<bool(const std::string& system_name)> confirm_replace;

    // New and Open tell the system's observers kHintDetaching before the old content
    // goes, and announce the system (itself as hint) once the new content stands.
    // A new default system; the document has no path.
    bool OnNewDocument();
    // An empty path is a new document; otherwise loads the system file and its
    // folder. Files that could not be read are listed in last_load().problems.
    bool OnOpenDocument(const std::filesystem::path& path);
    // The views close (the system stays loaded): observers let go (kHintDetaching).
    void OnCloseDocument();
    // The views open again: the system is announced (itself as hint).
    void AnnounceSystem();
    // Saves the system at path, then updates the views. Failure: last_save().error.
    // While unit files of the opened system were not applied (unapplied()),
    // the save is refused (status kUnappliedFiles) unless forced; a forced
    // save moves those files into the folder's "unapplied" folder.
    bool OnSaveDocument(const std::filesystem::path& path);
    // With a path: saves there. With none (a new system, or Save As): asks
    // `dialog` for a system name N and password, names the system and every
    // unit's copy after them, and saves as N/N.sys. Cancel saves nothing.
    bool DoSave(const std::filesystem::path& path, bool replace, SaveDialog& dialog);

    // The title is the text before ".sys" when that occurs after the first
    // character, otherwise the whole text.
    void SetTitle(std::string_view title);
    const std::string& GetTitle() const { return title_; }
    // Also sets the title from the file name.
    void SetPathName(const std::filesystem::path& path);
    const std::filesystem::path& GetPathName() const { return path_; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }

    const LoadOutcome& last_load() const { return last_load_; }
    // The unit files of the opened system that were not applied and are
    // still where they were, with the reasons.
    const std::vector<FileMessage>& unapplied() const { return last_load_.not_applied; }
    // Lets the next saves go ahead in spite of unapplied(), as the user said.
    void SetForceSave(bool force) { force_save_ = force; }
    bool ForceSave() const { return force_save_; }
    const SaveOutcome& last_save() const { return last_save_; }
    System& system() { return system_; }
    const std::filesystem::path& working_dir() const { return working_dir_; }

  private:
    void LoadNew();
    // Whether the system file `target` or unit files beside it belong to a
    // system stored elsewhere than this document's folder.
    bool HoldsAnotherSystem(const std::filesystem::path& target) const;

    System& system_;
    std::filesystem::path working_dir_;
    std::filesystem::path path_;
    std::string title_ = kNewDocumentTitle;
    bool modified_ = false;
    bool force_save_ = false;
    LoadOutcome last_load_;
    SaveOutcome last_save_;
};

}  // namespace vr6200::files
