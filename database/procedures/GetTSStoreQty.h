#pragma once

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

namespace tolvex {

class Connection;

// Period totals of a goods' balance rows, whole days from BeginDate to
// EndDate: what sales orders need, what else needs it (materials of
// manufacturing orders), what is planned to come in (plans, manufacturing
// and purchase orders) and the production suggested.
struct TSStoreQty
{
    Decimal OrderNeedQty;
    Decimal OtherNeedQty;
    Decimal PlanReciveQty;
    Decimal SCQty;
};

// IsZhengHe 1 reads the confirmed rows (SCMrpPlanBala); 0 the rows of the
// connection's own requirement run not yet confirmed. Opening rows count in
// none of the totals.
TSStoreQty P_GetTSStoreQty(Connection &conn, const QString &GoodsNo, const QDate &BeginDate, const QDate &EndDate,
                           int IsZhengHe);

} // namespace tolvex
