/*
 * Runs the checks an upload or download command makes before any unit is contacted, and builds the
 * message shown after the run. PrepareUpload and PrepareDownload share Prepare, which refuses on a
 * duplicated connect address, then on unapplied unit files unless a forced save is allowed, then
 * saves the document; an upload always saves, a download only when the document has no path.
 */
#include "http/transfer_commands.h"

#include <cstring>
#include <vector>

#include "files/document.h"
#include "http/connect_address.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"

namespace vr6200::http {

bool HasDuplicateConnectAddress(const System& system) {
    std::vector<ConnectKeys> keys;
    // Slots run from 1 through GetMaxExchange inclusive; a missing slot or one of model kModelNone
    // adds no key.
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        const Exchange* exchange = system.GetExchange(slot);
        if (!exchange || std::strcmp(exchange->GetModelName(), kModelNone) == 0)
            continue;
        keys.push_back({exchange->GetIpAddress(), exchange->GetWebPort(),
                        exchange->GetWanIpAddress(), exchange->GetWanWebPort(),
                        exchange->GetNetworkId()});
    }
    // Resolves to the overload taking the collected keys, which does the comparison.
    return HasDuplicateConnectAddress(keys);
}

namespace {

CommandCheck Prepare(files::R6200Doc& document, files::SaveDialog& dialog, const char* title,
                     bool save_always) {
    // The duplicate check comes first, so it is reported even when nothing would be saved.
    if (HasDuplicateConnectAddress(document.system()))
        return {false, title, kAddressDuplicated};
    // A document with unapplied unit files stops here unless ForceSave returns true; the status
    // lets the caller offer the forced save.
    if (!document.unapplied().empty() && !document.ForceSave()) {
        // The units would get (or the save after a download would store) a
        // system without the units of those files.
        return {false, title,
                files::FileMessageList(document.unapplied()) + "\n" + files::kUnappliedRefusal,
                files::SaveStatus::kUnappliedFiles};
    }
    // save_always is true only for PrepareUpload.
    if (save_always || document.GetPathName().empty()) {
        if (!document.DoSave(document.GetPathName(), true, dialog)) {
            // A cancelled name dialog leaves no error; a failed save says why.
            return {false, title, document.last_save().ok ? "" : document.last_save().error,
                    document.last_save().status};
        }
    }
    // An empty message means nothing to show.
    return {true, title, ""};
}

}  // namespace

CommandCheck PrepareUpload(files::R6200Doc& document, files::SaveDialog& dialog) {
    return Prepare(document, dialog, kUploadTitle, true);
}

CommandCheck PrepareDownload(files::R6200Doc& document, files::SaveDialog& dialog) {
    return Prepare(document, dialog, kDownloadTitle, false);
}

std::string FailureReport(const std::string& failures) {
    if (failures.empty())
        return "";
    return std::string(kConnectionFailureHeader) + "\n" + failures;
}

std::string TransferResultMessage(const std::string& completed, const std::string& failures) {
    // Any non-empty failures text, even a single line end, replaces the completed message with the
    // report.
    return failures.empty() ? completed : FailureReport(failures);
}

}  // namespace vr6200::http
