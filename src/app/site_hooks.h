// The site safety around the desktop program's upload, as the user answers
// it: the check's findings before it, and whether to upload past units whose
// files the snapshot could not keep.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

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

}  // namespace vr6200::app
