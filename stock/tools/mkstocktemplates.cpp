// Writes the default print templates of the stock bills as seed rows of
// XTReport (database/seed/XTReport.stock.tsv): one read-only template per bill;
// with "production" after the file, those of the production bills
// (database/seed/XTReport.production.tsv).
#include "bills/engine/BillReports.h"
#include "stock/bills/StockBills.h"
#include "stock/production/ProductionBills.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: tolvex_mkstocktemplates OUTPUT.tsv [production]\n";
        return 2;
    }
    QString error;
    const bool production = argc > 2 && qstrcmp(argv[2], "production") == 0;
    if (!tolvex::bills::writeBillTemplateSeed(QString::fromLocal8Bit(argv[1]),
                                              production ? QStringLiteral("production") : QStringLiteral("stock"),
                                              production ? tolvex::stock::productionBillDescriptors()
                                                         : tolvex::stock::stockBillDescriptors(),
                                              &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
