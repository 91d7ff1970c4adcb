/*
 * Builds the multi-interface tab on the unit-config base for the multi-interface kind. It adds
 * five pages in tab order: the network, sampling frequency correction and function pages shared
 * with the exchange dialogs, then this unit's audio and contact pages.
 */
#include "pages/mi_config_page.h"

#include "pages/ex_function_page.h"
#include "pages/ex_network_page.h"
#include "pages/ex_sampling_page.h"
#include "pages/mi_audio_page.h"
#include "pages/mi_contact_page.h"

namespace vr6200::pages {

DlgMiConfig::DlgMiConfig(QWidget* parent) : DlgUnitConfig(UnitKind::kMultiInterface, parent) {
    setObjectName(QStringLiteral("mi_config"));
    AddPage(new DlgExNetwork(UnitKind::kMultiInterface), tr("Network Settings"));
    AddPage(new DlgExSampling(UnitKind::kMultiInterface), tr("Sampling Frequency Correction"));
    AddPage(new DlgExFunction(UnitKind::kMultiInterface), tr("Function Settings"));
    AddPage(new DlgMiAudio, tr("Audio I/O"));
    AddPage(new DlgMiContact, tr("Contact I/O"));
}

}  // namespace vr6200::pages
