#pragma once

#include "bills/engine/BillDescriptor.h"
#include "bills/engine/BillLifecycle.h"
#include "bills/engine/BillState.h"
#include "foundation/forms/ui/TfrmRootMDI.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QGridLayout;
class QLabel;
class QToolBar;
class QToolButton;

namespace tolvex {

class DataBinder;
class DataGrid;
class DataSet;
class DataSetModel;
class ReportDataSource;

// The window of one bill: a header (the master row) above the grid of its
// lines, a toolbar of bill actions, a bottom panel with the audit data and
// three stamps (audited, red copy, red-reversed). It is configured by the
// bill's descriptor; the life cycle itself (save, delete, audit, red
// reversal, un-audit) is the engine's (bills::BillLifecycle), so the window
// only shows, asks and logs.
class TfrmRootOrder : public TfrmRootMDI
{
    Q_OBJECT
public:
    explicit TfrmRootOrder(const bills::BillDescriptor &desc, QWidget *parent = nullptr);
    ~TfrmRootOrder() override;

    const bills::BillDescriptor &descriptor() const { return m_desc; }

    // ---- properties -------------------------------------------------------
    QString BillName() const { return m_desc.billName; }
    QString MainSQL() const { return strMsql; }
    QString DetailSQL() const { return strDSql; }
    QString MTableID() const { return strMTableID; }
    QString DTableID() const { return strDTableID; }
    QString MTableIDValue() const { return strMTableIDValue; }
    void setMTableIDValue(const QString &v) { strMTableIDValue = v; }
    QStringList SumFieldlist() const { return m_desc.footerColumns; }
    int intEdit = 0;
    bills::WindowMode mode() const { return m_mode; }

    // ---- components -------------------------------------------------------
    DataSet *dtsMain() const { return m_main; }
    DataSet *dtsDetail() const { return m_detail; }
    DataGrid *dbgDetail() const { return m_grid; }
    DataBinder *binder() const { return m_binder; }
    QToolBar *suitbHead() const { return m_toolbar; }
    QWidget *pnlMain() const { return m_pnlMain; }
    QWidget *pnlBottom() const { return m_pnlBottom; }
    QLabel *imgCheck() const { return m_imgCheck; }
    QLabel *imgRed() const { return m_imgRed; }
    QLabel *imgHasRed() const { return m_imgHasRed; }
    // The header box of a master column (nullptr when the header has none).
    QWidget *headerControl(const QString &column) const;

    // ---- hooks ------------------------------------------------------------
    virtual void OpenOrder();
    virtual void NewOrder();
    virtual void EditOrder();
    virtual void BrowseOrder();
    virtual void RefreshOrder();
    virtual void SetFooterSum();
    virtual void SetsuiToolar(int mode);
    // Save, audit, red reversal and un-audit through the engine: true on
    // success, else `error` holds the text that was logged.
    virtual bool SaveOrder(int flag, QString &error);
    virtual bool OrderCheck(QString &error);
    virtual bool OrderRed(QString &error);
    virtual bool OrderUnCheck(QString &error);

    // ---- actions ----------------------------------------------------------
    void bAddExecute();
    void bEditExecute();
    void bDeleteLineExecute();
    void bDeleteOrderExecute();
    void bCancelExecute();
    void bSaveExecute();
    void bCheckExecute();
    void bRedExecute();
    void bUnCheckExecute();
    virtual void bQueryExecute();
    void bFirOrderExecute();
    void bPreOrderExecute();
    void bNextOrderExecute();
    void bLastOrderExecute();
    void bExcelExecute();
    // The button part of "打印": the window's default template (the
    // shipped one, else the first of the drop-down).
    void bPrintExecute();
    // Writes the shown bill's copy files and logs the copy.
    void bCopyExecute();
    // Opens the bill this one generated at its audit (receipt or payment).
    void bGeneratedExecute();

    // The actions that change a bill (none of them in a viewer).
    static bool isWritingAction(QStringView name);

    // Shows a stored bill in browse mode.
    void showBill(const QString &orderNo);

    // ---- root overrides ---------------------------------------------------
    void IniForm() override;
    bool CanPrint() override;
    void PrintMenuClick(QAction *item) override;
    QList<QPair<QString, const ReportDataSource *>> reportSources() override;
    void SetReportVar(QVariantMap &variables) override;
    // While a template prints, the lines follow its own line order (when it
    // gives one); afterwards they are in SerialNo order again.
    void printDataOpening(const ReportTemplate &report) override;
    void printDataClosed() override;

signals:
    // The master was opened again (a bill shown, saved, audited ...).
    void billShown(const QString &orderNo);

protected:
    bool FormCloseQuery() override;
    // The header's grid: the number, date and operator, then the
    // descriptor's boxes; an entry bill adds its own below.
    QGridLayout *headerGrid() const { return m_headerGrid; }
    // After the master and the lines opened; the action states are set.
    virtual void dtsMainAfterOpen();
    virtual void dtsDetailAfterOpen();
    // A line appended to the grid.
    virtual void dtsDetailAfterInsert();
    // Pads the lines with blank rows up to 30.
    void padLines();
    // The engine on the window's connection for the logged-in operator.
    bills::BillLifecycle lifecycle() const;
    // Opens the master on a number (empty: no bill) and then the lines.
    bool openMaster(const QString &orderNo);
    // Message boxes of an outcome.
    void showOutcome(const bills::BillOutcome &o);
    // The rights of the operator on the eight actions.
    bills::ActionRights rights() const;
    void applyActionStates();
    // After a save, an action or a picker: the focus goes back to the grid or
    // the field it was in when it is no longer inside the window, so that
    // the bill's keys keep working.
    void returnFocus();
    // A cell still being typed hands its value to the lines.
    void commitTypedCell();
    // The export file name without ending; empty to cancel.
    virtual QString askExportFileName();
    // Goods the save creates with the bill (an import's new goods).
    virtual QList<bills::NewGoods> pendingGoods() const { return {}; }
    virtual void clearPendingGoods() {}
    // Where the generated bill of the shown bill is opened (class, number).
    virtual QPair<QString, QString> generatedBill() const;

    QString strMsql;
    QString strDSql;
    QString strMTableID;
    QString strDTableID;
    QString strMTableIDValue;
    int intSeria = 0;

private:
    QAction *defaultPrintItem();
    void buildToolbar();
    void buildHeader(QGridLayout *grid);
    void navigate(const QString &sql, int which);

    const bills::BillDescriptor &m_desc;
    bills::WindowMode m_mode = bills::WindowMode::Browse;
    DataSet *m_main = nullptr;
    DataSet *m_detail = nullptr;
    DataSetModel *m_detailModel = nullptr;
    DataGrid *m_grid = nullptr;
    DataBinder *m_binder = nullptr;
    QToolBar *m_toolbar = nullptr;
    QWidget *m_pnlMain = nullptr;
    QWidget *m_pnlBottom = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_imgCheck = nullptr;
    QLabel *m_imgRed = nullptr;
    QLabel *m_imgHasRed = nullptr;
    QHash<QString, QWidget *> m_controls;
    QGridLayout *m_headerGrid = nullptr;
    std::unique_ptr<ReportDataSource> m_masterSource;
    std::unique_ptr<ReportDataSource> m_detailSource;
    bills::StoredFlags m_stored;
    QString m_shownBeforeNew;
    QPointer<QWidget> m_focusHome;
    bool m_syncing = false;
};

} // namespace tolvex
