// The snapshot before an upload and the check after it, as the upload
// command shows them.
#pragma once

#include <filesystem>

#include "cli/context.h"
#include "http/exchange_transfer.h"

namespace CLI {
class App;
}
namespace vr6200 {
class System;
}

namespace vr6200::cli {

struct UploadSafety {
    bool no_snapshot = false;
    bool no_verify = false;
};

// --no-snapshot and --no-verify.
void AddUploadSafetyOptions(CLI::App& app, UploadSafety& safety);

// Saves what the units hold into the system's backup folder. False (with
// messages) when some unit's file could not be saved and --force was not
// given: then nothing may be sent.
bool SnapshotBeforeUpload(Context& context, System& system, const std::filesystem::path& sys_path,
                          const http::TransferEnvironment& environment);

// Reads back every unit the upload reached and compares; false (with a line
// per unit) when some unit holds something else.
bool VerifyAfterUpload(Context& context, System& system,
                       const http::TransferEnvironment& environment,
                       const http::UnitFailures& upload_failed);

}  // namespace vr6200::cli
