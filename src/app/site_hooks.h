// The site safety around the desktop program's upload: the check's findings
// before it, the snapshot of what the units hold, and the check afterwards
// that they hold what was sent.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "http/exchange_transfer.h"
#include "site/snapshot.h"

class QWidget;

namespace vr6200 {
class System;
}

namespace vr6200::app {

// True when the upload may go on: the check found nothing, or the user chose
// "Upload anyway".
bool ConfirmUploadCheck(QWidget* frame, System& system);

// True when the upload may go on after the snapshot: every unit's file was
// saved, or the user answered Yes to the list of those that were not.
bool ConfirmSnapshot(QWidget* frame, const site::SnapshotResult& snapshot);

// The units that do not hold what was sent, under their header; empty when
// all do. Units in the run's failure list (`failures`) are not read back.
QString VerifyText(System& system, const http::TransferEnvironment& environment,
                   const std::string& failures);

}  // namespace vr6200::app
