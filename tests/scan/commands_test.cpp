/*
 * Checks the bytes of the scan protocol commands: the three-byte request, the 75-byte write, the
 * reset, the report and acknowledgement parsers, and the check code that closes the request, write
 * and reset and depends on the PC's address. SampleSettings supplies one fixed set of unit
 * settings. Bytes copies a command's buffer so that commands can be compared as vectors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scan/commands.h"

namespace vr6200::scan {
namespace {

using net::Ipv4Address;

constexpr Ipv4Address kPc = Ipv4Address::FromOctets(192, 168, 0, 10);

// Copies exactly GetSize bytes from GetData.
std::vector<std::uint8_t> Bytes(const Command& command) {
    return std::vector<std::uint8_t>(command.GetData(), command.GetData() + command.GetSize());
}

UnitSettings SampleSettings() {
    UnitSettings settings;
    settings.mac = {0x00, 0x11, 0x22, 0x33, 0x44, 0xAA};
    settings.ip_address = Ipv4Address::FromOctets(192, 168, 0, 11);
    settings.subnet_mask = Ipv4Address::FromOctets(255, 255, 255, 0);
    settings.gateway = Ipv4Address::FromOctets(192, 168, 0, 1);
    settings.name = "EX1";
    settings.web_port = 80;
    return settings;
}

TEST(CheckCode, RequestFromKnownAddressMatchesWorkedExample) {
    // A 0x90 code byte followed by the two check code bytes given by the worked example.
    EXPECT_EQ(Bytes(CmdRequest(kPc)), (std::vector<std::uint8_t>{0x90, 0xBD, 0xFC}));
}

// The code byte is the same. The rest differs only because the check code includes the PC address.
TEST(CheckCode, RequestsFromDifferentPcsDifferOnlyInCheckCode) {
    const auto a = Bytes(CmdRequest(kPc));
    const auto b = Bytes(CmdRequest(Ipv4Address::FromOctets(10, 0, 0, 1)));
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0], b[0]);
    EXPECT_NE(std::vector<std::uint8_t>(a.begin() + 1, a.end()),
              std::vector<std::uint8_t>(b.begin() + 1, b.end()));
}

TEST(CheckCode, ClosesWriteAndResetOverAllEarlierBytes) {
    const CmdWrite write(kPc, SampleSettings(), 0);
    // Given the full length, ComputeCheckCode returns the value stored in the last two bytes, high
    // byte first.
    const std::uint16_t code = ComputeCheckCode(kPc, write.GetData(), CmdWrite::kSize);
    EXPECT_EQ(write.GetData()[73], code >> 8);
    EXPECT_EQ(write.GetData()[74], code & 0xFF);

    const CmdReset reset(kPc, SampleSettings().mac);
    const auto bytes = Bytes(reset);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{
                         0xB0, 0x00, 0x11, 0x22, 0x33, 0x44, 0xAA,
                         static_cast<std::uint8_t>(ComputeCheckCode(kPc, bytes.data(), 9) >> 8),
                         static_cast<std::uint8_t>(ComputeCheckCode(kPc, bytes.data(), 9))}));
}

// Layout: byte 0 is the code 0xA0, 1-6 the MAC, 7-18 the IP, mask and gateway, 19-50 the name,
// 51-69 the time stamp "YYYY/MM/DD hh:mm:ss", 70 a zero, 71-72 the web port high byte first, and
// 73-74 the check code. tm_mon 2 is March, printed "03". tm_isdst -1 lets mktime decide daylight
// time, so the local time comes back unchanged.
TEST(CmdWrite, LaysOutEveryField) {
    UnitSettings settings = SampleSettings();
    settings.web_port = 65535;
    std::tm when{};
    when.tm_year = 2006 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 1;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    when.tm_isdst = -1;
    const CmdWrite write(kPc, settings, std::mktime(&when));
    const auto bytes = Bytes(write);
    ASSERT_EQ(bytes.size(), 75u);
    EXPECT_EQ(bytes[0], 0xA0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 1, bytes.begin() + 7),
              std::vector<std::uint8_t>(settings.mac.begin(), settings.mac.end()));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 7, bytes.begin() + 19),
              (std::vector<std::uint8_t>{192, 168, 0, 11, 0xFF, 0xFF, 0xFF, 0x00, 192, 168, 0, 1}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[19])), "EX1");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[51]), 19), "2006/03/01 09:05:07");
    EXPECT_EQ(bytes[70], 0);
    EXPECT_EQ(bytes[71], 0xFF);
    EXPECT_EQ(bytes[72], 0xFF);
    EXPECT_EQ(write.TimeStamp(), "2006/03/01 09:05:07");
}

// An empty name leaves bytes 19-50 all zero. A 40-character name is cut to 32 with no terminator,
// so 'Z' ends at byte 50 and byte 51 already belongs to the time stamp. Parsing the bytes back
// yields the 32 characters.
TEST(CmdWrite, NameFieldIsZeroPaddedAndCutAt32Bytes) {
    UnitSettings settings = SampleSettings();
    settings.name.clear();
    auto empty = Bytes(CmdWrite(kPc, settings, 0));
    for (int i = 19; i <= 50; ++i) {
        EXPECT_EQ(empty[i], 0) << i;
    }

    settings.name = std::string(31, 'n') + "Z" + "overflow";
    const auto full = Bytes(CmdWrite(kPc, settings, std::time(nullptr)));
    ASSERT_EQ(full.size(), 75u);
    EXPECT_EQ(full[50], 'Z');
    EXPECT_TRUE(full[51] >= '0' && full[51] <= '9');  // first digit of the year
    EXPECT_EQ(CmdWrite(full.data(), full.size()).Settings().name, std::string(31, 'n') + "Z");
    settings.web_port = 80;
    EXPECT_EQ(full[71], 0x00);
    // Port 80 is 0x0050, so the bytes are 0x00 then 0x50.
    EXPECT_EQ(full[72], 0x50);
}

// Extra bytes beyond the report are ignored. If the buffer is cut to 8 bytes, only the MAC (bytes
// 1-6) is read, and every later field reads as zero or empty.
TEST(CmdReport, ReadsFieldsAndToleratesAnyLength) {
    UnitSettings settings = SampleSettings();
    auto report_bytes = MakeReport(settings, "VR-6200EX");
    report_bytes.resize(100, 0x7A);  // surplus bytes are dropped

    const CmdReport report(report_bytes.data(), report_bytes.size());
    EXPECT_EQ(report.Mac(), settings.mac);
    EXPECT_EQ(report.IpAddress(), settings.ip_address);
    EXPECT_EQ(report.SubnetMask(), settings.subnet_mask);
    EXPECT_EQ(report.Gateway(), settings.gateway);
    EXPECT_EQ(report.Name(), "EX1");
    EXPECT_EQ(report.WebPort(), 80);
    EXPECT_EQ(report.Type(), "VR-6200EX");

    const CmdReport shortened(report_bytes.data(), 8);
    EXPECT_EQ(shortened.Mac(), settings.mac);
    EXPECT_EQ(shortened.IpAddress(), Ipv4Address());
    EXPECT_EQ(shortened.WebPort(), 0);
    EXPECT_EQ(shortened.Name(), "");
    EXPECT_EQ(shortened.Type(), "");
}

// A 32-character name and a 16-character type fill their fields completely and are read back
// without looking for a terminator.
TEST(CmdReport, FullWidthTextFieldsHaveNoTerminator) {
    UnitSettings settings = SampleSettings();
    settings.name = std::string(32, 'N');
    const auto bytes = MakeReport(settings, std::string(16, 'T'));
    const CmdReport report(bytes.data(), bytes.size());
    EXPECT_EQ(report.Name(), std::string(32, 'N'));
    EXPECT_EQ(report.Type(), std::string(16, 'T'));
}

TEST(CmdAck, ReadsResultAndMac) {
    const MacAddress mac = {1, 2, 3, 4, 5, 6};
    // The reset acknowledgement code is 0xB1, and the result byte and the MAC are read back as
    // they were built.
    const auto bytes = MakeAck(Command::kResetAckCode, 0x42, mac);
    const CmdResetAck ack(bytes.data(), bytes.size());
    EXPECT_EQ(ack.Code(), 0xB1);
    EXPECT_EQ(ack.Result(), 0x42);
    EXPECT_EQ(ack.Mac(), mac);
}

TEST(MacKey, IsUpperCaseHexWithHyphens) {
    EXPECT_EQ(FormatMacKey({0x00, 0x11, 0x22, 0x33, 0x44, 0xAA}), "00-11-22-33-44-AA");
}

}  // namespace
}  // namespace vr6200::scan
