/*
 * Holds the English text of every message id and builds shown strings from it. Each table entry
 * sits at its id's position and is wrapped in QT_TRANSLATE_NOOP. That macro leaves the plain
 * literal in the program but lets Qt's translation tools collect it under the context "Messages".
 * EnglishText looks a text up, Fill puts arguments into its %1 to %9 marks, and English joins a
 * Text with its nested lines. operator<< streams that English form, untranslated.
 */
#include "messages/messages.h"

#include <array>
#include <ostream>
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
    QT_TRANSLATE_NOOP("Messages", "%1: cannot be read: %2"),
    QT_TRANSLATE_NOOP("Messages", "%1: not applied: larger than any unit file"),
    QT_TRANSLATE_NOOP("Messages", "%1: not applied: the file is empty"),
    QT_TRANSLATE_NOOP("Messages", "%1: not applied: not a text file"),
    QT_TRANSLATE_NOOP("Messages", "%1: not applied: no [system] section"),
    QT_TRANSLATE_NOOP("Messages", "%1: not applied: unit number \"%2\" is not 1 to 80"),
    QT_TRANSLATE_NOOP("Messages", "%1: not applied: unknown unit type \"%2\""),
    QT_TRANSLATE_NOOP("Messages", "%1: not applied: unit %2 is already read from %3"),
    QT_TRANSLATE_NOOP("Messages",
                      "Multicast start port %1 refused: the ports of unit %2 would pass 65535; %3 "
                      "kept"),
    QT_TRANSLATE_NOOP("Messages", "The following unit files of the system could not be applied:"),
    QT_TRANSLATE_NOOP("Messages",
                      "Saving now would drop these units from the system. Nothing was saved."),
    QT_TRANSLATE_NOOP(
        "Messages",
        "Save anyway? The files are moved into the folder \"unapplied\" of the system."),
    QT_TRANSLATE_NOOP("Messages",
                      "Leading and trailing white-spaces was removed from system name. "),
    QT_TRANSLATE_NOOP("Messages", "Enter the same password twice."),
    QT_TRANSLATE_NOOP("Messages", "Enter using up to 15 characters. (except %1)"),
    QT_TRANSLATE_NOOP("Messages", "Enter using up to 15 characters."),
    QT_TRANSLATE_NOOP("Messages", "Cannot create %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot write %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot close %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot set the mode of %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot flush %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot create the folder %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot carry over %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot replace %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot delete %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot open %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot read %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot list %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot save into %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot copy %1: not a regular file"),
    QT_TRANSLATE_NOOP("Messages", "Cannot read %1: not a regular file"),
    QT_TRANSLATE_NOOP("Messages", "Cannot read %1: file too large"),
    QT_TRANSLATE_NOOP("Messages", "Cannot save into %1: not a folder"),
    QT_TRANSLATE_NOOP("Messages", "the folder %1 holds the files of another system"),
    QT_TRANSLATE_NOOP("Messages", "The settings file could not be saved."),
};

// The caption's entry is only its mark for the translation tools.
static_assert(std::string_view(kEnglish[static_cast<size_t>(MessageId::kCaption)]) == kCaption);
// Every id has its text (a missing one would leave the last entries empty).
static_assert(kEnglish.back() != nullptr);

}  // namespace

// The table is matched to MessageId by position alone, so inserting or removing an entry shifts
// every later text onto the wrong id. The static_asserts catch a short table but not a misplaced
// entry.
const char* EnglishText(MessageId id) {
    const auto index = static_cast<size_t>(id);
    // An id at or past the table's size, such as kCount or a value cast from a wider int, yields
    // an empty text instead of reading past the array.
    return index < kEnglish.size() ? kEnglish[index] : "";
}

std::string Fill(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    // The pattern's length is only a first guess at the result's length; arguments longer than
    // their marks make the string grow.
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A mark is '%' and one digit from 1 to 9, and the digit picks the argument, '1' being the
        // first. So at most nine arguments can be placed, and "%12" is argument one followed by a
        // literal 2.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(pattern[i + 1] - '1');
            // A mark without an argument, such as "%2" when only one is given, stays in the output
            // as written; so do "%0", "%%" and a '%' at the very end.
            if (index < args.size()) {
                out += args[index];
                // Skips the digit so that it is not copied after the argument; the loop's own ++i
                // then moves past the mark.
                ++i;
                continue;
            }
        }
        // Argument text is never scanned again, so a "%1" inside an argument is copied literally.
        out += c;
    }
    // Example: "Enter %1 digits number." with {"4"} gives "Enter 4 digits number."
    return out;
}

std::string English(const Text& text) {
    // The text's own pattern is filled first. Each nested line then follows on a new line, built
    // the same way, so lines of lines are flattened in depth-first order with no indent.
    std::string out = Fill(EnglishText(text.id), text.args);
    for (const Text& line : text.lines) {
        // No newline follows the last line, and a Text without lines gives just its filled
        // pattern.
        out += '\n';
        out += English(line);
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const Text& text) {
    // Writes the English form, so a stream never shows a translation.
    return out << English(text);
}

}  // namespace vr6200::messages
