#pragma once

#include "platform/grid/SqlFieldColumns.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvex {

class ColumnSettingsEditor;

// One named-SQL key whose columns operators may edit (an XTSqlData row with
// ClientUseFlag 1): DataType is the Name of its parent group, "0" at the top.
struct SqlDataKey
{
    QString dataNo;
    QString name;
    QString dataType;
};

// Where the dialog reads and writes the column rows; the caller does the
// database work. `save` and `restoreDefaults` report failures by throwing
// (DbError or any std::exception).
struct ColumnStore
{
    // The key's rows in SerialNo order.
    std::function<QList<SqlFieldRow>(const QString &dataNo)> load;
    // Stores the rows (operator values and SerialNo as edited).
    std::function<void(const QString &dataNo, const QList<SqlFieldRow> &rows)> save;
    // Sets CClientName, ClientWidth, ClientVisibleFlag back to the defaults.
    std::function<void(const QString &dataNo)> restoreDefaults;
};

// The administrators' editor of the grid columns of the named-SQL keys
// ("设置列"): a tree of the keys, a search, and the columns of the chosen key
// with their defaults and the operator's caption, width and visibility.
class TfrmSetColumns : public QDialog
{
    Q_OBJECT
public:
    TfrmSetColumns(const QList<SqlDataKey> &keys, ColumnStore store, QWidget *parent = nullptr);

    // strIniDataNo: the key to open on, set by the caller before showing.
    void setIniDataNo(const QString &dataNo) { m_iniDataNo = dataNo; }
    QString iniDataNo() const { return m_iniDataNo; }
    // blnChange: columns edited and not saved.
    bool isChanged() const;
    // blnSave: saved while opened on a key.
    bool isSaved() const { return m_saved; }

    // The show step: fill the tree, reset the flags, find the initial key.
    void init();
    void LoadModuleTree();
    void LoadModuleColumns(const QString &dataNo);
    // A click on a tree node: leaves load their columns (asking first to
    // save pending edits).
    void nodeClicked(QTreeWidgetItem *item);
    // The search of the button "查找": by module name when given, else by key.
    bool search();
    // The button "保   存".
    void saveColumns();
    // The button "恢复默认值".
    void restoreDefaults();

    QString currentDataNo() const { return m_dataNo; }
    ColumnSettingsEditor *editor() const { return m_editor; }
    QTreeWidget *tree() const { return m_tree; }
    QLineEdit *moduleNameEdit() const { return m_nameEdit; }
    QLineEdit *dataNoEdit() const { return m_dataNoEdit; }

    static constexpr int DataNoRole = Qt::UserRole + 1;
    static constexpr int DataTypeRole = Qt::UserRole + 2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool writeColumns();
    void addChildren(QTreeWidgetItem *parent, const QString &parentName, QSet<QString> &path);

    QList<SqlDataKey> m_keys;
    ColumnStore m_store;
    QString m_iniDataNo;
    QString m_dataNo;
    QList<SqlFieldRow> m_rows;
    bool m_saved = false;

    QTreeWidget *m_tree;
    QLineEdit *m_nameEdit;
    QLineEdit *m_dataNoEdit;
    QPushButton *m_find;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_default;
    ColumnSettingsEditor *m_editor;
};

} // namespace tolvex
