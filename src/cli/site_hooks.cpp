#include "cli/site_hooks.h"

#include <CLI/CLI.hpp>

#include "cli/output.h"
#include "site/snapshot.h"

namespace vr6200::cli {

void AddUploadSafetyOptions(CLI::App& app, UploadSafety& safety) {
    app.add_flag("--no-snapshot", safety.no_snapshot,
                 "Do not save what the units hold into the system's backup folder first");
    app.add_flag("--no-verify", safety.no_verify,
                 "Do not read the units' files back after the upload to compare them");
}

bool SnapshotBeforeUpload(Context& context, System& system, const std::filesystem::path& sys_path,
                          const http::TransferEnvironment& environment) {
    const site::SnapshotResult snapshot = site::TakeSnapshot(system, sys_path, environment);
    if (snapshot.saved && !snapshot.name.empty()) {
        context.Message("Snapshot " + snapshot.name + " saved in " + snapshot.folder.string());
    }
    if (snapshot.Complete()) {
        return true;
    }
    std::string text = site::kSnapshotUnitsFailed;
    for (const site::UnitResult& unit : snapshot.Failed()) {
        text += "\n" + EscapeControls(UnitTextToUtf8(site::UnitResultLine(unit)));
    }
    if (!snapshot.error.empty()) {
        text += "\n" + snapshot.error;
    }
    if (context.Options().force) {
        context.Message(text);
        return true;
    }
    context.Message(text + "\n" + site::kSnapshotForceHint);
    return false;
}

bool VerifyAfterUpload(Context& context, System& system,
                       const http::TransferEnvironment& environment,
                       const http::UnitFailures& upload_failed) {
    std::string text;
    for (const site::UnitResult& unit : site::VerifyUpload(system, environment, upload_failed)) {
        if (!unit.ok) {
            text += "\n" + EscapeControls(UnitTextToUtf8(site::UnitResultLine(unit)));
        }
    }
    if (text.empty()) {
        return true;
    }
    context.Message(site::kVerifyFailedHeader + text);
    return false;
}

}  // namespace vr6200::cli
