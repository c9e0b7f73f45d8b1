/*
 * Tries to save a purchase return and a purchase order without a store, and checks that each save
 * is refused with a message tied to the store column.
 */
#include "tests/bills/BillsFixture.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class LastPurchaseReturn : public BillsDb
{
};

} // namespace

// A purchase return settled at once needs its store, in the return's own
// words (the order's text differs by one character).
TEST_F(LastPurchaseReturn, SettledReturnWithoutStoreNamesTheStore)
{
    struct Case
    {
        const BillDescriptor *desc;
        const char *message;
    };
    const Case cases[] = {{&buyReturnOrderDescriptor(), "清货或或货款结清时请选择仓库！"},
                          {&buyOrderDescriptor(), "清货或货款结清时请选择仓库！"}};
    // Two bill kinds times two settle types make four saves; the trace names the settle type, and
    // the expected text tells the kinds apart.
    for (const Case &c : cases) {
        for (const int settle : {1, 3}) {
            SCOPED_TRACE(settle);
            BillOutcome o;
            const QString no = newBill(*c.desc, {{"SettleTypeFlag", settle}, {"StoreNo", QVariant()}, {"RePayType", "001"}},
                                       {{"G1", "1", "1"}}, &o);
            EXPECT_TRUE(no.isEmpty());
            ASSERT_TRUE(o.validation);
            EXPECT_EQ(o.validation->message, QString::fromUtf8(c.message));
            EXPECT_EQ(o.validation->column, QStringLiteral("StoreName"));
        }
    }
    // Counted after all four tries, so a row left in either table fails here.
    EXPECT_EQ(count("JHReOrder") + count("JHOrder"), 0);
}
