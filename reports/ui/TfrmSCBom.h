#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"
#include "platform/report/ReportDefault.h"
#include "reports/ui/TfrmRootReport.h"

#include <memory>

class QLabel;
class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;

// "物料清单": the multi-level tree of the bills of materials, with the goods
// details of the chosen node. A goods that contains itself through its
// components stands once more on the path, marked, without its components.
class TfrmSCBom : public TfrmRootReport
{
    Q_OBJECT
public:
    explicit TfrmSCBom(const ReportDefinition &definition, QWidget *parent = nullptr);
    ~TfrmSCBom() override;

    // The columns of the default print template: the exploded rows with
    // their level and position.
    static QList<ReportColumn> printColumns();

    QTreeWidget *tree() const { return m_tree; }
    QLabel *detail(const QString &name) const;
    // "物料清单维护".
    void btnEditClick();
    // Shows the details of a node.
    void showNode(QTreeWidgetItem *item);

    // The print explodes the bills of materials the filter texts select,
    // one row per node with its level.
    bool CanPrint() override;
    QList<QPair<QString, const ReportDataSource *>> reportSources() override;
    void ensureDefaultReport() override;

protected:
    void reportOpened() override;

private:
    void loadTree();
    QString filterText(const char *hint) const;

    QTreeWidget *m_tree = nullptr;
    QList<QLabel *> m_details;
    DataSet *m_expanded = nullptr;
    DataSetModel *m_expandedModel = nullptr;
    std::unique_ptr<ModelReportDataSource> m_expandedSource;
};

// "物料维护": the editor of one goods' bill of materials.
class TfrmSetBom : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSetBom(QWidget *parent = nullptr);

    QString strGoodsNo;
    QString strGoodsCode;
    QString strGoodsName;
    QString strGoodsModel;
    bool blnOK = false;

    DataSet &components() { return *m_rows; }
    DataGrid *dbgComponents() const { return m_grid; }
    // Puts the goods (by number) into the current row: refused with a hint
    // when it is the goods itself, contains the goods, or is there already;
    // a refused new row goes, a row that held a component keeps it.
    virtual bool FillComponent(const QString &goodsNo);
    // Looks a typed code or name up among the goods that take part in bills
    // of materials and fills the current row with it.
    bool FillComponentByText(const QString &text);
    // The double click on a row's goods code: the goods in use that may be
    // assembled whose name, then whose code, is the cell's text is taken at
    // once; otherwise the goods dialog opens searching for the text, and
    // each goods chosen there fills a row (the first the clicked one, the
    // others the blank row at the end).
    void chooseComponent(int row);
    // "确定".
    void btnOkClick();

protected:
    void IniForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keeps one blank row at the end for the next component; true when it
    // had to be added.
    bool ensureBlankRow();
    void fillReported(const QString &goodsNo);

    DataSet *m_rows = nullptr;
    DataGrid *m_grid = nullptr;
    QLabel *m_heading = nullptr;
};

} // namespace tolvex
