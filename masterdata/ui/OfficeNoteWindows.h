#pragma once

#include "masterdata/ui/MasterEditor.h"
#include "masterdata/ui/MasterList.h"

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QTimeEdit;

namespace tolvex {

// "公告栏编辑": subject and content of one announcement. A new one is stamped
// with the server's time and its author (name and operator number).
class TfrmAfficheEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmAfficheEdit(QWidget *parent = nullptr);

protected:
    QString saveFailureText() const override;
    void beforeSave(DataSet &ds) override;
    void moreSaveSteps(const QString &key) override;
};

// "公告栏": every operator reads every announcement; only its author or a
// system administrator changes or deletes it. Beside the grid a read-only
// panel shows the current announcement.
class TfrmAfficheInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmAfficheInfo(QWidget *parent = nullptr);

    void IniForm() override;
    void afficheEditClick();
    void afficheDeleteClick();
    QLabel *lblDate() const { return m_date; }
    QLabel *lblMan() const { return m_man; }
    QLabel *lblSubject() const { return m_subject; }
    QPlainTextEdit *mmoContent() const { return m_content; }

protected:
    QueryCondition fixedCondition() const override;
    void DeleteRecord(const QVariant &key) override;

private:
    bool mayChangeCurrent() const;
    void showCurrent();

    QueryCondition m_drill;
    QLabel *m_date;
    QLabel *m_man;
    QLabel *m_subject;
    QPlainTextEdit *m_content;
};

// "备忘录编辑": the memo, when it was written and when to act on it (a date
// box and a time box each), and whether it is done.
class TfrmFZMemoryEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmFZMemoryEdit(QWidget *parent = nullptr);

    QDateEdit *dtpMemoryDate() const { return m_memoryDate; }
    QTimeEdit *tmMemoryDate() const { return m_memoryTime; }
    QDateEdit *dtpExcutDate() const { return m_excutDate; }
    QTimeEdit *tmExcutDate() const { return m_excutTime; }

protected:
    bool ValidateRecord() override;
    QString saveFailureText() const override;
    void initNewRow(DataSet &ds) override;
    void beforeSave(DataSet &ds) override;
    void moreSaveSteps(const QString &key) override;
    void refreshOwnControls() override;

private:
    void writeBoxes();
    QDateEdit *m_memoryDate;
    QTimeEdit *m_memoryTime;
    QDateEdit *m_excutDate;
    QTimeEdit *m_excutTime;
    bool m_loadingBoxes = false;
};

// "备忘录": the logged-in operator's own memos only.
class TfrmFZMemory : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmFZMemory(QWidget *parent = nullptr);

    void IniForm() override;

protected:
    QueryCondition fixedCondition() const override;

private:
    QueryCondition m_drill;
};

void registerOfficeNoteWindows();

} // namespace tolvex
