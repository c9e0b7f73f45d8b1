/*
 * Builds a bill's default print template from its descriptor and writes such templates to a
 * tab-separated seed file. A general layout is filled first, extended for some master tables, and
 * then replaced by the descriptor's own print fields where it has them. The seed writer runs the
 * same builder for each bill, so captions come out in whatever translation is installed at that
 * moment.
 */
#include "bills/engine/BillReports.h"

#include "bills/engine/BillDescriptor.h"
#include "foundation/reports/DefaultTemplates.h"
#include "platform/report/ReportXml.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace tolvex::bills {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::bills::BillReports", text); }

// Captions are looked up in a translation context of their own, apart from the one tr() uses. The
// source text goes in as UTF-8, which translate() expects.
QString captionOf(const BillDescriptor &d)
{
    return QCoreApplication::translate("tolvex::bills::Captions", d.caption.toUtf8().constData());
}

BillReportField f(const char *field, const char *caption)
{
    return BillReportField{QString::fromLatin1(field), tr(caption)};
}

ReportColumn col(const char *field, const char *caption, int width, bool sum = false, const char *format = "")
{
    return billReportColumn(QString::fromLatin1(field), tr(caption), width, sum, QString::fromLatin1(format));
}

} // namespace

QString billReportName(const BillDescriptor &desc)
{
    return captionOf(desc) + tr("(默认)");
}

ReportTemplate billReportTemplate(const BillDescriptor &desc)
{
    BillReportLayout l;
    l.title = captionOf(desc);
    l.fieldsPerRow = 3;
    const QString table = desc.masterTable.toLower();
    l.headerFields = {f("OrderNo", "单据编号"), f("OrderDate", "单据日期"), f("SupplierName", "供应商"),
                      f("StoreName", "仓库"), f("DepartmentName", "部门"), f("EmployeeName", "业务员")};
    // The name was lowered above, so "JHOrder" matches "jhorder" and gets 6 + 3 = 9 header fields,
    // three full rows at three per row. A table not named here keeps the six general fields.
    if (table == QLatin1String("jhorder"))
        l.headerFields << f("DeliveryDate", "收货日期") << f("RePayName", "结算帐户") << f("PreAmount", "预付金额");
    else if (table == QLatin1String("ckjhcheck"))
        l.headerFields << f("BillOrderNo", "订单号") << f("RePayName", "结算帐户");
    else if (table == QLatin1String("jhreorder"))
        l.headerFields << f("ReturnOrderNo", "订单号") << f("RePayName", "结算帐户") << f("PreAmount", "预付金额");
    l.lineColumns = {col("GoodsCode", "商品编号", 90),
                     col("GoodsName", "商品名称", 150),
                     col("Model", "规格", 70),
                     col("Unit", "单位", 40),
                     col("Quantity", "数量", 60, true, "0.####"),
                     col("Price", "单价", 60, false, "0.00##"),
                     col("BuyAmount", "金额", 75, true, "#,##0.00"),
                     col("TaxAmount", "税额", 65, true, "#,##0.00"),
                     col("Amount", "价税合计", 80, true, "#,##0.00")};
    // A descriptor's own header replaces the whole list, including the fields just added for the
    // master table. Header and lines are replaced independently, so a bill may define one and keep
    // the general form of the other.
    if (!desc.printHeader.isEmpty()) {
        l.headerFields.clear();
        for (const PrintField &p : desc.printHeader)
            l.headerFields << BillReportField{p.field, tr(p.caption.toUtf8().constData())};
    }
    if (!desc.printLines.isEmpty()) {
        l.lineColumns.clear();
        for (const PrintField &p : desc.printLines) {
            l.lineColumns << billReportColumn(p.field, tr(p.caption.toUtf8().constData()), p.width, p.sum, p.format);
        }
    }
    l.amountField = desc.printAmountField;
    l.footerFields = {f("Memo", "备注"), f("Operator", "制单人")};
    if (!desc.viewOnly) // a viewed bill has no audit
        l.footerFields << f("CheckMan", "审核人");
    return makeBillReportTemplate(l);
}

// The file is emptied on opening, so a write that fails later leaves it incomplete rather than
// restoring the old content. The caller may pass a null error pointer.
bool writeBillTemplateSeed(const QString &path, const QString &family, const QList<const BillDescriptor *> &bills,
                           QString *error)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    QTextStream s(&out);
    s << "# The read-only default print templates of the " << family << " bills; written by\n"
         "# a template tool from the bills' layouts.\n";
    s << "ModuleNo\tReportName\tIsDefault\tReport\n";
    for (const BillDescriptor *d : bills) {
        const QByteArray xml = writeReportXml(billReportTemplate(*d));
        // Base64 keeps the tabs and line breaks of the XML out of the row, so each template stays
        // one field on one line. The 1 fills the IsDefault column.
        s << d->moduleNo << '\t' << billReportName(*d) << "\t1\t" << QString::fromLatin1(xml.toBase64()) << '\n';
    }
    // The stream buffers its text, so it must be flushed before the file's error state is read;
    // otherwise a full disk could go unnoticed until the file closes, after true was returned.
    s.flush();
    if (out.error() != QFileDevice::NoError) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace tolvex::bills
