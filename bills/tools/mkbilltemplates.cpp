// Writes the default print templates of the purchase bills as seed rows of
// XTReport (database/seed/XTReport.purchase.tsv): one read-only template per bill.
#include "bills/engine/BillReports.h"
#include "bills/purchase/PurchaseBills.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: tolvex_mkbilltemplates OUTPUT.tsv\n";
        return 2;
    }
    using namespace tolvex::bills;
    QString error;
    if (!writeBillTemplateSeed(QString::fromLocal8Bit(argv[1]), QStringLiteral("purchase"),
                               {&buyOrderDescriptor(), &ckjhOrderDescriptor(), &buyReturnOrderDescriptor()}, &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
