// Writes the default print templates of a bill family as seed rows of
// XTReport: one read-only template per bill.
//   tolvex_mkbilltemplates database/seed/XTReport.purchase.tsv
//   tolvex_mkbilltemplates database/seed/XTReport.sales.tsv sales
//   tolvex_mkbilltemplates database/seed/XTReport.money.tsv money
//   tolvex_mkbilltemplates database/seed/XTReport.tillsales.tsv till
#include "bills/engine/BillReports.h"
#include "bills/money/MoneyBills.h"
#include "bills/purchase/PurchaseBills.h"
#include "bills/retail/TillBills.h"
#include "bills/sales/SalesBills.h"

#include <QCoreApplication>
#include <QTextStream>

// Maps the optional second argument to a list of bill descriptors and passes it, with the output
// path, to writeBillTemplateSeed(). The descriptors come straight from their accessors, so the
// bill registry need not be filled first. The exit code is 2 for a missing path or an unknown
// family, 1 when writing fails and 0 otherwise.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: tolvex_mkbilltemplates OUTPUT.tsv [purchase|sales|money|till]\n";
        return 2;
    }
    using namespace tolvex::bills;
    // The family name is compared exactly, so "Sales" is refused as unknown.
    const QString family = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("purchase");
    QList<const BillDescriptor *> bills;
    if (family == QLatin1String("purchase"))
        bills = {&buyOrderDescriptor(), &ckjhOrderDescriptor(), &buyReturnOrderDescriptor()};
    else if (family == QLatin1String("sales"))
        bills = {&saleOrderDescriptor(), &ckxsOrderDescriptor(), &saleReturnOrderDescriptor()};
    else if (family == QLatin1String("money"))
        bills = {&jhPayDescriptor(), &xsPayDescriptor(), &jhExpenseDescriptor(), &xsExpenseDescriptor(),
                 &cwExpenseDescriptor(), &cwIncomeDescriptor(), &cwBankDescriptor()};
    else if (family == QLatin1String("till"))
        bills = {&qtSaleOrderDescriptor()};
    else {
        // Refused before the writer is called, so a mistyped family leaves an existing output file
        // as it was.
        QTextStream(stderr) << "unknown family " << family << '\n';
        return 2;
    }
    QString error;
    if (!writeBillTemplateSeed(QString::fromLocal8Bit(argv[1]), family, bills, &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
