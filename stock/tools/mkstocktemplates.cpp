// Writes the default print templates of the stock bills as seed rows of
// XTReport (database/seed/XTReport.stock.tsv): one read-only template per bill.
#include "bills/engine/BillReports.h"
#include "stock/bills/StockBills.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: tolvex_mkstocktemplates OUTPUT.tsv\n";
        return 2;
    }
    QString error;
    if (!tolvex::bills::writeBillTemplateSeed(QString::fromLocal8Bit(argv[1]), QStringLiteral("stock"),
                                              tolvex::stock::stockBillDescriptors(), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
