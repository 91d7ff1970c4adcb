// "Multicast Registration": the system's multicast address, and a check box
// per ordered pair of units (rows marked "Tx", columns "Rx"): the row unit's
// receive-multicast flag for the column unit's slot. Here the direction
// counts; the diagonal has no meaning.
#pragma once

#include "pages/comm_matrix.h"
#include "pages/config_page.h"

class QLineEdit;

namespace vr6200::pages {

class FieldBinding;

class DlgMulticast : public ConfigPage {
    Q_OBJECT
  public:
    explicit DlgMulticast(QWidget* parent = nullptr);
    ~DlgMulticast() override;

    app::GridWidget* Grid() const { return grid_; }
    const CommMatrix& Matrix() const { return *matrix_; }
    QLineEdit* AddressField() const { return address_; }

  protected:
    void Rebuild() override;
    void DropPointers() override;
    void OnSystemUpdate(Hint hint) override;

  private:
    System* Shown() const;

    app::GridWidget* grid_;
    CommMatrix* matrix_;
    QLineEdit* address_;
    FieldBinding* address_binding_;
};

}  // namespace vr6200::pages
