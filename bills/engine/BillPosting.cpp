#include "bills/engine/BillPosting.h"

namespace tolvex::bills {

PostingContext postingContextOf(const BillContext &ctx)
{
    PostingContext p(ctx.conn);
    p.moduleNo = ctx.desc.moduleNo;
    p.userName = ctx.env.userName;
    p.minusStorage = ctx.env.minusStorage;
    p.underCostSale = ctx.env.underCostSale;
    return p;
}

} // namespace tolvex::bills
