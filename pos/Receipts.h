#pragma once

#include "platform/core/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace tolvex {
class Connection;
class ListReportDataSource;
class PreparedReport;
struct ReportTemplate;
} // namespace tolvex

namespace tolvex::pos {

struct DeviceSettings;

// The sale's header as the receipt prints it (QTSaleOrder).
struct ReceiptHeader
{
    QString orderNo;
    QDateTime orderDate;
    Decimal realAmount;
    Decimal backAmount;
    Decimal cashAmount;
    Decimal cardAmount;
    QString cardCode;
};

// One sale line (QTSaleOrderDetail); a discount of 100 is none.
struct ReceiptLine
{
    QString goodsCode;
    QString barCode;
    QString goodsName;
    Decimal quantity;
    Decimal price;
    Decimal discount = Decimal(100);
    Decimal amount;
};

// Who and where: the till's shop and cashier, the sale's assistant and card.
struct ReceiptPeople
{
    QString shopCode;
    QString shopName;
    QString storeName;
    QString cashierCode;
    QString cashierName;
    QString employeeCode;
    QString employeeName;
    QString cardHolder;
    Decimal cardBalance; // the stored-value balance after the sale
};

struct ReceiptSale
{
    ReceiptHeader header;
    QList<ReceiptLine> lines;
    ReceiptPeople people;
};

// Shop, store and cashier of the running till (assistant and card empty).
ReceiptPeople receiptPeopleFromTill();

// Reads a stored sale with its lines in their order (QTSaleOrder and
// QTSaleOrderDetail, either store); the people are the till's, the sale's
// assistant named from JBEmployee and the card holder from QTCards. Raises
// when the number is unknown.
ReceiptSale readStoredSale(Connection &c, const QString &orderNo);

// The receipt's texts and switches, section [Options] of the settings file.
struct ReceiptOptions
{
    QString header;
    QString headerExplain;
    QString footer;
    QString footerExplain;
    QString printContent;
    bool printDiscount = false;
    bool printCardNo = false;
    bool printOrderNo = false;
    bool printDisAmount = false;
    bool printPOSEmployee = false;
};
ReceiptOptions readReceiptOptions(const QString &iniFile);

// ---- text receipts -----------------------------------------------------------
// Cells a text takes on the receipt printer: East Asian wide and full-width
// characters two, others one.
int displayWidth(QStringView text);
// The text cut to at most `cells` cells (a wide character that would cross
// the limit is left out) and padded with spaces on the right to `cells`.
QString fitToWidth(const QString &text, int cells);
// Padded with spaces to `cells` cells, on the left or the right; never cut.
QString padLeftToWidth(const QString &text, int cells);
QString padRightToWidth(const QString &text, int cells);

// The line width of a paper type: "0" 40 cells, any other value 30.
int receiptLineWidth(const QString &paperType);
// The lines of a text receipt of `width` cells (without line ends).
QStringList composeTextReceipt(int width, const ReceiptOptions &options, const ReceiptSale &sale);
// The bytes written: each line ended by CR LF, encoded in GB18030.
QByteArray textReceiptBytes(const QStringList &lines);
// Writes the text receipt to a port name of the settings (its device) or to
// a spooler printer ("USB|name", one raw job). Raises the device's error.
void WriteTextReceipt(const DeviceSettings &devices, const QString &port, int width, const ReceiptOptions &options,
                      const ReceiptSale &sale);
// Reads PrintPort and PaperType; an empty port shows "未设置票据打印机连接端口！".
void PrintTextReceipt(const DeviceSettings &devices, const ReceiptOptions &options, const ReceiptSale &sale);

// ---- template receipts ---------------------------------------------------------
// The till's template files (in SysFile of the till's home folder).
enum class ReceiptTemplateKind { Sale, Reprint, Layby, SaleList };
QString receiptTemplateFileName(ReceiptTemplateKind kind, bool english);
QString receiptTemplatePath(ReceiptTemplateKind kind);
// Writes the shipped default of each template missing from `sysFileDir`.
void ensureReceiptTemplates(const QString &sysFileDir);
// The shipped default of a template.
ReportTemplate defaultReceiptTemplate(ReceiptTemplateKind kind, bool english);

// The twelve variables every till template gets, as values (never as
// expression text), under the names of the edition.
QList<QPair<QString, QVariant>> receiptVariables(const ReceiptOptions &options, const ReceiptPeople &people,
                                                 bool english);
// The field names of the lines' data source "Detail".
QStringList receiptLineFields();
// Puts the sale's lines into a data source with those fields.
void fillReceiptLines(ListReportDataSource &source, const ReceiptSale &sale);
// Loads a template file and lays it out over the sale. Raises the load or
// layout error.
std::shared_ptr<PreparedReport> prepareReceiptReport(const QString &templateFile, const ReceiptOptions &options,
                                                     const ReceiptSale &sale, bool english);

// Where laid-out template receipts go: the system's default printer, one
// copy, no dialog (a test may install its own sink).
using ReceiptReportSink = std::function<void(const PreparedReport &)>;
void setReceiptReportSink(ReceiptReportSink sink);
void PrintReceiptTemplate(const ReceiptOptions &options, const ReceiptSale &sale);
// The same with another of the till's templates (the reprint, the lay-by).
void printReceiptTemplateOf(ReceiptTemplateKind kind, const ReceiptOptions &options, const ReceiptSale &sale);

// ---- the payment window's print step --------------------------------------------
// Nothing unless HavePrinter is "Y"; PrintModel "0" text, "1" template,
// anything else the hint "未知打印方式，不能打印！". Raises port and template
// failures.
void PrintSaleReceipt(const DeviceSettings &devices, const ReceiptOptions &options, const ReceiptSale &sale);
void PrintSaleReceipt(const ReceiptSale &sale);
// After a saved sale: a failure is shown with the offer to print again.
// False when the cashier gives up.
bool printReceiptOfferingReprint(const ReceiptSale &sale);

} // namespace tolvex::pos
