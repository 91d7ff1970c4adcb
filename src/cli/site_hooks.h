// The snapshot before an upload and the check after it, as the upload
// command offers them: on unless --no-snapshot / --no-verify; --force uploads
// past units whose files could not be kept.
#pragma once

#include "cli/context.h"
#include "commands/transfer.h"

namespace CLI {
class App;
}

namespace vr6200::cli {

struct UploadSafety {
    bool no_snapshot = false;
    bool no_verify = false;
};

// --no-snapshot and --no-verify.
void AddUploadSafetyOptions(CLI::App& app, UploadSafety& safety);

// Sets the upload's snapshot and read-back in `control`; with --force an
// incomplete snapshot is listed and the upload goes on.
void ApplyUploadSafety(Context& context, const UploadSafety& safety, commands::RunControl& control);

}  // namespace vr6200::cli
