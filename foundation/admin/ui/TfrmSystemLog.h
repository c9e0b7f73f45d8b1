#pragma once

#include "foundation/admin/SystemLog.h"
#include "foundation/forms/ui/TfrmRootSui.h"

class QDateEdit;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace tolvex {

// The operator log: lists, filters and sorts `XTUserLog`; administrators
// clear the rows listed.
class TfrmSystemLog : public TfrmRootSui
{
    Q_OBJECT
public:
    explicit TfrmSystemLog(QWidget *parent = nullptr);

    void IniForm() override;
    // "查 询": the typed conditions; false (with the hint) on invalid dates.
    bool runQuery();
    // "清除日志": asks, then deletes the rows listed.
    void clearLog();
    int rowCount() const;

private:
    void fill();

    QDateEdit *m_begin;
    QDateEdit *m_end;
    QLineEdit *m_computer;
    QLineEdit *m_description;
    QLineEdit *m_user;
    QTableView *m_grid;
    QStandardItemModel *m_model;
    SystemLogQuery m_query;   // the last query, in force for clearing
};

} // namespace tolvex
