/*
 * Implements open, new and save of a stored system on top of the document. OpenSystem looks the
 * name up among the systems scanned in the working folder, calls the password callback only after
 * that, checks the password on disk, then reads the files and folds what the load did not apply
 * into one warning. SaveSystem asks the force question first, then lends the document its force
 * flag, its replace confirmation and the name question (through AskedName) for the length of one
 * DoSave. Scoped and a local scope guard put both back on every return. A failed save is mapped
 * from the document's last save outcome to this layer's statuses.
 */
#include "commands/systems.h"

#include "files/file_report.h"
#include "files/system_file.h"

namespace vr6200::commands {

namespace {

// What the load did not apply, under its header, then an empty line and
// the values it refused; nothing when it applied everything.
messages::Text LoadProblems(const files::LoadOutcome& load) {
    messages::Text text;
    // A copy, so that the first refused value can be taken out when it becomes the text itself.
    std::vector<messages::Text> refused = load.refused_values;
    if (!load.not_applied.empty()) {
        text = files::FileMessageList(load.not_applied);
        if (!refused.empty()) {
            // The empty line separates the two groups and is added only when both exist.
            text.lines.push_back({});
        }
    } else if (!refused.empty()) {
        // Example: no files and three refused values give the first value as the text and the
        // other two as its following lines.
        text = refused.front();
        refused.erase(refused.begin());
    }
    text.lines.insert(text.lines.end(), refused.begin(), refused.end());
    return text;
}

// The name question as the document asks it; remembers what it answered.
class AskedName : public files::SaveDialog {
  public:
    explicit AskedName(const SaveQuestions& questions) : questions_(questions) {}

    // Marks the question as asked even without a name callback; the answer then stays empty, which
    // SaveSystem reads as cancelled.
    std::optional<Answer> Run(System& system) override {
        asked = true;
        if (questions_.name) {
            answer = questions_.name(system);
        }
        return answer;
    }

    bool asked = false;
    std::optional<Answer> answer;

  private:
    const SaveQuestions& questions_;
};

// Puts a value in place for the lifetime of the scope.
template <typename T>
class Scoped {
  public:
    // The old value is moved into saved_ before the new one is put in place, and the destructor
    // moves it back. The place therefore holds its earlier content again whichever way the scope
    // is left. Copying is deleted so the restore happens once.
    Scoped(T& place, T value) : place_(place), saved_(std::move(place)) {
        place_ = std::move(value);
    }
    ~Scoped() { place_ = std::move(saved_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

  private:
    T& place_;
    T saved_;
};

}  // namespace

OpenResult OpenSystem(files::R6200Doc& document, const std::string& name,
                      const std::function<std::optional<std::string>()>& password) {
    OpenResult result;
    const auto systems = files::ScanSystems(document.working_dir());
    const auto known = systems.find(name);
    if (known == systems.end()) {
        result.status = OpenStatus::kUnknownSystem;
        result.message = {Severity::kError, {MessageId::kUnknownSystem, {name}}, MessageId::kNone};
        return result;
    }
    // An absent callback counts as no password. The callback is reached only once the name is
    // known, and never for an unknown system.
    const std::optional<std::string> typed = password ? password() : std::nullopt;
    if (!typed) {
        result.status = OpenStatus::kNoPassword;
        return result;
    }
    // The password is checked against the stored system before OnOpenDocument reads anything, so a
    // wrong password leaves the document untouched.
    if (!files::CheckSystemPassword(name, *typed, document.working_dir())) {
        result.status = OpenStatus::kWrongPassword;
        result.message = {Severity::kWarning, {MessageId::kInvalidPassword, {}}};
        return result;
    }
    const bool opened = document.OnOpenDocument(known->second);
    // Taken before the opened check, so even a failed open reports what its load found.
    result.findings = document.last_load().problems;
    if (!opened) {
        result.status = OpenStatus::kUnreadable;
        result.message = {
            Severity::kError, {MessageId::kCannotRead, {known->second.string()}}, MessageId::kNone};
        return result;
    }
    const messages::Text problems = LoadProblems(document.last_load());
    if (!problems.empty()) {
        result.status = OpenStatus::kOpenedWithProblems;
        result.problems = {Severity::kWarning, problems};
    }
    return result;
}

NewResult NewSystem(files::R6200Doc& document) {
    // Always kCreated with no message; the document keeps no previous system.
    document.OnNewDocument();
    return {};
}

SaveResult SaveSystem(files::R6200Doc& document, bool save_as, const SaveQuestions& questions) {
    SaveResult result;
    // Saving would drop the units of files that were not applied; only the
    // user's word moves them aside (asked before the name, so that a No
    // asks nothing more).
    bool forced = false;
    // Asked only when files are unapplied and the document does not already force the save; a
    // missing force callback answers No.
    if (!document.unapplied().empty() && !document.ForceSave()) {
        const Note question{Severity::kWarning, files::UnappliedQuestion(document.unapplied())};
        if (!questions.force || !questions.force(question)) {
            result.status = SaveStatus::kUnappliedFiles;
            result.message = {Severity::kWarning, files::UnappliedRefusal(document.unapplied())};
            return result;
        }
        forced = true;
    }
    // Restores the force flag as it was on entry, so a forced save does not leave the document
    // forcing later saves.
    struct ForceScope {
        files::R6200Doc& document;
        bool before;
        ~ForceScope() { document.SetForceSave(before); }
    } force_scope{document, document.ForceSave()};
    if (forced) {
        document.SetForceSave(true);
    }
    // The document's replace confirmation is the front end's for this save only; an absent
    // question stays an empty function.
    const Scoped<std::function<bool(const std::string&)>> replace(document.confirm_replace,
                                                                  questions.replace);
    AskedName dialog(questions);
    // An empty path makes DoSave ask for a name, which is how Save As and a never-saved system
    // reach the name question.
    const std::filesystem::path path = save_as ? std::filesystem::path() : document.GetPathName();
    if (document.DoSave(path, true, dialog)) {
        result.path = document.GetPathName();
        result.forced = forced;
        return result;
    }
    const files::SaveOutcome& outcome = document.last_save();
    // Checked before the outcome's status, so a name not given is kCancelled whatever that status
    // holds.
    if (dialog.asked && !dialog.answer) {
        result.status = SaveStatus::kCancelled;
        return result;
    }
    switch (outcome.status) {
        case files::SaveStatus::kReplaceRefused:
            result.status = SaveStatus::kReplaceRefused;
            result.message = {Severity::kWarning,
                              {MessageId::kFolderOfAnotherSystem,
                               {dialog.answer ? dialog.answer->system_name : ""}}};
            break;
        case files::SaveStatus::kBadName:
            result.status = SaveStatus::kBadName;
            result.message = {Severity::kWarning, outcome.error};
            break;
        case files::SaveStatus::kUnappliedFiles:
            result.status = SaveStatus::kUnappliedFiles;
            result.message = {Severity::kWarning, outcome.error};
            break;
        // A kSaved outcome while DoSave returned false is reported as a failure too.
        case files::SaveStatus::kSaved:
        case files::SaveStatus::kFailed:
            result.status = SaveStatus::kFailed;
            result.message = {Severity::kWarning, outcome.error};
            break;
    }
    return result;
}

}  // namespace vr6200::commands
