#pragma once

#include "foundation/forms/ui/TfrmRootBaseInfo.h"

#include <QStringList>

class QLineEdit;
class QPushButton;
class QWidget;

namespace tolvex {

// The base of the master-data lists: the type tree with a root node that
// lists every row (a type lists its subtree and becomes the type of new
// rows), the quick query by code and name, the report menu copied from the
// main menu, cost columns masked without the cost right, and system rows
// that are never edited.
class MasterList : public TfrmRootBaseInfo
{
    Q_OBJECT
public:
    MasterList(QWidget *parent, const QString &objectName, const QString &caption);

    // The tree of a type table (empty: none).
    void setTypeTree(const QString &table);
    // The quick query's code and name columns (empty: no quick query).
    void setQuickQuery(const QString &codeField, const QString &nameField);
    // Captions of main-menu items for the report menu ("-" separates).
    void setReportItems(const QStringList &captions) { m_reportItems = captions; }
    void setCostFields(const QStringList &fields) { m_costFields = fields; }

    void IniForm() override;

    QWidget *pnlQuick() const { return m_quickPanel; }
    QLineEdit *edtQuickCode() const { return m_quickCode; }
    QLineEdit *edtQuickName() const { return m_quickName; }
    void toggleQuickQuery();
    void quickQueryClick();
    void editClick();

protected:
    void TypeTreeClicked(const TNodeData &node) override;

private:
    void buildReportMenu();
    QStringList m_reportItems;
    QStringList m_costFields;
    QString m_quickCodeField;
    QString m_quickNameField;
    QWidget *m_quickPanel;
    QLineEdit *m_quickCode;
    QLineEdit *m_quickName;
};

// The lists of the ordinary base tables.
class TfrmEmployeeInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmEmployeeInfo(QWidget *parent = nullptr);
};
class TfrmClientInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmClientInfo(QWidget *parent = nullptr);
};
class TfrmSupplierInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmSupplierInfo(QWidget *parent = nullptr);
};
class TfrmStoreInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmStoreInfo(QWidget *parent = nullptr);
};
class TfrmRePayTypeInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmRePayTypeInfo(QWidget *parent = nullptr);
};
class TfrmExpenseInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmExpenseInfo(QWidget *parent = nullptr);
};
class TfrmBrandInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmBrandInfo(QWidget *parent = nullptr);
};
class TfrmClientLevelInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmClientLevelInfo(QWidget *parent = nullptr);
};
class TfrmBalanceType : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmBalanceType(QWidget *parent = nullptr);
};
class TfrmInOutTypeInFo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmInOutTypeInFo(QWidget *parent = nullptr);
};

void registerBaseLists();

} // namespace tolvex
