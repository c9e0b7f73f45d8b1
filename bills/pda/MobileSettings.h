#pragma once

namespace tolvex {

class Connection;

// The mobile client's defaults (MB_SysSet, one row): rows of the goods
// look-up and of the reports, and how its charts start.
struct MobileSettingsRow
{
    int addGoodsCount = 0;
    int rptLines = 0;
    bool chart3D = false;         // "图表默认2D" ticked is stored as "1"
    int chartQuantityTotal = 0;   // 0 by amount, 1 by quantity
    int chartBar = 0;             // 0 lines, 1 bars
    int chartMonth = 0;           // 0 by day, 1 by month
};

MobileSettingsRow readMobileSettings(Connection &conn);
// Writes the one row in one transaction: the row is changed when it exists
// and inserted when the table has none. Throws DbError.
void saveMobileSettings(Connection &conn, const MobileSettingsRow &row);

} // namespace tolvex
