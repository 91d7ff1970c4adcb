/*
 * Shows the connectable flags of the current system as a CommMatrix over a single grid; Rebuild
 * builds it from the system, or from null while the page is detached, and DropPointers passes on
 * to the matrix's Drop.
 */
#include "pages/network_entry_page.h"

#include <QVBoxLayout>

#include "dialogs/grid_widget.h"

namespace vr6200::pages {

DlgNetworkEntry::DlgNetworkEntry(QWidget* parent) : ConfigPage(parent) {
    grid_ = new app::GridWidget(this);
    grid_->setObjectName(QStringLiteral("network_matrix"));
    grid_->SetDefaultColWidth(64);
    matrix_ = new CommMatrix(*grid_, CommKind::kConnectable, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    Rebuild();
}

DlgNetworkEntry::~DlgNetworkEntry() = default;

void DlgNetworkEntry::Rebuild() {
    matrix_->Build(Detached() ? nullptr : CurrentSystem());
}

void DlgNetworkEntry::DropPointers() {
    matrix_->Drop();
}

}  // namespace vr6200::pages
