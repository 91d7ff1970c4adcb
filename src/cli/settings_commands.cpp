// The commands that edit stored systems setting by setting: set, get, export, import.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/system_session.h"
#include "commands/systems.h"
#include "files/safe_save.h"
#include "files/system_file.h"
#include "model/password.h"
#include "model/system.h"
#include "settings/json_io.h"
#include "settings/settings.h"

namespace vr6200::cli {

namespace {

namespace fs = std::filesystem;

// The system's name and password are its folder and key: a new name is given by
// import (or the desktop program's Save As), never by set.
bool IsIdentity(const std::string& path) {
    // Only these two exact paths are refused; every other path is left to settings::Apply to
    // accept or refuse.
    return path == "system.name" || path == "system.stored_password";
}

// Shared help footer of set and get: the path conventions, then the field list from
// settings::FieldHelp.
std::string PathsFooter() {
    return "\nPaths (N unit slot, K port, REF a station as UNIT:LINE or its station number;\n"
           "flags ON/OFF, lists comma-separated):\n" +
           settings::FieldHelp();
}

// Parses every assignment before the system is opened, applies them together and saves only when
// none is refused, so a refused assignment leaves the stored system as it was.
class SetCommand : public Command {
  public:
    SetCommand()
        : Command("set",
                  "Change settings of a stored system: PATH=VALUE... (all or none; see get)") {}

    void Configure(CLI::App& app) override {
        app.add_option("SYSTEM", name_, "System name")->required();
        app.add_option("ASSIGNMENTS", assignments_,
                       "PATH=VALUE, for example unit.3.ip_address=10.0.0.3")
            ->required();
        app.footer(PathsFooter());
    }

    int Execute(Context& context) override {
        std::vector<settings::Assignment> assignments;
        for (const std::string& text : assignments_) {
            // The split is at the first '=', so a value may itself contain '=': "unit.3.name=A=B"
            // sets "A=B". An empty path is refused; an empty value is passed on.
            const size_t equals = text.find('=');
            if (equals == std::string::npos || equals == 0) {
                context.Error("expected PATH=VALUE: " + text);
                return kExitBadInput;
            }
            settings::Assignment assignment{text.substr(0, equals), {}};
            // The value is turned from UTF-8 into the single-byte text the model keeps; this fails
            // for characters beyond U+00FF.
            const std::optional<std::string> value = settings::Utf8ToModel(text.substr(equals + 1));
            if (!value) {
                context.Error(assignment.path + ": characters beyond U+00FF cannot be kept");
                return kExitBadInput;
            }
            // A bad value of an identity path is reported as a bad value, since the conversion
            // comes first.
            if (IsIdentity(assignment.path)) {
                context.Error(assignment.path +
                              ": a system is renamed by export and import under the new name");
                return kExitBadInput;
            }
            assignment.value = *value;
            assignments.push_back(std::move(assignment));
        }
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        // Apply returns the first refusal with its path and message; then nothing is saved.
        if (const auto refusal = settings::Apply(session.GetSystem(), assignments)) {
            context.Error(refusal->path + ": " + refusal->message);
            return kExitBadInput;
        }
        if (const int status = session.Save(); status != kExitOk) {
            return status;
        }
        if (context.Json()) {
            Json result = Json::object();
            result["system"] = name_;
            // The count is of the assignments given, repeats and unchanged values included.
            result["changed"] = assignments.size();
            PrintJson(context.Out(), result);
        } else {
            context.Out() << "System " << name_ << ": " << assignments.size()
                          << " setting(s) saved.\n";
        }
        return kExitOk;
    }

  private:
    std::string name_;
    std::vector<std::string> assignments_;
};

class GetCommand : public Command {
  public:
    GetCommand()
        : Command("get",
                  "Print settings of a stored system: all, or those at or under PATH "
                  "(unit.3, station.204, zone.12.stations)") {}

    void Configure(CLI::App& app) override {
        app.add_option("SYSTEM", name_, "System name")->required();
        app.add_option("PATH", path_, "A setting, or an object such as unit.3 or station.3:5");
        app.footer(PathsFooter());
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        std::string error;
        // An empty path asks for every setting; an empty result is always an error, with the
        // reason in error.
        const std::vector<settings::Setting> found =
            settings::GetSettings(session.GetSystem(), path_, error);
        if (found.empty()) {
            context.Error(error);
            return kExitBadInput;
        }
        if (context.Json()) {
            // The JSON form comes ready-made from settings::SettingsJson rather than PrintJson.
            context.Out() << settings::SettingsJson(found);
            return kExitOk;
        }
        std::string out;
        for (const settings::Setting& setting : found) {
            out += setting.path;
            out += '=';
            // Values are stored text such as unit names, so they are converted to UTF-8 and their
            // control characters escaped before printing.
            out += EscapeControls(settings::ModelToUtf8(setting.value));
            out += '\n';
        }
        context.Out() << out;
        return kExitOk;
    }

  private:
    std::string name_;
    std::string path_;
};

class ExportCommand : public Command {
  public:
    ExportCommand()
        : Command("export", "Write a stored system as JSON (--json) to stdout or a file") {}

    void Configure(CLI::App& app) override {
        app.add_option("SYSTEM", name_, "System name")->required();
        app.add_option("-o,--output", output_, "File to write (default: stdout)");
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        const std::string text = settings::ExportJson(session.GetSystem());
        // Without -o the JSON goes to standard output as is.
        if (output_.empty()) {
            context.Out() << text;
            return kExitOk;
        }
        // Written beside the target and renamed over it: a failed export leaves
        // the file as it was.
        const fs::path target = output_;
        // For out.json the temporary file is out.json.tmp; a file of that name already there is
        // overwritten.
        const fs::path temporary = target.string() + ".tmp";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file << text;
            file.flush();
            if (!file) {
                std::error_code ignored;
                fs::remove(temporary, ignored);
                context.Error("cannot write " + target.string());
                return kExitBadInput;
            }
        }
        std::error_code error;
        // std::filesystem::rename replaces an existing target; on failure the same error code is
        // reused for the clean-up, whose result is not checked.
        fs::rename(temporary, target, error);
        if (error) {
            fs::remove(temporary, error);
            context.Error("cannot write " + target.string());
            return kExitBadInput;
        }
        return kExitOk;
    }

  private:
    std::string name_;
    std::string output_;
};

class ImportCommand : public Command {
  public:
    ImportCommand()
        : Command("import", "Create a system NAME from a JSON file written by export") {}

    void Configure(CLI::App& app) override {
        app.add_option("FILE", file_, "JSON file")->required();
        app.add_option("NAME", name_, "Name of the new system")->required();
    }

    int Execute(Context& context) override {
        // Checks run from cheapest to costliest: the name, an existing system folder, reading the
        // file, parsing, renaming; nothing is written before all pass.
        const fs::path workdir = context.Options().workdir;
        if (!files::IsUsableSystemName(name_)) {
            context.Error("not a usable system name: " + name_);
            return kExitBadInput;
        }
        const fs::path sys_path = files::SystemFilePath(name_, workdir);
        std::error_code exists_error;
        // The system's folder is what counts as existing; if the check itself fails, exists
        // returns false and the import goes on.
        if (fs::exists(sys_path.parent_path(), exists_error)) {
            context.Error("system " + name_ + " already exists");
            return kExitBadInput;
        }
        std::string error;
        const std::optional<std::string> text = files::ReadWholeFile(file_, error);
        if (!text) {
            context.Error("cannot read " + file_ + ": " + error);
            return kExitBadInput;
        }
        VR6200System system;
        // ImportJson fills a fresh system and returns a failure with a JSON path (left out of the
        // message when empty) and a reason.
        if (const auto failed = settings::ImportJson(system, *text)) {
            context.Error(file_ + (failed->json_path.empty() ? "" : ": " + failed->json_path) +
                          ": " + failed->message);
            return kExitBadInput;
        }
        if (const std::optional<std::string> refused = Rename(system, name_)) {
            context.Error(*refused);
            return kExitBadInput;
        }
        // Saved as a named system of the working folder, as any other save.
        files::R6200Doc document(system, workdir);
        // The document is given the new system's file path in the working folder before the save.
        document.SetPathName(sys_path);
        const commands::SaveResult saved = commands::SaveSystem(document, false, {});
        if (saved.status != commands::SaveStatus::kSaved) {
            context.Error(messages::English(saved.message.text));
            return kExitUnitFailed;
        }
        if (context.Json()) {
            Json result = Json::object();
            result["system"] = name_;
            // The path is reported relative to the working folder.
            result["path"] = sys_path.lexically_relative(workdir).string();
            result["units"] = system.GetUnitCount();
            PrintJson(context.Out(), result);
        } else {
            context.Out() << "System " << name_ << " created from " << file_ << " with "
                          << system.GetUnitCount() << " unit(s).\n";
        }
        return kExitOk;
    }

  private:
    // The imported system under the new name: the password, keyed by the name, is
    // stored again under it (units holding the system's copy follow).
    static std::optional<std::string> Rename(System& system, const std::string& name) {
        // The old name and stored password are read before anything changes, as both are needed to
        // decode the password and to recognise units holding the system's copy.
        const std::string old_name = system.GetSystemName();
        const std::string old_stored = system.GetPassword();
        if (name == old_name) {
            return std::nullopt;
        }
        std::string plain;
        // The stored password is keyed by the name, so it is decoded with the old name and encoded
        // again with the new one.
        if (!DecodePassword(old_name, old_stored, plain)) {
            return "the stored password of " + old_name + " cannot be read";
        }
        const std::string stored = EncodePassword(name, plain);
        // A zero from either setter is taken as a refusal of the name.
        if (system.SetSystemName(name) == 0 || system.SetPassword(stored) == 0) {
            return "not a usable system name: " + name;
        }
        for (Exchange* unit : system.GetUnits()) {
            // Only units whose name and stored password both equal the system's old ones are
            // updated; units holding other values keep them.
            if (unit->GetSystemName() == old_name && unit->GetPassword() == old_stored) {
                unit->SetSystemName(name);
                unit->SetPassword(stored);
            }
        }
        return std::nullopt;
    }

    std::string file_;
    std::string name_;
};

}  // namespace

// Each factory returns a new command object with its options unset until Configure binds them.
std::unique_ptr<Command> MakeSetCommand() {
    return std::make_unique<SetCommand>();
}
std::unique_ptr<Command> MakeGetCommand() {
    return std::make_unique<GetCommand>();
}
std::unique_ptr<Command> MakeExportCommand() {
    return std::make_unique<ExportCommand>();
}
std::unique_ptr<Command> MakeImportCommand() {
    return std::make_unique<ImportCommand>();
}

}  // namespace vr6200::cli
