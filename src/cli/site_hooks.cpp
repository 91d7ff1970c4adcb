/*
 * Turns the upload command's --no-snapshot and --no-verify flags into RunControl settings.
 * AddUploadSafetyOptions binds the flags to an UploadSafety before parsing. ApplyUploadSafety,
 * once parsing has set them, inverts them into control.snapshot and control.verify and installs
 * the callback consulted for an incomplete snapshot.
 */
#include "cli/site_hooks.h"

#include <CLI/CLI.hpp>

#include "cli/output.h"
#include "messages/messages.h"
#include "site/snapshot.h"

namespace vr6200::cli {

void AddUploadSafetyOptions(CLI::App& app, UploadSafety& safety) {
    app.add_flag("--no-snapshot", safety.no_snapshot,
                 "Do not save what the units hold into the system's backup folder first");
    app.add_flag("--no-verify", safety.no_verify,
                 "Do not read the units' files back after the upload to compare them");
}

void ApplyUploadSafety(Context& context, const UploadSafety& safety,
                       commands::RunControl& control) {
    control.snapshot = !safety.no_snapshot;
    control.verify = !safety.no_verify;
    // The lambda keeps a reference to context, which must outlive the control. Without --force it
    // returns false; with it, every problem is listed on its own line and it returns true.
    control.confirm_incomplete_snapshot = [&context](const site::SnapshotResult& snapshot) {
        if (!context.Options().force) {
            return false;
        }
        std::string lines;
        for (const std::string& problem : snapshot.Problems()) {
            lines += "\n" + EscapeControls(UnitTextToUtf8(problem));
        }
        context.Message(messages::English({messages::MessageId::kSnapshotUnitsFailed, {lines}}));
        return true;
    };
}

}  // namespace vr6200::cli
