#pragma once

#include "masterdata/ui/MasterEditor.h"

class QMenu;

namespace tolvex {

class DataGrid;
class DataSetModel;

// The base of the customer-relations record editors: the record belongs to
// the client `ClientNo` (set on a new record, taken from the record
// otherwise); the pick lists of operators and of the client's contact persons
// are loaded for that client when the editor opens. A failed save shows the
// database's reason.
class TfrmRootClientSet : public MasterEditor
{
    Q_OBJECT
public:
    TfrmRootClientSet(QWidget *parent, const QString &objectName, const QString &caption);

    QString ClientNo() const { return m_clientNo; }
    void setClientNo(const QString &clientNo) { m_clientNo = clientNo; }

    void IniForm() override;

protected:
    // A keyed list of the operators not stopped / the client's contact persons.
    QComboBox *addOperatorList(FormBuilder &f, const QString &label);
    QComboBox *addContactManList(FormBuilder &f, const QString &label);
    // A keyed list filled from a statement when the editor opens.
    QComboBox *addCodeList(FormBuilder &f, const QString &label, const QString &field, const QString &sql);
    // A date field that a new record starts with today.
    QDateEdit *addToday(FormBuilder &f, const QString &label, const QString &field);

    void initNewRow(DataSet &ds) override;
    void beforeSave(DataSet &ds) override;
    void AfterAddData() override;
    QString saveFailureText() const override;
    // The record's client: the editor's on a new record, else the record's.
    QString recordClient() const;

private:
    QString m_clientNo;
    QList<QPair<QComboBox *, QString>> m_codeLists;
    QList<QComboBox *> m_operatorLists;
    QList<QComboBox *> m_contactLists;
    QStringList m_todayFields;
};

class TfrmContactEdit : public TfrmRootClientSet
{
    Q_OBJECT
public:
    explicit TfrmContactEdit(QWidget *parent = nullptr);
};

class TfrmContactManEdit : public TfrmRootClientSet
{
    Q_OBJECT
public:
    explicit TfrmContactManEdit(QWidget *parent = nullptr);
};

class TfrmKHServer : public TfrmRootClientSet
{
    Q_OBJECT
public:
    explicit TfrmKHServer(QWidget *parent = nullptr);
};

class TfrmKHInterview : public TfrmRootClientSet
{
    Q_OBJECT
public:
    explicit TfrmKHInterview(QWidget *parent = nullptr);
};

class TfrmKHCompact : public TfrmRootClientSet
{
    Q_OBJECT
public:
    explicit TfrmKHCompact(QWidget *parent = nullptr);
};

// The end of the cooperation: saving marks the client stopped; the editor
// stays open and a second save changes the same record.
class TfrmKHStop : public TfrmRootClientSet
{
    Q_OBJECT
public:
    explicit TfrmKHStop(QWidget *parent = nullptr);

protected:
    void moreSaveSteps(const QString &key) override;
};

// A sale chance with the goods quoted: the lines' arithmetic runs as a field
// changes; the header's difference is the lines' sum when there are lines;
// the header and its lines are saved in one transaction.
class TfrmKHSaleChance : public TfrmRootClientSet
{
    Q_OBJECT
public:
    explicit TfrmKHSaleChance(QWidget *parent = nullptr);

    DataSet *dtsDetail() const { return m_lines; }
    DataGrid *dbgDetail() const { return m_grid; }
    QMenu *detailPopup() const { return m_popup; }
    bool linesEditable() const;

    void IniForm() override;
    // "新增" / a double-click on the goods name column: pick a goods.
    void addLine();
    void deleteLine();

protected:
    void beforeSave(DataSet &ds) override;
    void moreSaveSteps(const QString &key) override;

private:
    void fieldChanged(const QString &field);
    void appendEmptyLine();

    DataSet *m_lines;
    DataSetModel *m_model;
    DataGrid *m_grid;
    QMenu *m_popup;
    bool m_computing = false;
};

} // namespace tolvex
