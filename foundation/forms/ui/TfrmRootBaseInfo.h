#pragma once

#include "foundation/forms/BaseRecordRules.h"
#include "foundation/forms/ui/TfrmRootMDI.h"
#include "foundation/forms/ui/TfrmRootSet.h"

#include <QPointer>

class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;

// The MDI list window of one base table: a type tree, a read-only grid of the
// table's rows and a toolbar to add, edit, delete, query, export and print.
// Query and columns come from the named SQL; add, edit and view go through
// the table's record editor, whose saves make the list query its rows again.
//
// A concrete list sets in its constructor MDataSQL (named-SQL key), BWhere
// ("1=1"), MTableName, BTableKey, the type-tree names (TypeTableName, BTypeNo,
// BTypeCode, BTypeName, ParentFieldName; none for a list without a tree) and
// gives its editor with setRootSetForm(). It may override TypeTreeClicked
// (the condition a chosen type adds) and mark its cost columns on the grid.
class TfrmRootBaseInfo : public TfrmRootMDI
{
    Q_OBJECT
public:
    explicit TfrmRootBaseInfo(QWidget *parent = nullptr);
    ~TfrmRootBaseInfo() override;

    // ---- properties -------------------------------------------------------
    QString BWhere() const { return strWhere; }
    void setBWhere(const QString &v) { strWhere = v; }
    QString BTableKey() const { return strBTableKey; }
    void setBTableKey(const QString &v) { strBTableKey = v; }
    QString BSQL() const { return strBSQL; }
    QString TypeTableName() const { return strTypeTableName; }
    void setTypeTableName(const QString &v) { strTypeTableName = v; }
    QString BTypeNo() const { return strBTypeNo; }
    void setBTypeNo(const QString &v) { strBTypeNo = v; }
    QString BTypeCode() const { return strBTypeCode; }
    void setBTypeCode(const QString &v) { strBTypeCode = v; }
    QString BTypeName() const { return strBTypeName; }
    void setBTypeName(const QString &v) { strBTypeName = v; }
    QString ParentFieldName() const { return strParentFieldName; }
    void setParentFieldName(const QString &v) { strParentFieldName = v; }
    QString BTypeNoValue() const { return strBTypeNoValue; }
    QString BTypeNameValue() const { return strBTypeNameValue; }
    // The table's record editor; the list owns it.
    TfrmRootSet *RootSetForm() const { return frmSRootSet; }
    void setRootSetForm(TfrmRootSet *editor);

    // ---- components -------------------------------------------------------
    DataSet *dtsBaseData() const { return m_data; }
    DataSetModel *dataModel() const { return m_model; }
    DataGrid *dbgBaseInfo() const { return m_grid; }
    QTreeWidget *tvBaseType() const { return m_tree; }
    QToolBar *suitbHead() const { return m_toolbar; }
    QMenu *suipopReport() const { return m_reportMenu; }
    // The condition of the rows shown (fixed condition and the last query's).
    const QueryCondition &currentCondition() const { return m_condition; }

    // ---- overrides --------------------------------------------------------
    void IniForm() override;
    // The root's columns, then the first two frozen; always on dbgBaseInfo.
    void initDbGrid(DataGrid *grid, const QString &dataNo) override;
    bool CanPrint() override;
    QList<QPair<QString, const ReportDataSource *>> reportSources() override;
    void ensureDefaultReport() override;

    // ---- operations -------------------------------------------------------
    // The editor saved a row: query the rows again.
    void WMRefreshData();
    // Fills the type tree from the roots (parent "0").
    void LoadBaseTypeTree();
    // Adds a copy of a main-menu item (caption, name, action) to a menu.
    void AddPopupItem(QMenu *menu, QAction *item);

    void bAddExecute();
    void bEditExecute();
    void dbgBaseInfoDblClick();
    void bDeleteOrderExecute();
    void bQueryExecute();
    void bExcelExecute();
    void bPrintExecute() {}
    void bQuitExecute();
    void dbgBaseInfoSortMarkingChanged();
    // "保存列界面" and "修改模块列".
    void btSaveDeskClick();
    void NEdtColumnClick();

protected:
    // A type was chosen in the tree (BTypeNoValue and BTypeNameValue are set).
    virtual void TypeTreeClicked(const TNodeData &node);
    // The export file name without ending; empty to cancel.
    virtual QString askExportFileName();
    // Deletes the row of the key (the delete action asked already); a list
    // whose rows own other rows deletes those with it. Throws DbError when
    // the database refuses.
    virtual void DeleteRecord(const QVariant &key);

    // Opens the rows on a condition; false after the box of a failure.
    bool openRows(const QueryCondition &condition);
    // Opens the rows on a condition that later refreshes keep (a type of the
    // tree, a quick query); false after the box of a failure.
    bool showRows(const QueryCondition &condition);
    // The fixed condition: BWhere and, on the client lists, the visibility.
    // A list whose rows belong to somebody narrows it with bound values.
    virtual QueryCondition fixedCondition() const;

    QString strWhere = QStringLiteral("1=1");
    QString strBTableKey;
    QString strBSQL;
    QString strTypeTableName;
    QString strBTypeNo;
    QString strBTypeCode;
    QString strBTypeName;
    QString strParentFieldName = QStringLiteral("ParentNo");
    QString strBTypeNoValue;
    QString strBTypeNameValue;
    QPointer<TfrmRootSet> frmSRootSet;
    // Values of the named parameters of strWhere.
    QVariantMap m_whereParams;

private:
    void openEditor(int mode);
    QVariant currentKey() const;
    bool returnToKey(const QVariant &key);
    void onTreeItemClicked(QTreeWidgetItem *item);
    void syncGridToData();

    DataSet *m_data;
    DataSetModel *m_model;
    DataGrid *m_grid;
    std::unique_ptr<ReportDataSource> m_printSource;
    QTreeWidget *m_tree;
    QToolBar *m_toolbar;
    QMenu *m_reportMenu;
    QueryCondition m_condition;
    QList<TNodeData> m_nodes;
    bool m_syncing = false;
};

} // namespace tolvex
