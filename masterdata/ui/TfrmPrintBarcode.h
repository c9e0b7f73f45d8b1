#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"
#include "masterdata/LabelExport.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportTemplate.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tolvex {

// "选择导出类型": the scale make of a price file. "确定" takes the make
// chosen; "取消" ends the export.
class TfrmOutChengType : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmOutChengType(QWidget *parent = nullptr);
    QComboBox *cmbType() const { return m_type; }
    ScaleMake chosenMake() const;

private:
    QComboBox *m_type;
};

// "条码打印": a list of goods with the number of labels of each, printed
// through the window's stored templates (one label per copy, the goods code
// standing in for a missing bar code), exported to a spreadsheet, written as
// the three files of a label program or as the price file of a scale.
class TfrmPrintBarcode : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmPrintBarcode(QWidget *parent = nullptr);
    ~TfrmPrintBarcode() override;

    void IniForm() override;
    bool CanPrint() override;
    QList<QPair<QString, const ReportDataSource *>> reportSources() override;
    void ensureDefaultReport() override;

    QLineEdit *suiEdtGoods() const { return m_goods; }
    QTableWidget *dbgList() const { return m_list; }

    // "选商品": the typed code is looked up (or the goods picker opens); the
    // goods chosen joins the list with one copy.
    void selectGoodsClick();
    // Adds the goods of that key to the list.
    bool addGoods(const QString &goodsNo);
    // "删除行".
    void deleteRowClick();
    // The list as the rows hold it (numbers read from the cells).
    QList<LabelRow> rows() const;
    void setCopies(int row, int copies);

    // "导出", "导出打印", "导出电子称"; false when nothing was written.
    bool exportSheetClick();
    bool exportLabelFilesClick();
    bool exportScaleClick();

    // The file choosers (tests replace them): the title, the filter and the
    // proposed ending; an empty name cancels.
    std::function<QString(const QString &title, const QString &filter, const QString &suffix)> askFileName;
    // The make dialog; nothing when it was cancelled.
    std::function<std::optional<ScaleMake>()> askScaleMake;

private:
    bool confirmReplace(const QStringList &files);
    // The English edition's "导出": the list as it shows.
    bool exportListAsShown(const QString &file);
    bool writeFile(const QString &file, const QByteArray &bytes);

    QLineEdit *m_goods;
    QTableWidget *m_list;
    int m_counter = 1;
    bool m_checkingCell = false;
    std::unique_ptr<ListReportDataSource> m_printSource;
};

// The label window's default template: the goods' name and sale price above
// its bar code (Code 128), one label per print row.
ReportTemplate labelDefaultTemplate(const QString &title);

void registerLabelWindows();

} // namespace tolvex
