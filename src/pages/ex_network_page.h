// "Network Settings": the unit's LAN addresses and ports, its NAPT (WAN)
// settings, and the broadcast spec with the available bit rate.
#pragma once

#include <QStringList>
#include <array>

#include "pages/unit_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vr6200::pages {

// One broadcast spec button: its sampling frequency and packet length, and
// the bit rate step of its 23 choices.
struct BroadcastSpec {
    int fs;
    int len;
    double step;
};
const std::array<BroadcastSpec, 3>& BroadcastSpecs();
// The 23 bit rate choices of a broadcast spec ("130" ... "2990"; "49.5" ... "1138.5").
QStringList BitRateChoices(const BroadcastSpec& spec);

class DlgExNetwork : public UnitPage {
    Q_OBJECT
  public:
    explicit DlgExNetwork(UnitKind kind, QWidget* parent = nullptr);

    enum Field {
        kIpAddress,
        kSubnetMask,
        kGateway,
        kWebPort,
        kTcpPort,
        kUdpPort,
        kNetworkId,
        kWanIpAddress,
        kWanWebPort,
        kWanTcpPort,
        kWanUdpPort,
        kFields
    };
    enum ToField { kTcpTo, kUdpTo, kPagingTo, kWanTcpTo, kWanUdpTo, kToFields };

    QLineEdit* Edit(Field field) const { return edits_[field]; }
    QLineEdit* To(ToField field) const { return tos_[field]; }
    QLineEdit* PagingPort() const { return paging_port_; }
    QCheckBox* NaptBox() const { return napt_; }
    QRadioButton* SpecButton(int i) const { return spec_buttons_[i]; }
    QComboBox* BitRateList() const { return bit_rate_; }

    // What the buttons do: the broadcast spec on the unit(s), the list refilled.
    void ChooseSpec(int i);

  protected:
    void Fill(Exchange* unit, bool force) override;

  private:
    // A LAN port field: range, setter, getter and (NAPT off) its WAN copy.
    void BindPort(Field field, Field wan, int max, const QString& refusal,
                  int (Exchange::*set)(int), int (Exchange::*get)() const,
                  int (Exchange::*wan_set)(int), Hint hint, Hint wan_hint);
    void BindWanPort(Field field, int max, int (Exchange::*set)(int), int (Exchange::*get)() const,
                     Hint hint);
    void ShowTos(const Exchange& unit);
    void FillBitRates(const Exchange& unit);

    std::array<QLineEdit*, kFields> edits_{};
    std::array<QLineEdit*, kToFields> tos_{};
    QLineEdit* paging_port_;
    QCheckBox* napt_;
    std::array<QRadioButton*, 3> spec_buttons_{};
    QComboBox* bit_rate_;
    int listed_spec_ = -1;  // whose choices the list holds
};

}  // namespace vr6200::pages
