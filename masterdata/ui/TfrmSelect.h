#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"
#include "foundation/forms/ui/TfrmRootSet.h"
#include "masterdata/SelectListRules.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;

// The base of the select dialogs: a list of one base table from its named
// statement, searched by code or name, narrowed by an optional type tree on
// the left, sorted by column titles; the operator picks one row, or adds or
// edits a row through the table's record editor without leaving the dialog.
//
// A caller creates a subclass, may set CodeFieldValue, NameFieldValue and
// WhereSelect, shows it modally and reads SelectFlag, RKeyValue, CodeValue
// and NameValue. A subclass sets the named-statement key (setMDataSQL), the
// key, code and name columns, the type tree, RightModuleNo and the class of
// its editor.
class TfrmSelect : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSelect(QWidget *parent = nullptr);
    ~TfrmSelect() override;

    // ---- what the subclass and the caller set -----------------------------
    QString TableKey;
    QString CodeFieldName;
    QString NameFieldName;
    QString CodeFieldValue;
    QString NameFieldValue;
    QString WhereSelect = QStringLiteral(" 1=1");
    QString RightModuleNo;
    // The type tree: table, key, code, name and parent columns, root text.
    QString TypeTableName;
    QString TypeKeyField;
    QString TypeCodeField;
    QString TypeNameField;
    QString TypeParentField = QStringLiteral("ParentNo");
    QString TypeRootText;
    // Class of the record editor (created on first use through the window
    // registry); empty: the dialog has none.
    QString EditorClass;

    // ---- the result ---------------------------------------------------------
    bool SelectFlag = false;
    QString RKeyValue;
    QString CodeValue;
    QString NameValue;

    // The statement the list runs (named statement with WhereSelect filled in).
    QString SelectSQl() const { return m_selectSql; }
    // The record editor; created on first use, owned by the dialog.
    TfrmRootSet *RootSetForm();

    // ---- components -------------------------------------------------------
    DataSet *dtsSelect() const { return m_data; }
    DataGrid *dbgSelect() const { return m_grid; }
    QLineEdit *edtKey() const { return m_key; }
    QComboBox *cmbMode() const { return m_mode; }
    QTreeWidget *tvType() const { return m_tree; }
    QWidget *pnlTree() const { return m_treePanel; }
    QPushButton *btSelect() const { return m_select; }
    QPushButton *btEdit() const { return m_edit; }
    QPushButton *btAdd() const { return m_add; }
    QPushButton *btQuit() const { return m_quit; }

    // ---- overrides --------------------------------------------------------
    void IniForm() override;
    void IniOperatorRight() override;
    QString rightsModuleNo() const override { return RightModuleNo.isEmpty() ? ModuleNo() : RightModuleNo; }
    bool FormKeyDown(QKeyEvent *event) override;

    // ---- operations -------------------------------------------------------
    // Runs the search of the edit in the chosen mode.
    void btQueryClick();
    // Picks the current row and closes; nothing on an empty list.
    virtual void btSelectClick();
    void bAddExecute();
    void bEditExecute();
    // A click on a node of the type tree (the root lists every row).
    void treeNodeClicked(QTreeWidgetItem *item);
    void loadTypeTree();
    // "保存界面" and "修改模块列".
    void saveLayoutClick();
    void editColumnsClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Opens the list on the statement and a condition; false after telling
    // the database's refusal.
    bool openList(const QueryCondition &condition);
    // Takes the current row into the result; false on an empty list.
    bool pickCurrentRow();
    // Called once the list is open (the expense dialog preselects a branch).
    virtual void afterTreeLoaded() {}
    // The condition every statement of the dialog carries besides WhereSelect.
    virtual QString extraListCondition() const { return QString(); }
    QTreeWidgetItem *rootNode() const { return m_rootItem; }

private:
    void sortMarkingChanged();
    void openEditor(int mode);
    // Whether the operator holds `right` on the dialog's module (told when not).
    bool mayUse(const QString &right);

    QString m_selectSql;
    QueryCondition m_condition;
    DataSet *m_data;
    DataSetModel *m_model;
    DataGrid *m_grid;
    QLineEdit *m_key;
    QComboBox *m_mode;
    QPushButton *m_query;
    QTreeWidget *m_tree;
    QTreeWidgetItem *m_rootItem = nullptr;
    QWidget *m_treePanel;
    QPushButton *m_select;
    QPushButton *m_edit;
    QPushButton *m_add;
    QPushButton *m_quit;
    QPointer<TfrmRootSet> m_editor;
    bool m_treeLoaded = false;
};

} // namespace tolvex
