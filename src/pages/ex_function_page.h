// "Function Settings": call forwarding, time-outs, paging and calling modes,
// and the BGM sources of the unit.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "pages/unit_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace vr6200::pages {

class DlgExFunction : public UnitPage {
    Q_OBJECT
  public:
    explicit DlgExFunction(UnitKind kind, QWidget* parent = nullptr);

    enum Box { kAbsXfer, kTimeXfer, kBusyXfer, kNoAnsXfer, kAlert, kCnv, kPag, kBoxes };
    enum Field {
        kStartTime,
        kEndTime,
        kNoAnsTime,
        kOneshot,
        kAlertTime,
        kCnvTime,
        kPagTime,
        kFields
    };
    // Paging response: 0 "Zone Selection", 1 "Automatic Response"; priority:
    // 0 "Paging priority", 1 "Conversation priority"; indication: 0 "Call
    // activated", 1 "Response activated".
    enum Choice { kPagAnswer, kPriority, kIndication, kChoices };

    QCheckBox* CheckBox(Box box) const { return boxes_[box]; }
    QLineEdit* Edit(Field field) const { return edits_[field]; }
    QRadioButton* Option(Choice choice, int i) const { return options_[choice][i]; }
    QComboBox* BgmUnit(int channel) const { return bgm_units_[channel - 1]; }
    QComboBox* BgmInput(int channel) const { return bgm_inputs_[channel - 1]; }
    QGroupBox* BgmBox() const { return bgm_box_; }

    void ClickBox(Box box, bool on);
    void ChooseOption(Choice choice, int i);
    // The BGM lists as the user picks them (the unit list by slot, 0 none;
    // the input list by input number, 0 none).
    void ChooseBgmUnit(int channel, int slot);
    void ChooseBgmInput(int channel, int input);

  protected:
    void Fill(Exchange* unit, bool force) override;

  private:
    void FillBgmInputs(int channel, int slot, int input);

    std::array<QCheckBox*, kBoxes> boxes_{};
    std::array<QLineEdit*, kFields> edits_{};
    std::array<std::array<QRadioButton*, 2>, kChoices> options_{};
    std::array<QComboBox*, 8> bgm_units_{};
    std::array<QComboBox*, 8> bgm_inputs_{};
    QGroupBox* bgm_box_;
    std::vector<int> listed_mis_;
    std::vector<int> listed_bgm_inputs_;
    std::array<std::pair<int, int>, 8> listed_sources_{};
};

}  // namespace vr6200::pages
