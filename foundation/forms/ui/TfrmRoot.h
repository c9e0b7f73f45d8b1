#pragma once

#include "foundation/filters/FilterCondition.h"
#include "platform/grid/SqlFieldColumns.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QAction;
class QKeyEvent;
class QMenu;

namespace tolvex {

class Connection;
class DataGrid;
class DataSet;
class ReportDataSource;
struct ReportTemplate;

// The base of every back-office window: module name and rights, the operator
// log of entering and leaving, grids built from the column metadata, the print
// menu of the module's templates, the filter conditions, and the keyboard
// behaviour shared by all windows (Enter and the arrows move between controls,
// Esc closes).
//
// Set-up has two phases: construct, then init() (also run by the first show
// when nobody called it) which applies the rights, runs IniForm and writes the
// entry log, then show. A window refused for want of the view right closes
// before IniForm runs, so it never loads data.
//
// Descendants override IniForm (their own set-up) and, where they need it,
// IniOperatorRight, initDbGrid, CanPrint, PrintMenuClick, printTemplate and
// SetReportVar.
class TfrmRoot : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRoot(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TfrmRoot() override;

    // ---- properties -------------------------------------------------------
    // Module number: the form's name (objectName) unless set.
    QString ModuleNo() const;
    void setModuleNo(const QString &moduleNo) { strModuleNo = moduleNo; }
    // Module caption used in log lines (set by init and on close).
    QString ModuleCName() const { return strModuleCName; }
    void setModuleCName(const QString &name) { strModuleCName = name; }
    // The module's caption, else the window caption, else the module number:
    // never empty.
    QString moduleCaption() const;
    // Named-SQL key of the master query; ModuleNo unless set.
    QString MDataSQL() const;
    void setMDataSQL(const QString &dataNo) { strMDataSQL = dataNo; }
    QString DDataSQL() const { return strDDataSQL; }
    void setDDataSQL(const QString &dataNo) { strDDataSQL = dataNo; }
    QString MTableName() const { return strMTableName; }
    void setMTableName(const QString &table) { strMTableName = table; }
    QString DTableName() const { return strDTableName; }
    void setDTableName(const QString &table) { strDTableName = table; }

    // 1 when the operator may not use the module.
    int OpNoViewRight = 0;
    // The rights step found an administrator (who holds every right).
    bool isAdministrator() const { return m_administrator; }
    // True when the last focus move went upwards.
    bool UpKey = false;

    // ---- actions ----------------------------------------------------------
    // The standard actions in their order: bAdd, bEdit, bDeleteLine,
    // bDeleteOrder, bSave, bCancel, bPrint, bExport, bExcel, bRed, bCheck,
    // bQuit, bQuery, bCopy, bOtherA..bOtherD, bFirOrder, bLastOrder,
    // bPreOrder, bNextOrder, bUnCheck.
    static const QStringList &actionNames();
    QList<QAction *> misAction() const { return m_actions; }
    QAction *action(const QString &name) const;
    // The rights verdict of a rights-controlled action: 1 granted, 0 refused.
    static int actionTag(const QAction *action);
    static void setActionTag(QAction *action, int tag);
    int actionTag(const QString &name) const { return actionTag(action(name)); }

    QMenu *suiDetailMenu() const { return m_detailMenu; }
    QMenu *suiPrintMenu() const { return m_printMenu; }

    // ---- set-up and close -------------------------------------------------
    // The show sequence: input method, rights, (refused: close, stop),
    // IniForm, entry log. Runs once per opening; false when the window was
    // refused (it is closing).
    bool init();
    bool isInitialised() const { return m_initialised; }

    // ---- virtual operations ------------------------------------------------
    virtual void SetGridTitleColor();
    // Builds a grid's columns from the XTSqlField rows of `dataNo`; a key
    // without rows leaves the grid's columns as they are. Sexes, schoolings,
    // card kinds and modes and receipt layouts show by their labels.
    virtual void initDbGrid(DataGrid *grid, const QString &dataNo);
    // Rebuilds the print menu from the module's templates.
    virtual void IniPrintMenu();
    // Report variables set before printing ("操作员").
    virtual void SetReportVar(QVariantMap &variables);
    virtual bool CanPrint();
    // A print-menu item: "Designer" opens the designer, "Pm<n>" prints
    // template n (preview when the account set asks for it).
    virtual void PrintMenuClick(QAction *item);
    virtual void IniOperatorRight();
    virtual void IniForm();
    // The module whose rights the window follows: its own.
    virtual QString rightsModuleNo() const { return ModuleNo(); }

    // Printing through the module's templates: the data the window prints
    // (named sources such as "Master"/"Detail"; empty: nothing to print), the
    // read-only default template a printing window makes for itself, and the
    // two actions of the print menu.
    virtual QList<QPair<QString, const ReportDataSource *>> reportSources();
    virtual void ensureDefaultReport();
    virtual void printTemplate(int reportNo, bool preview);
    virtual void openReportDesigner();
    // Around the layout of a print: the loaded template is handed over
    // before any row is read (a template's own row order goes there), and
    // the close follows whatever the outcome. Neither may throw; both do
    // nothing here.
    virtual void printDataOpening(const ReportTemplate &report);
    virtual void printDataClosed();

    // ---- services ----------------------------------------------------------
    // One line of the operator log; a failure is told and the window carries on.
    void WriteUserLog(const QString &content);
    // Stores the grid's on-screen column order and widths as the key's
    // metadata (administrators only).
    void SaveGridColumns(DataGrid *grid, const QString &dataNo);
    // The column editor opened on the named-SQL keys at `dataNo`
    // (administrators only); tells when columns were saved.
    void EditGridColumns(const QString &dataNo);
    // A pop-up menu of its own on the grid with "保存界面" (SaveGridColumns)
    // and the column editor (EditGridColumns, its item titled `editCaption`)
    // for the named-SQL key `dataNo`. Returns the menu.
    QMenu *AddGridColumnsMenu(DataGrid *grid, const QString &dataNo, const QString &editCaption);
    // Empties every input control of the window.
    void ClearControls();
    void SetControlsIme(const QString &imeName);
    // The grid's row-number column with its title "序号".
    void DrawSerialColumn(DataGrid *grid);

    // The filter-condition exchange: opens the dialog on the module's
    // XTFCondition rows and the window's condition rows (kept between
    // openings). `condition` gets the user's condition without its leading
    // joiner (empty after Cancel). False on a database error.
    bool GetQueryCondition(QueryCondition &condition);
    QList<FilterRow> &dtsQuery() { return m_queryRows; }

    // Runs a modal dialog of this window; tests replace it to drive dialogs.
    virtual int execDialog(QDialog &dialog);

    // The key handling of every window; true when the key was taken.
    virtual bool FormKeyDown(QKeyEvent *event);

    void done(int result) override;
    // Showing a window that has not been set up runs init() first, so that
    // its data is loaded while it is still hidden; a refused window is not
    // shown at all.
    void setVisible(bool visible) override;

protected:
    // The close question of the window; false keeps it open.
    virtual bool FormCloseQuery();
    // Closing: the exit log line.
    virtual void FormClose();
    // The database the window works on.
    Connection &connection() const;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Moves the focus to the next or previous control of this window.
    void moveFocus(bool forward);

    // Sorts the rows on the client by every column the grid's sort marks name,
    // in marking order; a column that is not a field of the rows sorts only
    // on screen.
    static void sortRowsAsMarked(DataSet &rows, const DataGrid &grid);
    // Column rows of a key already read by the window; the next
    // initDbGrid of that key uses them instead of reading them again.
    void primeGridColumns(const QString &dataNo, const QList<SqlFieldRow> &rows);

    QString strModuleNo;
    QString strModuleCName;
    QString strMDataSQL;
    QString strDDataSQL;
    QString strMTableName;
    QString strDTableName;

private:
    void refreshModuleCName();
    bool logsEntryAndExit() const;

    QList<QAction *> m_actions;
    QHash<QString, QAction *> m_actionByName;
    QMenu *m_detailMenu = nullptr;
    QMenu *m_printMenu = nullptr;
    QList<FilterRow> m_queryRows;
    QString m_primedDataNo;
    QList<SqlFieldRow> m_primedRows;
    bool m_initialised = false;
    bool m_administrator = false;
    bool m_entered = false;
    bool m_closing = false;
};

} // namespace tolvex
