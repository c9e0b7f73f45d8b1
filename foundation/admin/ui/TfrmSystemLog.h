#pragma once

#include "foundation/admin/SystemLog.h"
#include "foundation/forms/ui/TfrmRootSui.h"

#include <memory>

class QDateEdit;
class QLineEdit;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;
class ModelReportDataSource;

// The operator log: lists `XTUserLog` through its named statement and column
// rows, filters and sorts it (several columns at once) and prints it through
// the module's templates; administrators clear the rows listed.
class TfrmSystemLog : public TfrmRootSui
{
    Q_OBJECT
public:
    explicit TfrmSystemLog(QWidget *parent = nullptr);
    ~TfrmSystemLog() override;

    void IniForm() override;
    // "查 询": the typed conditions; false (with the hint) on invalid dates.
    bool runQuery();
    // "清除日志": asks, then deletes the rows listed.
    void clearLog();
    int rowCount() const;
    DataGrid *gdSystemLog() const { return m_grid; }
    DataSet *rows() const { return m_data; }

    QList<QPair<QString, const ReportDataSource *>> reportSources() override;
    void ensureDefaultReport() override;
    bool CanPrint() override;

private:
    void fill();
    void sortMarkingChanged();

    QDateEdit *m_begin;
    QDateEdit *m_end;
    QLineEdit *m_computer;
    QLineEdit *m_description;
    QLineEdit *m_user;
    DataSet *m_data;
    DataSetModel *m_model;
    DataGrid *m_grid;
    std::unique_ptr<ModelReportDataSource> m_printSource;
    SystemLogQuery m_query;   // the last query, in force for clearing
};

} // namespace tolvex
