/*
 * Builds and reads the fixed-layout UDP messages of the unit protocol. Each sent command is laid
 * into a zeroed buffer of its class's size, its fields written at fixed offsets, and Seal closes
 * it with a two-byte check code hashing the sender's local address with the message bytes before
 * the code. Received messages are copied into the same kind of buffer and read back through the
 * Get helpers. MakeAck and MakeReport build answers as a unit sends them, as plain byte vectors
 * without a check code.
 */
#include "scan/commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vr6200::scan {

using net::Ipv4Address;

std::string FormatMacKey(const MacAddress& mac) {
    // Six two-digit groups and five dashes are 17 characters, plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return text;
}

std::uint16_t ComputeCheckCode(Ipv4Address local_address, const std::uint8_t* message,
                               std::size_t size) {
    const std::uint8_t local[4] = {local_address.Octet(0), local_address.Octet(1),
                                   local_address.Octet(2), local_address.Octet(3)};
    // Seeded with the octet sum (at most 1020); each step keeps 16 bits, and 65535 times 11035
    // stays below 2^32, so no step overflows.
    std::uint32_t hash = local[0] + local[1] + local[2] + local[3];
    const auto mix = [&hash](std::uint8_t byte) { hash = (hash * 11035u + byte) & 0xFFFFu; };
    for (std::uint8_t byte : local) {
        mix(byte);
    }
    // i + 2 < size never underflows: a size below 3 mixes no message byte, and a 3-byte request
    // mixes only byte 0.
    for (std::size_t i = 0; i + 2 < size; ++i) {
        mix(message[i]);
    }
    return static_cast<std::uint16_t>(hash);
}

Command::Command(std::size_t size, Ipv4Address local_address)
    : data_(size, 0), local_address_(local_address) {}

// A shorter datagram leaves the rest zero, a longer one is cut to size; the local address stays
// default.
Command::Command(std::size_t size, const std::uint8_t* bytes, std::size_t count) : data_(size, 0) {
    if (bytes != nullptr) {
        std::memcpy(data_.data(), bytes, std::min(size, count));
    }
}

void Command::MakeCheckCode(std::uint8_t code[2]) const {
    const std::uint16_t value = ComputeCheckCode(local_address_, data_.data(), data_.size());
    code[0] = static_cast<std::uint8_t>(value >> 8);
    code[1] = static_cast<std::uint8_t>(value);
}

// The last two bytes lie outside the hash, so sealing again gives the same code; any byte changed
// after Seal is not covered.
void Command::Seal() {
    MakeCheckCode(&data_[data_.size() - 2]);
}

void Command::PutAddress(std::size_t offset, Ipv4Address address) {
    for (int i = 0; i < 4; ++i) {
        data_[offset + i] = address.Octet(i);
    }
}

// High byte first: port 8080 (0x1F90) is written as 0x1F then 0x90, the order GetPort reads back.
void Command::PutPort(std::size_t offset, std::uint16_t port) {
    data_[offset] = static_cast<std::uint8_t>(port >> 8);
    data_[offset + 1] = static_cast<std::uint8_t>(port);
}

Ipv4Address Command::GetAddress(std::size_t offset) const {
    return Ipv4Address::FromOctets(data_[offset], data_[offset + 1], data_[offset + 2],
                                   data_[offset + 3]);
}

std::uint16_t Command::GetPort(std::size_t offset) const {
    return static_cast<std::uint16_t>((data_[offset] << 8) | data_[offset + 1]);
}

MacAddress Command::GetMac(std::size_t offset) const {
    MacAddress mac;
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), mac.size(), mac.begin());
    return mac;
}

std::string Command::GetText(std::size_t offset, std::size_t width) const {
    const auto* begin = reinterpret_cast<const char*>(data_.data() + offset);
    // strnlen stops at width, so a field with no zero byte yields all its width bytes.
    return std::string(begin, strnlen(begin, width));
}

CmdRequest::CmdRequest(Ipv4Address local_address) : Command(kSize, local_address) {
    MutableData()[0] = kRequestCode;
    Seal();
}

CmdReport::CmdReport(const std::uint8_t* bytes, std::size_t count) : Command(kSize, bytes, count) {}

CmdWrite::CmdWrite(Ipv4Address local_address, const UnitSettings& settings, std::time_t now)
    : Command(kSize, local_address) {
    std::uint8_t* data = MutableData();
    data[0] = kWriteCode;
    std::copy(settings.mac.begin(), settings.mac.end(), data + kMacOffset);
    PutAddress(kIpOffset, settings.ip_address);
    PutAddress(kMaskOffset, settings.subnet_mask);
    PutAddress(kGatewayOffset, settings.gateway);
    // A name of 32 bytes or more fills the field with no terminator; longer names are cut.
    std::memcpy(data + kNameOffset, settings.name.data(),
                std::min(settings.name.size(), kNameWidth));
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64] = {};
    // For a four-digit year this gives exactly 19 characters, kTimeStampWidth; if strftime fails
    // the stamp stays empty and the field zero.
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
    std::memcpy(data + kTimeStampOffset, stamp, std::min(std::strlen(stamp), kTimeStampWidth));
    PutPort(kPortOffset, settings.web_port);
    Seal();
}

CmdWrite::CmdWrite(const std::uint8_t* bytes, std::size_t count) : Command(kSize, bytes, count) {}

UnitSettings CmdWrite::Settings() const {
    UnitSettings settings;
    settings.mac = GetMac(kMacOffset);
    settings.ip_address = GetAddress(kIpOffset);
    settings.subnet_mask = GetAddress(kMaskOffset);
    settings.gateway = GetAddress(kGatewayOffset);
    settings.name = GetText(kNameOffset, kNameWidth);
    settings.web_port = GetPort(kPortOffset);
    return settings;
}

std::string CmdWrite::TimeStamp() const {
    return GetText(kTimeStampOffset, kTimeStampWidth);
}

CmdReset::CmdReset(Ipv4Address local_address, const MacAddress& mac)
    : Command(kSize, local_address) {
    std::uint8_t* data = MutableData();
    data[0] = kResetCode;
    std::copy(mac.begin(), mac.end(), data + kMacOffset);
    Seal();
}

CmdReset::CmdReset(const std::uint8_t* bytes, std::size_t count) : Command(kSize, bytes, count) {}

// Result and MAC at the shared CmdAck offsets; the remaining bytes stay zero.
std::vector<std::uint8_t> MakeAck(std::uint8_t code, std::uint8_t result, const MacAddress& mac) {
    std::vector<std::uint8_t> bytes(CmdAck::kSize, 0);
    bytes[0] = code;
    bytes[CmdAck::kResultOffset] = result;
    std::copy(mac.begin(), mac.end(), bytes.begin() + CmdAck::kMacOffset);
    return bytes;
}

std::vector<std::uint8_t> MakeReport(const UnitSettings& settings, const std::string& type) {
    std::vector<std::uint8_t> bytes(CmdReport::kSize, 0);
    const auto put_address = [&bytes](std::size_t offset, Ipv4Address address) {
        for (int i = 0; i < 4; ++i) {
            bytes[offset + i] = address.Octet(i);
        }
    };
    bytes[0] = Command::kReportCode;
    std::copy(settings.mac.begin(), settings.mac.end(), bytes.begin() + CmdReport::kMacOffset);
    put_address(CmdReport::kIpOffset, settings.ip_address);
    put_address(CmdReport::kMaskOffset, settings.subnet_mask);
    put_address(CmdReport::kGatewayOffset, settings.gateway);
    std::memcpy(bytes.data() + CmdReport::kNameOffset, settings.name.data(),
                std::min(settings.name.size(), CmdReport::kNameWidth));
    // High byte first, matching CmdReport::WebPort.
    bytes[CmdReport::kPortOffset] = static_cast<std::uint8_t>(settings.web_port >> 8);
    bytes[CmdReport::kPortOffset + 1] = static_cast<std::uint8_t>(settings.web_port);
    std::memcpy(bytes.data() + CmdReport::kTypeOffset, type.data(),
                std::min(type.size(), CmdReport::kTypeWidth));
    return bytes;
}

}  // namespace vr6200::scan
