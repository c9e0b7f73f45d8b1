/*
 * Opens the report designer on a receipt template, previewed with a sample sale.
 * DesignReceiptTemplate() checks the cashier's right, has makeReceiptDesigner() load the template
 * and attach data, variables and a save handler, then runs the designer modally.
 */
#include "pos/ui/ReceiptDesigner.h"

#include "shared/Edition.h"
#include "pos/CashierRules.h"
#include "pos/QTIniRoutines.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportXml.h"
#include "platform/report/ui/ReportDesigner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace tolvex::pos {

namespace {

// The sample lines live as long as the designer that previews them.
class ReceiptSampleSource : public QObject, public ListReportDataSource
{
public:
    ReceiptSampleSource(QObject *owner, const ReceiptSale &sale)
        : QObject(owner)
    {
        fillReceiptLines(*this, sale);
    }
};

// Free functions have no tr() of their own, so the translation context is named here.
QString designerText(const char *text)
{
    return QCoreApplication::translate("ReceiptDesigner", text);
}

} // namespace

// A missing template file is no error: the default for this kind and edition is used. Null is
// returned only when an existing file cannot be loaded.
std::unique_ptr<ReportDesigner> makeReceiptDesigner(QWidget *parent, const QString &templateFile,
                                                    const ReceiptSale &sample, QString *error,
                                                    ReceiptTemplateKind kind)
{
    ReportTemplate t;
    if (QFileInfo::exists(templateFile)) {
        if (!loadReportFile(templateFile, &t, error))
            return nullptr;
    } else {
        t = defaultReceiptTemplate(kind, currentEdition() == Edition::English);
    }
    auto designer = std::make_unique<ReportDesigner>(parent);
    designer->setReportTemplate(t);
    // The designer is the QObject parent and deletes this source, so no other owner may.
    auto *lines = new ReceiptSampleSource(designer.get(), sample);
    designer->setDataSource(QStringLiteral("Detail"), lines);
    const bool english = currentEdition() == Edition::English;
    for (const auto &v : receiptVariables(readReceiptOptions(till().strQTIniFile), sample.people, english))
        designer->setVariable(v.first, v.second);
    // The path is captured by value because saving happens after this function has returned.
    designer->setSaveHandler([templateFile](const QByteArray &xml, QString *why) {
        QSaveFile f(templateFile);
        // QSaveFile replaces the old template only on commit(), so a failed open or short write
        // leaves it intact.
        if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit()) {
            *why = designerText("不能写入打印模板：") + templateFile + QLatin1Char('\n') + f.errorString();
            return false;
        }
        return true;
    });
    return designer;
}

// True means the designer was opened and closed, not that anything was saved.
bool DesignReceiptTemplate(QWidget *parent, const ReceiptSale &sample, ReceiptTemplateKind kind)
{
    if (!requireCashierRight(RightSettings))
        return false;
    QString error;
    const std::unique_ptr<ReportDesigner> designer =
        makeReceiptDesigner(parent, receiptTemplatePath(kind), sample, &error, kind);
    if (!designer) {
        QTShowErrorMsg(designerText("不能读取打印模板：") + receiptTemplatePath(kind) + QLatin1Char('\n') + error);
        return false;
    }
    designer->exec();
    return true;
}

} // namespace tolvex::pos
