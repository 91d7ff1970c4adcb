#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "http/cgi.h"
#include "scan/commands.h"
#include "scan/poll_reactor.h"
#include "sim/sim_options.h"
#include "sim/udp_responder.h"
#include "sim/web/web_sim.h"

namespace vr6200::sim {
namespace {

using namespace std::chrono_literals;

using net::Ipv4Address;

constexpr Ipv4Address kLoopback = Ipv4Address::FromOctets(127, 0, 0, 1);

// A plain loopback client that sends raw commands to the simulator.
class Client {
  public:
    Client() {
        socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int enable = 1;
        setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &enable, sizeof enable);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = kLoopback.ToNetworkOrder();
        bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    ~Client() { close(socket_); }
    void Send(const std::uint8_t* data, std::size_t size, std::uint16_t port) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = Ipv4Address::FromOctets(127, 255, 255, 255).ToNetworkOrder();
        ASSERT_EQ(sendto(socket_, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(size));
    }
    std::vector<std::vector<std::uint8_t>> Receive() {
        std::vector<std::vector<std::uint8_t>> all;
        std::uint8_t buffer[2048];
        ssize_t size;
        // The socket is nonblocking, so recv returns -1 once the queue is empty. Only datagrams
        // that have already arrived are returned.
        while ((size = recv(socket_, buffer, sizeof buffer, 0)) >= 0) {
            all.emplace_back(buffer, buffer + size);
        }
        return all;
    }

  private:
    int socket_ = -1;
};

class Responder : public ::testing::Test {
  protected:
    void Start(UdpResponderOptions options = {}) {
        // The listen address, port and log capture are forced whatever options are passed. Units
        // are added only to an empty table, so a restart, or a table filled by the test, keeps its
        // units.
        options.listen_address = Ipv4Address::FromOctets(127, 255, 255, 255);
        options.port = 0;
        options.log = [this](const std::string& line) { log_.push_back(line); };
        if (table_.Size() == 0) {
            table_.Add(MakeGeneratedUnit(0));
            table_.Add(MakeGeneratedUnit(1));
        }
        responder_ = std::make_unique<UdpResponder>(reactor_, table_, options);
        std::string error;
        ASSERT_TRUE(responder_->Open(error)) << error;
    }
    // Lets the simulator answer, then collects what came back.
    std::vector<std::vector<std::uint8_t>> Exchange(const scan::Command& command) {
        client_.Send(command.GetData(), command.GetSize(), responder_->Port());
        // The predicate is never true, so the reactor runs the full 50 ms to let the responder
        // answer.
        reactor_.RunUntil([] { return false; }, 50ms);
        return client_.Receive();
    }

    scan::PollReactor reactor_;
    SimUnitTable table_;
    std::unique_ptr<UdpResponder> responder_;
    Client client_;
    std::vector<std::string> log_;
};

TEST_F(Responder, AnswersRequestsWithOneReportPerUnit) {
    Start();
    const auto answers = Exchange(scan::CmdRequest(kLoopback));
    ASSERT_EQ(answers.size(), 2u);
    // Two units give two reports, and the second must be unit 1's, a VR-6200MI.
    const scan::CmdReport report(answers[1].data(), answers[1].size());
    EXPECT_EQ(report.Mac(), MakeGeneratedUnit(1).mac);
    EXPECT_EQ(report.Type(), "VR-6200MI");
    EXPECT_EQ(responder_->GetCounters().check_mismatches, 0);
    EXPECT_TRUE(log_.empty());
}

TEST_F(Responder, CheckCodeMismatchIsLoggedAndOptionallyIgnored) {
    Start();
    // Made for another sender's address than the datagram's source.
    EXPECT_EQ(Exchange(scan::CmdRequest(Ipv4Address::FromOctets(192, 168, 0, 10))).size(), 2u);
    EXPECT_EQ(responder_->GetCounters().check_mismatches, 1);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("0x90"), std::string::npos) << log_[0];

    UdpResponderOptions strict;
    strict.ignore_bad_check = true;
    // The old responder is destroyed before the new one opens, while the table and its units stay.
    responder_.reset();
    Start(strict);
    // With ignore_bad_check set, mismatched requests and resets get no reply and unit 0 is not
    // reset. A request with a matching check code is still answered by both units.
    EXPECT_TRUE(Exchange(scan::CmdRequest(Ipv4Address::FromOctets(192, 168, 0, 10))).empty());
    EXPECT_TRUE(
        Exchange(scan::CmdReset(Ipv4Address::FromOctets(192, 168, 0, 10), MakeGeneratedUnit(0).mac))
            .empty());
    EXPECT_EQ(table_.Get(0)->resets, 0);
    EXPECT_EQ(Exchange(scan::CmdRequest(kLoopback)).size(), 2u);
}

TEST_F(Responder, WriteChangesOnlyTheAddressedUnit) {
    Start();
    scan::UnitSettings settings;
    settings.mac = MakeGeneratedUnit(1).mac;
    settings.ip_address = Ipv4Address::FromOctets(10, 0, 0, 5);
    settings.subnet_mask = Ipv4Address::FromOctets(255, 0, 0, 0);
    settings.gateway = Ipv4Address::FromOctets(10, 0, 0, 1);
    settings.name = "NEW";
    settings.web_port = 8080;
    const auto answers = Exchange(scan::CmdWrite(kLoopback, settings));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], scan::MakeAck(scan::Command::kWriteAckCode, 0, settings.mac));
    const SimUnit unit = *table_.Get(1);
    EXPECT_EQ(unit.ip_address, Ipv4Address::FromOctets(10, 0, 0, 5));
    EXPECT_EQ(unit.web_port, 8080);
    EXPECT_EQ(unit.name, "NEW");
    // Only the unit whose MAC matches is changed; unit 0 records no write.
    EXPECT_EQ(table_.Get(0)->writes_applied, 0);

    // No unit has this MAC, so the write gets no acknowledgement.
    settings.mac[0] = 0x99;  // nobody here
    EXPECT_TRUE(Exchange(scan::CmdWrite(kLoopback, settings)).empty());
}

TEST(ResponderOpen, RefusesAddressesOutsideLoopback) {
    scan::PollReactor reactor;
    SimUnitTable table;
    UdpResponderOptions options;
    // A default-constructed address is the any address. Open must refuse it, with an error that
    // mentions loopback.
    options.listen_address = Ipv4Address();  // any address
    UdpResponder responder(reactor, table, options);
    std::string error;
    EXPECT_FALSE(responder.Open(error));
    EXPECT_NE(error.find("loopback"), std::string::npos);
}

// The simulator program's two sides over one unit table: a network-setting
// write over UDP moves the unit's web server to its new address and port.
TEST_F(Responder, WebSideFollowsAWriteToItsNewAddress) {
    const char* argv[] = {"unitsim", "--units", "2", "--system-name", "Office", "--password", "pw"};
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimOptions(std::size(argv), argv, options, error)) << error;
    BuildUnitTable(options, table_);
    EXPECT_EQ(net::FormatIpv4(table_.Get(1)->ip_address), "192.168.1.12");
    auto web = WebSim::Start(JoinedWebOptions(options, table_),
                             BuildWebUnits(options, table_, error), error);
    ASSERT_TRUE(web) << error;
    Start();

    http::HttpOptions client;
    // The client reaches the simulated web servers through the web side's connect-to rule, by unit
    // address and port.
    client.connect_to.push_back(*http::ParseConnectToRule(web->ConnectToRule()));
    client.loopback_only = true;
    client.stall_timeout = 2000ms;
    auto get = [&client](const std::string& address, int port) {
        std::string reply, user = "Office", password = "pw";
        return http::Cgi(client).Get(reply, address, port, user, password, "/");
    };
    // Get returns 1 when the request succeeds and 0 when it does not.
    EXPECT_EQ(get("192.168.1.12", 80), 1);

    scan::UnitSettings settings;
    settings.mac = table_.Get(1)->mac;
    settings.ip_address = Ipv4Address::FromOctets(10, 0, 0, 5);
    settings.subnet_mask = Ipv4Address::FromOctets(255, 0, 0, 0);
    settings.gateway = Ipv4Address::FromOctets(10, 0, 0, 1);
    settings.name = "MOVED";
    settings.web_port = 8080;
    ASSERT_EQ(Exchange(scan::CmdWrite(kLoopback, settings)).size(), 1u);
    EXPECT_EQ(get("10.0.0.5", 8080), 1);
    EXPECT_EQ(get("192.168.1.12", 80), 0);
    EXPECT_EQ(web->Unit(1).requests.back().path, "/");
}

TEST(SimOptions, ParsesUnitsFaultsAndAddresses) {
    const char* argv[] = {"unitsim",
                          "--units",
                          "3",
                          "--unit=00-11-22-33-44-AA,192.168.0.50,255.255.255.0,0.0.0.0,EX9,80,"
                          "VR-6200EX",
                          "--udp-port",
                          "47001",
                          "--udp-listen=127.255.255.255",
                          "--never-ack=2,4",
                          "--answer-twice",
                          "--oversized-datagrams"};
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimOptions(std::size(argv), argv, options, error)) << error;
    EXPECT_EQ(options.udp.port, 47001);
    EXPECT_TRUE(options.udp.oversized_datagrams);
    SimUnitTable table;
    BuildUnitTable(options, table);
    const auto units = table.Snapshot();
    // Three generated units plus the one given with --unit make four, with the explicit unit last.
    // --never-ack=2,4 marks units[1] and units[3], and --answer-twice marks every unit.
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(units[3].name, "EX9");
    EXPECT_EQ(scan::FormatMacKey(units[3].mac), "00-11-22-33-44-AA");
    EXPECT_FALSE(units[0].never_ack);
    EXPECT_TRUE(units[1].never_ack);
    EXPECT_TRUE(units[3].never_ack);
    EXPECT_TRUE(units[0].answer_twice && units[3].answer_twice);
}

TEST(SimOptions, RefusesBadInput) {
    // Refused, in order: listening on the any address, a non-loopback address, a port above 65535,
    // --units with no value, --unit with too few fields, a non-numeric --never-ack, a value given
    // to --verbose, and an unknown flag.
    const std::vector<std::vector<const char*>> bad = {
        {"unitsim", "--udp-listen", "0.0.0.0"},
        {"unitsim", "--udp-listen", "192.168.0.1"},
        {"unitsim", "--udp-port", "70000"},
        {"unitsim", "--units"},
        {"unitsim", "--unit", "00-11-22-33-44-AA,1.2.3.4"},
        {"unitsim", "--never-ack=x"},
        {"unitsim", "--verbose=1"},
        {"unitsim", "--bogus"},
    };
    for (const auto& argv : bad) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(ParseSimOptions(static_cast<int>(argv.size()), argv.data(), options, error))
            << argv[1];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace vr6200::sim
