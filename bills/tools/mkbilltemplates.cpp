// Writes the default print templates of the bills as seed rows of XTReport
// (database/seed/XTReport.purchase.tsv): one read-only template per bill.
#include "bills/engine/BillReports.h"
#include "bills/purchase/PurchaseBills.h"
#include "platform/report/ReportXml.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: tolvex_mkbilltemplates OUTPUT.tsv\n";
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << out.errorString() << '\n';
        return 1;
    }
    QTextStream s(&out);
    s << "# The read-only default print templates of the purchase bills; written by\n"
         "# tolvex_mkbilltemplates from the bills' layouts.\n";
    s << "ModuleNo\tReportName\tIsDefault\tReport\n";
    using namespace tolvex::bills;
    for (const BillDescriptor *d : {&buyOrderDescriptor(), &ckjhOrderDescriptor(), &buyReturnOrderDescriptor()}) {
        const QByteArray xml = tolvex::writeReportXml(billReportTemplate(*d));
        s << d->moduleNo << '\t' << billReportName(*d) << "\t1\t" << QString::fromLatin1(xml.toBase64()) << '\n';
    }
    return 0;
}
