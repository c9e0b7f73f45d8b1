#pragma once

#include "foundation/admin/BaseImport.h"
#include "foundation/forms/ui/TfrmRootDialog.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTableWidget;

namespace tolvex {

// "基础资料导入": copies goods, clients, suppliers, employees, the type trees
// or member cards from a workbook or text file, an Access file, an SQLite
// file or a PostgreSQL database into the open account set. Page 0 chooses
// the kind of source, pages 1-4 name it, page 5 maps its columns and imports.
class TfrmImportBaseInfo : public TfrmRootDialog
{
    Q_OBJECT
public:
    enum SourceKind { Spreadsheet, Access, Sqlite, Postgres };
    enum Page { ChooseSource, SpreadsheetPage, AccessPage, SqlitePage, PostgresPage, FieldsPage };

    explicit TfrmImportBaseInfo(QWidget *parent = nullptr);
    ~TfrmImportBaseInfo() override;

    QStackedWidget *suiPageControl1() const { return m_pages; }
    QLineEdit *edtExcelPath() const { return m_excelPath; }
    QLineEdit *edtAccessPath() const { return m_accessPath; }
    QLineEdit *edtSqlitePath() const { return m_sqlitePath; }
    QComboBox *cmbOrignTable() const { return m_sourceTable; }
    QComboBox *cmAimbable() const { return m_target; }
    QTableWidget *dbgFiedls() const { return m_fields; }
    QPlainTextEdit *memMSG() const { return m_messages; }

    void setSourceKind(SourceKind kind);
    // "下一步" of the current page; false when it stays.
    bool nextPage();
    // "上一步": back to the choice of source.
    void previousPage();
    void chooseTarget(int index);
    void chooseSourceTable(const QString &table);
    // The target column chosen for a source column (row of the grid).
    void setMapping(int row, const QString &targetColumn);
    // "开始导入".
    ImportResult startImport();

private:
    bool openSource();
    QList<ImportMapping> mapping() const;
    void fillMapping(const QList<ImportMapping> &mapping);

    QStackedWidget *m_pages;
    QButtonGroup *m_kinds;
    QLineEdit *m_excelPath;
    QLineEdit *m_accessPath;
    QLineEdit *m_accessPassword;
    QLineEdit *m_sqlitePath;
    QLineEdit *m_server;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QComboBox *m_database;
    QComboBox *m_sourceTable;
    QComboBox *m_target;
    QTableWidget *m_fields;
    QPlainTextEdit *m_messages;
    QProgressBar *m_progress;
    std::unique_ptr<ImportSource> m_source;
    SheetTable m_sheet;
    QList<ImportField> m_targetFields;
};

} // namespace tolvex
