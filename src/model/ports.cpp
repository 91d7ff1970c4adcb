/*
 * Port objects of a unit, plus the mapping between their stored mode codes and the file words.
 * Each port keeps a pointer to its exchange data and reports its unit number through
 * ExchangeNumberOf. Audio inputs and outputs are observable, but only their SetMode notifies.
 * Their other setters at most mark a change and leave notification to the caller. An AudioOut
 * keeps its values in an AudioOutputImpl it does not own, so another output built on the same
 * settings sees values set through the first. The contact ports are plain objects with
 * range-checked setters.
 */
#include "model/ports.h"

#include <array>
#include <string_view>

#include "model/exchange.h"
#include "model/system.h"
#include "model/text_util.h"

namespace vr6200 {

namespace {

// One row of a code/word table; the first row of each table is the fallback.
struct ModeWord {
    std::uint8_t code;
    const char* word;
};

constexpr std::array<ModeWord, 5> kAudioInModes = {{{AudioIn::kNone, "NONE"},
                                                    {AudioIn::kPbx, "PBX"},
                                                    {AudioIn::kTieLine, "TIE_LINE"},
                                                    {AudioIn::kAuxInputPag, "AUX_INPUT_PAG"},
                                                    {AudioIn::kBgm, "BGM"}}};
constexpr std::array<ModeWord, 3> kLineAttrs = {
    {{AudioIn::kPb, "PB"}, {AudioIn::kDp10, "DP10"}, {AudioIn::kDp20, "DP20"}}};
constexpr std::array<ModeWord, 3> kLineStarts = {{{AudioIn::kWinkStart, "WINK_START"},
                                                  {AudioIn::kSecondDialTone, "SECOND_DIAL_TONE"},
                                                  {AudioIn::kTimingStart, "TIMING_START"}}};
constexpr std::array<ModeWord, 4> kAudioOutModes = {{{AudioOut::kNone, "NONE"},
                                                     {AudioOut::kPbx, "PBX"},
                                                     {AudioOut::kTieLine, "TIE_LINE"},
                                                     {AudioOut::kPaPag, "PA_PAG"}}};
constexpr std::array<ModeWord, 6> kContactInModes = {{{ContactIn::kNone, "NONE"},
                                                      {ContactIn::kLevel, "LEVEL"},
                                                      {ContactIn::kEdge, "EDGE"},
                                                      {ContactIn::kAuxInputPag, "AUX_INPUT_PAG"},
                                                      {ContactIn::kBusyInput1, "BUSY_INPUT1"},
                                                      {ContactIn::kBusyInput2, "BUSY_INPUT2"}}};

// Sets code from word; an unknown word leaves the first code and answers 0.
template <std::size_t N>
int SetWord(const std::array<ModeWord, N>& table, const std::string& word, std::uint8_t& code) {
    // The comparison ignores case, so "pbx" sets kPbx, and the word given back later uses the
    // table's spelling.
    for (const ModeWord& entry : table) {
        if (EqualsNoCase(word, entry.word)) {
            code = entry.code;
            return 1;
        }
    }
    // Example: SetWord(kAudioInModes, "xyz", mode) sets mode to kNone and returns 0.
    code = table[0].code;
    return 0;
}

// The word of code; a code outside the table is reset to the first one.
template <std::size_t N>
std::string GetWord(const std::array<ModeWord, N>& table, std::uint8_t& code) {
    // The code is taken by reference and repaired, so a getter also rewrites a stray stored code
    // to the first entry.
    for (const ModeWord& entry : table) {
        if (entry.code == code) {
            return entry.word;
        }
    }
    code = table[0].code;
    return table[0].word;
}

}  // namespace

int ExchangeNumberOf(const ExchangeImpl* exchange) {
    return exchange == nullptr ? 0 : exchange->exId;
}

// ---------------------------------------------------------------------------
// AudioIn

int AudioIn::SetId(int id) {
    // The id setters only check the range and store; they do not mark the object changed.
    if (id < 0 || id > 2) {
        return 0;
    }
    id_ = static_cast<std::uint8_t>(id);
    return 1;
}

int AudioIn::SetMode(const std::string& word) {
    const std::uint8_t before = mode_;
    const int result = SetWord(kAudioInModes, word, mode_);
    // An unknown word falls back to NONE: that change is announced too.
    if (result != 0 || mode_ != before) {
        SetChanged();
        NotifyObservers(kHintAudioInMode);
    }
    return result;
}

std::string AudioIn::GetMode() {
    return GetWord(kAudioInModes, mode_);
}

int AudioIn::SetAccess(const std::string& text) {
    // The same text, in any case, answers 1 without marking a change.
    if (EqualsNoCase(text, access_)) {
        return 1;
    }
    if (EqualsNoCase(text, "NONE")) {
        access_ = text;
        SetChanged();
        return 1;
    }
    // Other text needs fewer than three characters and must pass IsAllDigits; "123", for example,
    // is refused on length alone.
    if (text.size() >= 3 || !IsAllDigits(text)) {
        return 0;
    }
    access_ = text;
    SetChanged();
    return 1;
}

int AudioIn::SetPagingZone(Paging* zone) {
    pagingZone_ = zone;
    SetChanged();
    return 1;
}

int AudioIn::SetInputLevel(int level) {
    if (level < 0 || level > 3) {
        return 0;
    }
    // The object is marked changed only when the level differs, and no notification is sent.
    if (inputLevel_ != level) {
        inputLevel_ = static_cast<std::uint8_t>(level);
        SetChanged();
    }
    return 1;
}

int AudioIn::SetLineAttr(const std::string& word) {
    const int result = SetWord(kLineAttrs, word, lineAttr_);
    // An unknown word still resets lineAttr_ to PB through SetWord, but only an accepted word
    // marks the change.
    if (result != 0) {
        SetChanged();
    }
    return result;
}

std::string AudioIn::GetLineAttr() {
    return GetWord(kLineAttrs, lineAttr_);
}

int AudioIn::SetLineStart(const std::string& word) {
    const int result = SetWord(kLineStarts, word, lineStart_);
    if (result != 0) {
        SetChanged();
    }
    return result;
}

std::string AudioIn::GetLineStart() {
    return GetWord(kLineStarts, lineStart_);
}

// ---------------------------------------------------------------------------
// AudioOut

int AudioOut::SetId(int id) {
    if (id < 0 || id > 2) {
        return 0;
    }
    // The id is written to the shared settings, so every output object on the same AudioOutputImpl
    // reads the new id.
    settings_->id = static_cast<std::uint8_t>(id);
    return 1;
}

int AudioOut::SetMode(const std::string& word) {
    const std::uint8_t before = settings_->mode;
    const int result = SetWord(kAudioOutModes, word, settings_->mode);
    // An unknown word falls back to NONE: that change is announced too.
    if (result != 0 || settings_->mode != before) {
        SetChanged();
        NotifyObservers(kHintAudioOutMode);
    }
    return result;
}

std::string AudioOut::GetMode() {
    return GetWord(kAudioOutModes, settings_->mode);
}

int AudioOut::SetOutputLevel(int level) {
    if (level < 0 || level > 3) {
        return 0;
    }
    if (settings_->outputLevel != level) {
        settings_->outputLevel = static_cast<std::uint8_t>(level);
        SetChanged();
    }
    return 1;
}

PaPagingOut::PaPagingOut(AudioOutputImpl* settings, ExchangeImpl* exchange, System* system)
    : AudioOut(settings, exchange, system) {
    // This forces the mode in the shared settings, so any other output on the same settings also
    // reads PA_PAG from GetMode.
    settings_->mode = kPaPag;
}

// ---------------------------------------------------------------------------
// ContactIn

int ContactIn::SetId(int id) {
    if (id < 0 || id > 16) {
        return 0;
    }
    id_ = static_cast<std::uint8_t>(id);
    return 1;
}

int ContactIn::SetMode(const std::string& word) {
    // Unlike the audio ports, nothing is marked or notified here, because ContactIn is not
    // observable.
    return SetWord(kContactInModes, word, mode_);
}

std::string ContactIn::GetMode() {
    return GetWord(kContactInModes, mode_);
}

int ContactIn::SetInputSignal(AudioIn* input) {
    inputSignal_ = input;
    return 1;
}

int ContactIn::SetPagingZone(Paging* zone) {
    pagingZone_ = zone;
    return 1;
}

int ContactIn::SetBridgeOutput(ContactOut* output) {
    bridgeOutput_ = output;
    return 1;
}

// ---------------------------------------------------------------------------
// ContactOut

int ContactOut::SetId(int id) {
    if (id < 0 || id > 16) {
        return 0;
    }
    id_ = static_cast<std::uint8_t>(id);
    return 1;
}

int ContactOut::SetOperationNumber(const std::string& text) {
    if (!IsAllDigits(text)) {
        return 0;
    }
    // With no system, four digits are allowed.
    const int digits = system_ != nullptr ? system_->GetCtrlNoDigits() : 4;
    if (static_cast<int>(text.size()) > digits) {
        return 0;
    }
    // Example with four digits: "12" reads 12 and is stored as "0012", "0000" reads 0 and clears
    // the number, and "1025" is refused.
    const int value = text.empty() ? 0 : std::stoi(text);
    if (value == 0) {
        operationNumber_.clear();
        return 1;
    }
    if (value > 1024) {
        return 0;
    }
    std::string padded = std::to_string(value);
    if (static_cast<int>(padded.size()) > digits) {
        return 0;
    }
    // The number is padded on the left to exactly the digit count; for example, 999 with five
    // digits becomes "00999".
    padded.insert(0, static_cast<std::size_t>(digits) - padded.size(), '0');
    operationNumber_ = padded;
    return 1;
}

}  // namespace vr6200
