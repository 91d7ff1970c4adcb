// The site safety around the desktop program's upload, as the user answers
// it: the check's findings before it, and whether to upload past units whose
// files the snapshot could not keep.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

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

// True when the upload may go on over what the units hold: the user answered
// Yes to the differences (site::ChangeLine lines) between what the units
// hold and what the upload sends.
bool ConfirmUnitsChanged(QWidget* frame, const std::vector<std::string>& lines);

// A line of the site layer for the user: the model's texts are Latin-1, the
// arrow of a change line UTF-8.
QString SiteLine(const std::string& line);

}  // namespace vr6200::app
