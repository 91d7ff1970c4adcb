#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "net/ipv4.h"

namespace vr6200::scan {

using MacAddress = std::array<std::uint8_t, 6>;

// "00-11-22-33-44-AA": the key of the scan results and the text of the lists.
std::string FormatMacKey(const MacAddress& mac);

// The two-byte code that closes every sent message: a hash of the sender's
// own address followed by every message byte except the code itself.
std::uint16_t ComputeCheckCode(net::Ipv4Address local_address, const std::uint8_t* message,
                               std::size_t size);

// One UDP message of the unit protocol, held exactly as it travels on the
// wire. Sent messages are complete and immutable after construction; received
// ones are copied into a zero-filled buffer of the class's fixed length.
class Command {
  public:
    // Byte 0 of each message; every answer is its command's code plus one.
    static constexpr std::uint8_t kCodes[6] = {0x90, 0x91, 0xA0, 0xA1, 0xB0, 0xB1};
    static constexpr std::uint8_t kRequestCode = kCodes[0];
    static constexpr std::uint8_t kReportCode = kCodes[1];
    static constexpr std::uint8_t kWriteCode = kCodes[2];
    static constexpr std::uint8_t kWriteAckCode = kCodes[3];
    static constexpr std::uint8_t kResetCode = kCodes[4];
    static constexpr std::uint8_t kResetAckCode = kCodes[5];

    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    virtual std::size_t GetSize() const = 0;
    // How long the sender waits for answers after sending this message.
    virtual std::chrono::milliseconds GetTimeout() const { return std::chrono::milliseconds(0); }
    // Writes the check code of the current bytes, high byte first.
    void MakeCheckCode(std::uint8_t code[2]) const;

    const std::uint8_t* GetData() const { return data_.data(); }
    std::uint8_t Code() const { return data_[0]; }
    net::Ipv4Address LocalAddress() const { return local_address_; }

  protected:
    Command(std::size_t size, net::Ipv4Address local_address);
    // For received messages: the first `size` bytes of `bytes`, zero-filled.
    Command(std::size_t size, const std::uint8_t* bytes, std::size_t count);

    std::uint8_t* MutableData() { return data_.data(); }
    // Stores the check code in the last two bytes; the final step of building.
    void Seal();

    void PutAddress(std::size_t offset, net::Ipv4Address address);
    void PutPort(std::size_t offset, std::uint16_t port);
    net::Ipv4Address GetAddress(std::size_t offset) const;
    std::uint16_t GetPort(std::size_t offset) const;
    MacAddress GetMac(std::size_t offset) const;
    // Bytes up to the first zero byte, or the whole field.
    std::string GetText(std::size_t offset, std::size_t width) const;

  private:
    std::vector<std::uint8_t> data_;
    net::Ipv4Address local_address_;
};

class CmdRequest : public Command {
  public:
    static constexpr std::size_t kSize = 3;
    static constexpr std::size_t kCheckCodeOffset = 1;

    explicit CmdRequest(net::Ipv4Address local_address);
    std::size_t GetSize() const override { return kSize; }
    std::chrono::milliseconds GetTimeout() const override {
        return std::chrono::milliseconds(5000);
    }
};

class CmdReport : public Command {
  public:
    static constexpr std::size_t kSize = 70;
    static constexpr std::size_t kMacOffset = 2;
    static constexpr std::size_t kIpOffset = 8;
    static constexpr std::size_t kMaskOffset = 12;
    static constexpr std::size_t kGatewayOffset = 16;
    static constexpr std::size_t kNameOffset = 20;
    static constexpr std::size_t kNameWidth = 32;
    static constexpr std::size_t kPortOffset = 52;
    static constexpr std::size_t kTypeOffset = 54;
    static constexpr std::size_t kTypeWidth = 16;

    CmdReport(const std::uint8_t* bytes, std::size_t count);
    std::size_t GetSize() const override { return kSize; }

    MacAddress Mac() const { return GetMac(kMacOffset); }
    net::Ipv4Address IpAddress() const { return GetAddress(kIpOffset); }
    net::Ipv4Address SubnetMask() const { return GetAddress(kMaskOffset); }
    net::Ipv4Address Gateway() const { return GetAddress(kGatewayOffset); }
    std::string Name() const { return GetText(kNameOffset, kNameWidth); }
    std::uint16_t WebPort() const { return GetPort(kPortOffset); }
    std::string Type() const { return GetText(kTypeOffset, kTypeWidth); }
};

struct UnitSettings {
    MacAddress mac{};
    net::Ipv4Address ip_address;
    net::Ipv4Address subnet_mask;
    net::Ipv4Address gateway;
    std::string name;
    std::uint16_t web_port = 0;
};

class CmdWrite : public Command {
  public:
    static constexpr std::size_t kSize = 75;
    static constexpr std::size_t kMacOffset = 1;
    static constexpr std::size_t kIpOffset = 7;
    static constexpr std::size_t kMaskOffset = 11;
    static constexpr std::size_t kGatewayOffset = 15;
    static constexpr std::size_t kNameOffset = 19;
    static constexpr std::size_t kNameWidth = 32;
    static constexpr std::size_t kTimeStampOffset = 51;
    static constexpr std::size_t kTimeStampWidth = 19;
    static constexpr std::size_t kPortOffset = 71;
    static constexpr std::size_t kCheckCodeOffset = 73;

    // `now` is the time stamped into the message, written as local time.
    CmdWrite(net::Ipv4Address local_address, const UnitSettings& settings,
             std::time_t now = std::time(nullptr));
    // Reads a received write (the simulated units' side).
    CmdWrite(const std::uint8_t* bytes, std::size_t count);
    std::size_t GetSize() const override { return kSize; }
    std::chrono::milliseconds GetTimeout() const override {
        return std::chrono::milliseconds(3000);
    }

    UnitSettings Settings() const;
    std::string TimeStamp() const;
};

class CmdReset : public Command {
  public:
    static constexpr std::size_t kSize = 9;
    static constexpr std::size_t kMacOffset = 1;
    static constexpr std::size_t kCheckCodeOffset = 7;

    CmdReset(net::Ipv4Address local_address, const MacAddress& mac);
    CmdReset(const std::uint8_t* bytes, std::size_t count);
    std::size_t GetSize() const override { return kSize; }
    std::chrono::milliseconds GetTimeout() const override {
        return std::chrono::milliseconds(3000);
    }

    MacAddress Mac() const { return GetMac(kMacOffset); }
};

// The answers to a write and a reset share one layout.
class CmdAck : public Command {
  public:
    static constexpr std::size_t kSize = 8;
    static constexpr std::size_t kResultOffset = 1;
    static constexpr std::size_t kMacOffset = 2;

    std::size_t GetSize() const override { return kSize; }
    std::uint8_t Result() const { return GetData()[kResultOffset]; }
    MacAddress Mac() const { return GetMac(kMacOffset); }

  protected:
    CmdAck(const std::uint8_t* bytes, std::size_t count) : Command(kSize, bytes, count) {}
};

class CmdWriteAck : public CmdAck {
  public:
    CmdWriteAck(const std::uint8_t* bytes, std::size_t count) : CmdAck(bytes, count) {}
};

class CmdResetAck : public CmdAck {
  public:
    CmdResetAck(const std::uint8_t* bytes, std::size_t count) : CmdAck(bytes, count) {}
};

// Builds the bytes of an acknowledgement or a report as a unit sends them.
std::vector<std::uint8_t> MakeAck(std::uint8_t code, std::uint8_t result, const MacAddress& mac);
std::vector<std::uint8_t> MakeReport(const UnitSettings& settings, const std::string& type);

}  // namespace vr6200::scan
