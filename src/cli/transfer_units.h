#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "http/transfer_run.h"
#include "model/system.h"

namespace vr6200::cli {

// The units of a system as the HTTP layer's runs see them.
//
// The configuration text of each unit is written here, on the calling
// thread, before a run starts: writing a file normalises the model, which a
// worker thread must not do while the others run.
//
// Only a stand-in until the core offers whole-system runs over the model;
// it maps fields and holds no logic of its own.
class ExchangeTransferUnit : public http::TransferUnit {
  public:
    ExchangeTransferUnit(Exchange& exchange, const std::tm& written_at);

    int Number() const override { return exchange_.GetExId(); }
    std::string Name() const override { return exchange_.GetExName(); }
    http::UnitAddress ConnectAddress() const override;
    std::string SystemName() const override { return exchange_.GetSystemName(); }
    std::string StoredPassword() const override { return exchange_.GetPassword(); }
    void SetCredentials(const std::string& system_name,
                        const std::string& stored_password) override;
    std::string ConfigurationText() const override { return configuration_; }
    std::string HeaderSection() const override { return header_; }

  private:
    Exchange& exchange_;
    std::string configuration_;
    std::string header_;
};

// Every unit of the system, slot 1 to the unit count.
std::vector<std::unique_ptr<ExchangeTransferUnit>> MakeTransferUnits(System& system);
std::vector<http::TransferUnit*> Pointers(
    const std::vector<std::unique_ptr<ExchangeTransferUnit>>& units);

// The duplicate check of the upload and download commands.
bool HasDuplicateConnectAddress(System& system);

// The model's password codec for the HTTP layer.
http::PasswordCodec ModelPasswordCodec();

}  // namespace vr6200::cli
