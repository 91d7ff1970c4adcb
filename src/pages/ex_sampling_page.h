// "Sampling Frequency Correction": how the unit takes part in the exchange of
// correction data between networks (sync mode, destinations, source,
// multicast).
#pragma once

#include <QString>
#include <array>
#include <utility>

#include "pages/unit_page.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vr6200::pages {

class DlgExSampling : public UnitPage {
    Q_OBJECT
  public:
    static constexpr int kRows = 16;
    explicit DlgExSampling(UnitKind kind, QWidget* parent = nullptr);

    // 0 "Auto", 1 "Transmission", 2 "Reception".
    QRadioButton* ModeButton(int i) const { return modes_[i]; }
    QLineEdit* DestAddress(int row) const { return dest_addresses_[row]; }
    QLineEdit* DestPort(int row) const { return dest_ports_[row]; }
    QLineEdit* Source() const { return source_; }
    QCheckBox* MultiBox() const { return multi_box_; }
    QLineEdit* Multi() const { return multi_; }

    void ChooseMode(int i);

  protected:
    void Fill(Exchange* unit, bool force) override;

  private:
    // Applies the edit of a destination row; false when refused (the row is
    // then shown as it was).
    bool EditRow(int row);
    void Enable(Exchange* unit);

    std::array<QRadioButton*, 3> modes_{};
    std::array<QLineEdit*, kRows> dest_addresses_{};
    std::array<QLineEdit*, kRows> dest_ports_{};
    // What each row stands for in the unit's destination set ("" when the
    // row is unused): the row's previous state.
    std::array<std::pair<QString, QString>, kRows> rows_{};
    QLineEdit* source_;
    QCheckBox* multi_box_;
    QLineEdit* multi_;
    bool editing_row_ = false;
};

}  // namespace vr6200::pages
