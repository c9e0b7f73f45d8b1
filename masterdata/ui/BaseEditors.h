/*
 * Declares the record editors of the base tables, which share the life cycle of MasterEditor and
 * differ in the hooks they override. Editors with just a constructor rely on the base class for
 * loading, checking and saving. The others add their own steps for opening the form, starting a
 * new row, checking the record or saving it. A free function for registering the editors closes
 * the header.
 */
#pragma once

#include "masterdata/ui/MasterEditor.h"

// Forward declarations are enough here because the widgets appear only as pointers. A source file
// that calls into them has to include the Qt headers itself.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tolvex {

// The record editors of the ordinary base tables.

class TfrmEmployeeEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmEmployeeEdit(QWidget *parent = nullptr);
    QCheckBox *chkGuide() const { return m_guide; }
    QComboBox *cmbShop() const { return m_shop; }
    QComboBox *cmbShopTem() const { return m_shopTem; }
    void IniForm() override;

protected:
    bool ValidateRecord() override;
    void initNewRow(DataSet &ds) override;
    void AfterAddData() override;
    void refreshOwnControls() override;

private:
    void loadShops();
    void loadShopTems();
    // These pointers have no initial value, so the constructor has to set them before an accessor
    // or a hook reads them.
    QCheckBox *m_guide;
    QComboBox *m_shop;
    QComboBox *m_shopTem;
    QWidget *m_shopBox;
    QString m_loadedShop;
};

class TfrmClientEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmClientEdit(QWidget *parent = nullptr);
    void IniForm() override;

protected:
    void beforeSave(DataSet &ds) override;
    void moreSaveSteps(const QString &key) override;

private:
    QList<QPair<QComboBox *, QString>> m_lists; // keyed lists and their statements
    bool m_new = false;
};

class TfrmSupplierEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmSupplierEdit(QWidget *parent = nullptr);
};

class TfrmStoreEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmStoreEdit(QWidget *parent = nullptr);
};

class TfrmRePayEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmRePayEdit(QWidget *parent = nullptr);
    void IniForm() override;
    QComboBox *cmbSubject() const { return m_subject; }

private:
    QComboBox *m_subject;
};

class TfrmExepenseEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmExepenseEdit(QWidget *parent = nullptr);
};

class TfrmBrandEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmBrandEdit(QWidget *parent = nullptr);
};

class TfrmClientLevelEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmClientLevelEdit(QWidget *parent = nullptr);
};

// A settlement method: a row with its key only; the save is the bare record
// save and the editor stays open.
class TfrmBalanceTypeEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmBalanceTypeEdit(QWidget *parent = nullptr);
    void suibtSaveClickBare();
};

// Other in/out types: name and direction; keys are the largest number + 1.
class TfrmInOutTypeEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmInOutTypeEdit(QWidget *parent = nullptr);
    void SaveRecord() override;
    QRadioButton *rbIn() const { return m_in; }
    QRadioButton *rbOut() const { return m_out; }

protected:
    bool ValidateRecord() override;
    void refreshOwnControls() override;

private:
    // The accessors hand out these very widgets, so checking a button through rbIn() or rbOut()
    // changes what the form shows.
    QRadioButton *m_in;
    QRadioButton *m_out;
    QButtonGroup *m_group;
};

void registerBaseEditors();

} // namespace tolvex
