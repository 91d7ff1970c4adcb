// "Network Communication Registration": which pairs of units may talk to each
// other, one check box per pair below the diagonal, both directions at once.
#pragma once

#include "pages/comm_matrix.h"
#include "pages/config_page.h"

namespace vr6200::pages {

class DlgNetworkEntry : public ConfigPage {
    Q_OBJECT
  public:
    explicit DlgNetworkEntry(QWidget* parent = nullptr);
    ~DlgNetworkEntry() override;

    app::GridWidget* Grid() const { return grid_; }
    const CommMatrix& Matrix() const { return *matrix_; }

  protected:
    void Rebuild() override;
    void DropPointers() override;

  private:
    app::GridWidget* grid_;
    CommMatrix* matrix_;
};

}  // namespace vr6200::pages
