#include "messages/messages.h"

#include <array>
#include <string_view>
#include <utility>

namespace vr6200::messages {

namespace {

// In the order of MessageId.
constexpr std::array<const char*, static_cast<size_t>(MessageId::kCount)> kEnglish = {
    "",
    "%1",
    QT_TRANSLATE_NOOP("Messages", "VR-6200 Software"),
    QT_TRANSLATE_NOOP("Messages", "error message"),
    QT_TRANSLATE_NOOP("Messages", "Upload"),
    QT_TRANSLATE_NOOP("Messages", "Update unit settings and save settings file. OK?"),
    QT_TRANSLATE_NOOP("Messages", "Uploading settings file."),
    QT_TRANSLATE_NOOP("Messages", "Uploading settings file completed."),
    QT_TRANSLATE_NOOP("Messages", "Download"),
    QT_TRANSLATE_NOOP("Messages", "Edited data will be lost if settings download. OK?"),
    QT_TRANSLATE_NOOP("Messages", "Downloading settings file."),
    QT_TRANSLATE_NOOP("Messages", "Downloading settings file completed."),
    QT_TRANSLATE_NOOP("Messages", "IP address duplicated."),
    QT_TRANSLATE_NOOP("Messages", "Connection failure to the following units."),
    QT_TRANSLATE_NOOP("Messages",
                      "The downloaded files do not make up the system's %1 unit(s); nothing "
                      "was saved."),
    QT_TRANSLATE_NOOP("Messages", "Setting clock ..."),
    QT_TRANSLATE_NOOP("Messages", "Changing password ..."),
    QT_TRANSLATE_NOOP("Messages", "Invalid password."),
    QT_TRANSLATE_NOOP("Messages", "Enter %1 digits number."),
    QT_TRANSLATE_NOOP("Messages", "The system %1 already exists."),
    QT_TRANSLATE_NOOP("Messages", "The system name cannot be a folder name: %1"),
    QT_TRANSLATE_NOOP("Messages", "The folder %1 is kept; it still holds:%2"),
    QT_TRANSLATE_NOOP("Messages", "unknown system: %1"),
    QT_TRANSLATE_NOOP("Messages", "cannot read %1"),
    QT_TRANSLATE_NOOP("Messages", "refused the connection"),
    QT_TRANSLATE_NOOP("Messages", "timed out"),
    QT_TRANSLATE_NOOP("Messages", "credentials refused"),
    QT_TRANSLATE_NOOP("Messages", "answered NG"),
    QT_TRANSLATE_NOOP("Messages", "sent no valid file"),
    QT_TRANSLATE_NOOP("Messages", "blocked: not a loopback address"),
    QT_TRANSLATE_NOOP("Messages", "broke off its reply"),
    QT_TRANSLATE_NOOP("Messages", "answered with an error status"),
    QT_TRANSLATE_NOOP("Messages", "could not be reached"),
    QT_TRANSLATE_NOOP("Messages", "not started"),
    QT_TRANSLATE_NOOP("Messages", "Saving what the units hold ..."),
    QT_TRANSLATE_NOOP("Messages", "Snapshot %1 saved in %2"),
    QT_TRANSLATE_NOOP("Messages", "What these units hold could not be saved before the upload:%1"),
    QT_TRANSLATE_NOOP("Messages", "Checking what the units hold ..."),
    QT_TRANSLATE_NOOP("Messages", "holds something else than was sent: %1"),
    QT_TRANSLATE_NOOP("Messages", "Check before upload"),
    QT_TRANSLATE_NOOP("Messages", "The check found what would fail or change on upload:"),
    QT_TRANSLATE_NOOP("Messages", "Upload anyway"),
    QT_TRANSLATE_NOOP("Messages", "Cancel"),
    QT_TRANSLATE_NOOP("Messages", "Upload to them all the same?"),
    QT_TRANSLATE_NOOP("Messages", "Use --force to upload all the same."),
    QT_TRANSLATE_NOOP("Messages", "The snapshot belongs to another system."),
    QT_TRANSLATE_NOOP("Messages", "No such snapshot."),
    QT_TRANSLATE_NOOP("Messages", "Restoring the snapshot completed."),
    QT_TRANSLATE_NOOP("Messages", "The snapshot could not be restored to every unit."),
    QT_TRANSLATE_NOOP("Messages",
                      "What the units hold differs from what this upload sends. The upload "
                      "replaces:%1"),
    QT_TRANSLATE_NOOP("Messages", "Upload all the same?"),
};

// The caption's entry is only its mark for the translation tools.
static_assert(std::string_view(kEnglish[static_cast<size_t>(MessageId::kCaption)]) == kCaption);

}  // namespace

const char* EnglishText(MessageId id) {
    const auto index = static_cast<size_t>(id);
    return index < kEnglish.size() ? kEnglish[index] : "";
}

std::string Fill(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(pattern[i + 1] - '1');
            if (index < args.size()) {
                out += args[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string English(const Text& text) {
    return Fill(EnglishText(text.id), text.args);
}

}  // namespace vr6200::messages
