/*
 * Builds the grid that the group pages share: one fixed header row and five read-only leading
 * columns titled in the "StationMatrix" translation context, where only the Line No. width comes
 * from the caller and columns added later get 64 as their default width.
 */
#include "pages/station_matrix.h"

#include <QCoreApplication>

namespace vr6200::pages {

app::GridWidget* MakeStationMatrix(QWidget* parent, const QString& object_name, int line_width) {
    auto* grid = new app::GridWidget(parent);
    grid->setObjectName(object_name);
    grid->SetCols(kStationMatrixLeadingCols);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    const char* const headers[kStationMatrixLeadingCols] = {
        "Equipment No.", "Equipment name", "Line No.", "Station No.", "Station name"};
    const int widths[kStationMatrixLeadingCols] = {90, 100, line_width, 80, 100};
    for (int col = 0; col < kStationMatrixLeadingCols; ++col) {
        grid->SetText(0, col,
                      QCoreApplication::translate("vr6200::pages::StationMatrix", headers[col]));
        grid->SetColWidth(col, widths[col]);
        grid->SetColReadOnly(col, true);
    }
    grid->SetDefaultColWidth(64);
    return grid;
}

}  // namespace vr6200::pages
