#pragma once

#include "foundation/admin/UpgradeBuilder.h"
#include "foundation/forms/ui/TfrmRootDialog.h"

#include <QDate>

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tolvex {

class DataGrid;
class DataSetModel;
class ModelReportDataSource;

// "版本号输入": the version and date of a new upgrade step.
class TfrmVesionInput : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmVesionInput(QWidget *parent = nullptr, const QString &lastVersion = {});

    // "确定": checks the typed version; true (the dialog then closes) when taken.
    bool confirm();

    Decimal fltVersion;
    QDate dtDate;
    bool blnSave = false;

private:
    QLineEdit *m_last;
    QLineEdit *m_new;
    QDateEdit *m_date;
};

// "制作升级文件": the version rows of the open account set and the package builder.
class TfrmCreateUpgrade : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmCreateUpgrade(QWidget *parent = nullptr);
    ~TfrmCreateUpgrade() override;

    void IniForm() override;
    UpgradeBuilder &builder() { return *m_builder; }

    void newUpgrade();       // "新升级"
    void editRows();         // "修改"
    void deleteRow();        // "删除"
    bool saveRows();         // "保存"
    bool startBuild();       // "开始制作升级程序"

    DataGrid *suiDBGrid1() const { return m_grid; }
    // Prints the listed versions through the module's templates.
    QList<QPair<QString, const ReportDataSource *>> reportSources() override;
    void ensureDefaultReport() override;
    bool CanPrint() override;

private:
    void showCurrentRow();
    void setEditable(bool editable);
    void memoEdited(const QString &field, QPlainTextEdit *memo);

    std::unique_ptr<UpgradeBuilder> m_builder;
    DataSetModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
    QPlainTextEdit *m_tableSql = nullptr;
    QPlainTextEdit *m_procSql = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_lblMsg = nullptr;
    QProgressBar *m_progress = nullptr;
    std::unique_ptr<ModelReportDataSource> m_printSource;
    bool m_showing = false;
    bool m_editable = false;
};

// The program's upgrade check after a log-in (UpdateOldAccount with the
// creation dialog for a major step and the busy window).
int UpdateOldAccount();

// Registers TfrmCreateUpgrade for the main menu.
void registerUpgradeWindows();

} // namespace tolvex
