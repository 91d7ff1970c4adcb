// The grid the group pages share: one row per station against group columns.
#pragma once

#include <QString>

#include "dialogs/grid_widget.h"

namespace vr6200::pages {

// Columns that name a station on each row, read-only, before the group columns.
inline constexpr int kStationMatrixLeadingCols = 5;

// A grid with one header row holding the five leading columns' titles
// ("Equipment No.", "Equipment name", "Line No.", "Station No.", "Station
// name"); `line_width` is the "Line No." column's width, which differs with
// what the page puts on its rows.
app::GridWidget* MakeStationMatrix(QWidget* parent, const QString& object_name, int line_width);

}  // namespace vr6200::pages
