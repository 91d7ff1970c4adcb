// The ports of a unit: audio inputs and outputs, contact inputs and outputs.
// Modes are stored as codes and exchanged as the file words.
#pragma once

#include <cstdint>
#include <string>

#include "model/block_group.h"
#include "model/observable.h"

namespace vr6200 {

class ContactOut;
class ExchangeImpl;
class Paging;
class System;

// Unit number of the exchange data record (0 when none).
int ExchangeNumberOf(const ExchangeImpl* exchange);

class AudioIn : public BlockGroupMember, public Observable {
  public:
    enum Mode : std::uint8_t { kNone = 0, kPbx = 1, kTieLine = 2, kAuxInputPag = 3, kBgm = 4 };
    enum LineAttr : std::uint8_t { kPb = 0, kDp10 = 1, kDp20 = 2 };
    enum LineStart : std::uint8_t { kWinkStart = 0, kSecondDialTone = 1, kTimingStart = 2 };

    // The system is not needed by an input (outputs read its digit counts).
    AudioIn(ExchangeImpl* exchange, System*) : exchange_(exchange) {}
    ~AudioIn() override = default;

    virtual ExchangeImpl* GetExchange() const { return exchange_; }
    virtual int SetId(int id);  // 0..2
    virtual int GetId() const { return id_; }
    // "NONE", "PBX", "TIE_LINE", "AUX_INPUT_PAG", "BGM" without regard to case; an unknown
    // word leaves NONE and answers 0. Accepted words notify "audio_in_mode".
    virtual int SetMode(const std::string& word);
    virtual std::string GetMode();
    // "NONE" (any case, kept as given), empty, or 1..2 digits.
    virtual int SetAccess(const std::string& text);
    virtual std::string GetAccess() const { return access_; }
    virtual int SetPagingZone(Paging* zone);
    virtual Paging* GetPagingZone() const { return pagingZone_; }
    virtual int SetInputLevel(int level);  // 0..3
    virtual int GetInputLevel() const { return inputLevel_; }
    virtual int SetLineAttr(const std::string& word);  // "PB", "DP10", "DP20"
    virtual std::string GetLineAttr();
    virtual int SetLineStart(const std::string& word);  // "WINK_START", ...
    virtual std::string GetLineStart();

    int GetModeCode() const { return mode_; }
    int GetExNo() const { return ExchangeNumberOf(exchange_); }

  private:
    ExchangeImpl* exchange_;
    std::string access_ = "NONE";
    std::uint8_t id_ = 0;
    std::uint8_t mode_ = kNone;
    std::uint8_t lineAttr_ = kPb;
    std::uint8_t lineStart_ = kWinkStart;
    Paging* pagingZone_ = nullptr;
    std::uint8_t inputLevel_ = 0;
};

// Settings of an audio output; owned by the exchange data, shared by successive
// output objects when the unit's model changes.
struct AudioOutputImpl {
    std::uint8_t id = 0;
    std::uint8_t mode = 0;  // AudioOut::Mode
    std::uint8_t outputLevel = 3;
};

class AudioOut : public Observable {
  public:
    enum Mode : std::uint8_t { kNone = 0, kPbx = 1, kTieLine = 2, kPaPag = 5 };

    AudioOut(AudioOutputImpl* settings, ExchangeImpl* exchange, System* system)
        : exchange_(exchange), settings_(settings), system_(system) {}
    ~AudioOut() override = default;

    virtual AudioOutputImpl* GetImpl() const { return settings_; }
    virtual ExchangeImpl* GetExchange() const { return exchange_; }
    virtual int SetId(int id);  // 0..2
    virtual int GetId() const { return settings_->id; }
    // "NONE", "PBX", "TIE_LINE", "PA_PAG" without regard to case. Accepted words notify
    // "audio_out_mode".
    virtual int SetMode(const std::string& word);
    virtual std::string GetMode();
    virtual int SetOutputLevel(int level);  // 0..3
    virtual int GetOutputLevel() const { return settings_->outputLevel; }

    int GetExNo() const { return ExchangeNumberOf(exchange_); }

  protected:
    ExchangeImpl* exchange_;
    AudioOutputImpl* settings_;
    System* system_;
};

// Output to a public-address amplifier: always mode PA_PAG.
class PaPagingOut : public AudioOut {
  public:
    PaPagingOut(AudioOutputImpl* settings, ExchangeImpl* exchange, System* system);
    std::string GetMode() override { return "PA_PAG"; }
};

class ContactIn {
  public:
    enum Mode : std::uint8_t {
        kNone = 0,
        kLevel = 5,
        kEdge = 6,
        kAuxInputPag = 7,
        kBusyInput1 = 8,
        kBusyInput2 = 9
    };

    ContactIn(ExchangeImpl* exchange, System*) : exchange_(exchange) {}
    virtual ~ContactIn() = default;

    virtual ExchangeImpl* GetExchange() const { return exchange_; }
    virtual int SetId(int id);  // 0..16
    virtual int GetId() const { return id_; }
    // "NONE", "LEVEL", "EDGE", "AUX_INPUT_PAG", "BUSY_INPUT1", "BUSY_INPUT2".
    virtual int SetMode(const std::string& word);
    virtual std::string GetMode();
    virtual int SetInputSignal(AudioIn* input);
    virtual AudioIn* GetInputSignal() const { return inputSignal_; }
    virtual int SetPagingZone(Paging* zone);
    virtual Paging* GetPagingZone() const { return pagingZone_; }
    virtual int SetBridgeOutput(ContactOut* output);
    virtual ContactOut* GetBridgeOutput() const { return bridgeOutput_; }

    int GetExNo() const { return ExchangeNumberOf(exchange_); }

  private:
    ExchangeImpl* exchange_;
    std::uint8_t id_ = 0;
    std::uint8_t mode_ = kNone;
    Paging* pagingZone_ = nullptr;
    AudioIn* inputSignal_ = nullptr;
    ContactOut* bridgeOutput_ = nullptr;
};

class ContactOut : public BlockGroupMember {
  public:
    ContactOut(ExchangeImpl* exchange, System* system) : exchange_(exchange), system_(system) {}
    ~ContactOut() override = default;

    virtual ExchangeImpl* GetExchange() const { return exchange_; }
    virtual int SetId(int id);  // 0..16
    virtual int GetId() const { return id_; }
    // Digits only, at most ctrl_no_digits; value 0 empties, else 1..1024 stored zero-padded.
    virtual int SetOperationNumber(const std::string& text);
    virtual std::string GetOperationNumber() const { return operationNumber_; }

    int GetExNo() const { return ExchangeNumberOf(exchange_); }

  private:
    ExchangeImpl* exchange_;
    System* system_;
    std::uint8_t id_ = 0;
    std::string operationNumber_;
};

}  // namespace vr6200
