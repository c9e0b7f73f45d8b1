#pragma once

#include "foundation/forms/BaseRecordRules.h"
#include "foundation/forms/ui/TfrmRootDialog.h"

class QCheckBox;
class QPushButton;

namespace tolvex {

class DataBinder;
class DataSet;

// The base of every record editor: the modal dialog that adds, edits or shows
// one row of a base table for the list window that opened it.
//
// The list sets TableName, TableKey, BaseSQL (its query with the condition
// filled in), KeyValue and EditFlag (and for a new row TypeNoValue and
// TypeNameValue) before each opening. The editor reads the row by its bound
// key, saves it with the change stamp and the new key inside one transaction,
// and tells its list through baseInfoSaved().
//
// A concrete editor puts its controls into pnlBody() and binds them to the
// fields with binder()->bind(control, "Field"), and overrides:
//   ValidateRecord()  its checks before a save (it shows its own messages),
//   AfterAddData()    the fields to empty when entry continues, and the focus,
//   saveFailureText() the text shown above the database's reason,
// and, when its save is not the plain one, SaveRecord().
class TfrmRootSet : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmRootSet(QWidget *parent = nullptr);
    ~TfrmRootSet() override;

    QString TableName() const { return strTableName; }
    void setTableName(const QString &v) { strTableName = v; }
    QString TableKey() const { return strTableKey; }
    void setTableKey(const QString &v) { strTableKey = v; }
    QString BaseSQL() const { return strBaseSQL; }
    void setBaseSQL(const QString &v) { strBaseSQL = v; }
    QString KeyValue() const { return strKeyValue; }
    void setKeyValue(const QString &v) { strKeyValue = v; }
    // 1 new, 2 edit, 3 view.
    int EditFlag() const { return intEdit; }
    void setEditFlag(int v) { intEdit = v; }
    QString TypeNoValue() const { return strTypeNOValue; }
    void setTypeNoValue(const QString &v) { strTypeNOValue = v; }
    QString TypeNameValue() const { return strTypeNameValue; }
    void setTypeNameValue(const QString &v) { strTypeNameValue = v; }

    DataSet *dtsBaseInfo() const { return m_dtsBaseInfo; }
    DataSet *dts() const { return m_dts; }
    DataBinder *binder() const { return m_binder; }
    QWidget *pnlBody() const { return m_body; }
    QWidget *pnlBottom() const { return m_bottom; }
    QPushButton *suibtSave() const { return m_save; }
    QPushButton *suibtCancel() const { return m_cancel; }
    QCheckBox *suichkContinue() const { return m_continue; }

    void IniForm() override;
    QString rightsModuleNo() const override;

    // Starts a new row that keeps the current values; false without an
    // organisation code.
    bool AddData();
    // Saves the row: change stamp, new key, write, notice to the list, log
    // line. Throws (DbError, DataSetError) after rolling back.
    virtual void SaveRecord();
    // Controls enabled except in view mode.
    void SetEditState();
    // The first control of the form that takes typing (in the order of the
    // focus chain), or none in view mode; the focus goes there on opening.
    QWidget *firstField() const;

    // The save button: checks, save, "保存成功", then a new row
    // (continue-entry ticked) or close. A failed save shows the database's
    // reason and leaves the row being edited.
    void suibtSaveClick();
    void suibtCancelClick();

signals:
    // The row was saved (the list queries its rows again).
    void baseInfoSaved();

protected:
    virtual bool ValidateRecord() { return true; }
    virtual void AfterAddData() {}
    virtual QString saveFailureText() const;

    bool FormCloseQuery() override;
    // The root keys, then F5 saves when the save button is enabled.
    bool FormKeyDown(QKeyEvent *event) override;

    QString strTableName;
    QString strTableKey;
    QString strBaseSQL;
    QString strKeyValue;
    int intEdit = 1;
    QString strTypeNOValue;
    QString strTypeNameValue;

private:
    bool hasUnsavedChanges() const;

    DataSet *m_dtsBaseInfo;
    DataSet *m_dts;
    DataBinder *m_binder;
    QWidget *m_body;
    QWidget *m_bottom;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QCheckBox *m_continue;
};

} // namespace tolvex
