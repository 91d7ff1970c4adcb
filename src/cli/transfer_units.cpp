/*
 * Adapts each exchange of a system into an HTTP transfer unit. The constructor writes the
 * configuration text and cuts out its header section once, and the accessors then hand out those
 * strings or forward to the exchange. MakeTransferUnits builds one unit per occupied slot, all
 * stamped with the same local time. Pointers gives the HTTP layer a raw view that stays valid only
 * while the owning vector lives.
 */
#include "cli/transfer_units.h"

#include "files/exchange_file.h"
#include "files/system_file.h"
#include "http/connect_address.h"
#include "model/password.h"

namespace vr6200::cli {

namespace {

// The "[header]" section of a configuration file as written: its section
// line and key lines, without the empty line that follows.
std::string HeaderSectionOf(const std::string& text) {
    // The search needs CRLF line ends; without a "[header]\r\n" line the section is empty.
    const std::size_t start = text.find("[header]\r\n");
    if (start == std::string::npos) {
        return std::string();
    }
    const std::size_t blank = text.find("\r\n\r\n", start);
    // For "[header]\r\nA=1\r\n\r\n[x]", blank is 13, so substr(0, 15) keeps "[header]\r\nA=1\r\n"
    // with its last CRLF but not the empty line; with no blank line the rest of the text is taken.
    return blank == std::string::npos ? text.substr(start) : text.substr(start, blank + 2 - start);
}

}  // namespace

ExchangeTransferUnit::ExchangeTransferUnit(Exchange& exchange, const std::tm& written_at)
    : exchange_(exchange),
      configuration_(files::WriteExchangeFile(exchange, written_at)),
      header_(HeaderSectionOf(configuration_)) {}

http::UnitAddress ExchangeTransferUnit::ConnectAddress() const {
    return http::SelectConnectAddress(exchange_.GetIpAddress(), exchange_.GetWebPort(),
                                      exchange_.GetWanIpAddress(), exchange_.GetWanWebPort(),
                                      exchange_.GetNetworkId());
}

void ExchangeTransferUnit::SetCredentials(const std::string& system_name,
                                          const std::string& stored_password) {
    exchange_.SetSystemName(system_name);
    exchange_.SetPassword(stored_password);
}

std::vector<std::unique_ptr<ExchangeTransferUnit>> MakeTransferUnits(System& system) {
    const std::tm now = files::CurrentLocalTime();
    std::vector<std::unique_ptr<ExchangeTransferUnit>> units;
    for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
        // Slots with no exchange are skipped, so the vector can hold fewer units than the unit
        // count.
        if (Exchange* exchange = system.GetExchange(slot)) {
            units.push_back(std::make_unique<ExchangeTransferUnit>(*exchange, now));
        }
    }
    return units;
}

std::vector<http::TransferUnit*> Pointers(
    const std::vector<std::unique_ptr<ExchangeTransferUnit>>& units) {
    std::vector<http::TransferUnit*> pointers;
    for (const auto& unit : units) {
        pointers.push_back(unit.get());
    }
    return pointers;
}

bool HasDuplicateConnectAddress(System& system) {
    std::vector<http::ConnectKeys> keys;
    for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
        if (const Exchange* exchange = system.GetExchange(slot)) {
            keys.push_back({exchange->GetIpAddress(), exchange->GetWebPort(),
                            exchange->GetWanIpAddress(), exchange->GetWanWebPort(),
                            exchange->GetNetworkId()});
        }
    }
    // The keys are gathered in slot order like the units, and empty slots are skipped.
    return http::HasDuplicateConnectAddress(keys);
}

http::PasswordCodec ModelPasswordCodec() {
    http::PasswordCodec codec;
    codec.decode = [](const std::string& name, const std::string& stored) {
        return DecodePassword(name, stored);
    };
    codec.encode = [](const std::string& name, const std::string& plain) {
        return EncodePassword(name, plain);
    };
    return codec;
}

}  // namespace vr6200::cli
