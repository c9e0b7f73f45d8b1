#pragma once

#include "foundation/forms/ui/TfrmRootMDI.h"
#include "platform/grid/DataGrid.h"
#include "reports/ReportQuery.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;
class ModelReportDataSource;

// The one window of every query, summary and analysis report: a filter panel,
// the explanation of the current condition, and a read-only grid with footer
// sums, all read from the window's definition.
class TfrmRootReport : public TfrmRootMDI
{
    Q_OBJECT
public:
    explicit TfrmRootReport(const ReportDefinition &definition, QWidget *parent = nullptr);
    ~TfrmRootReport() override;

    const ReportDefinition &definition() const { return m_query.definition(); }
    ReportQuery &query() { return m_query; }
    DataSet *dtsReport() const { return m_data; }
    DataGrid *dbgReport() const { return m_grid; }
    QString explainText() const;
    // The panel edit of a column and operator code (dates: 31 start, 32 end).
    QLineEdit *panelEdit(const QString &hint, int tag = 0) const;
    // Picked type codes of the type pickers (8 supplier, 9 client, 10 goods).
    void setTypeCode(int picker, const QString &code) { m_typeCodes.insert(picker, code); }
    QString typeCode(int picker) const { return m_typeCodes.value(picker); }
    // The look-up of a panel edit with a picker (double click or Enter): the
    // typed text is looked up, or the select dialog or type tree opens; the
    // chosen row's name fills the edit. False when nothing was chosen.
    bool pickPanelValue(QLineEdit *edit);
    bool simpleMode() const;

    // ---- operations ---------------------------------------------------------
    void IniForm() override;
    void initDbGrid(DataGrid *grid, const QString &dataNo) override;
    void SetReportVar(QVariantMap &variables) override;
    bool CanPrint() override;
    QList<QPair<QString, const ReportDataSource *>> reportSources() override;
    void ensureDefaultReport() override;
    // While a template prints, the rows follow its own row order (when it
    // gives one and the window may be re-sorted); afterwards the operator's
    // order comes back.
    void printDataOpening(const ReportTemplate &report) override;
    void printDataClosed() override;

    virtual void SetReportFooter();
    virtual void ApplyAdvancedQuery();
    // A period shortcut: in simple mode the panel dates are set and the query
    // runs; otherwise the period joins the conditions in force.
    virtual void ApplyQueryPeriod(bool simple, const PeriodRange &range);
    virtual void ShowDrillDown(int viewType);
    // Opens the bill window of a bill-kind name on the number waiting in the
    // hand-over; a kind whose window is not available is refused with a message.
    virtual bool OpenBillByKind(const QString &kindName);

    void suiBtQueryClick();
    void applyPeriodShortcut(PeriodShortcut shortcut);
    void refresh();
    void exportTo(const QString &fileName);

    // The date a period shortcut counts from (the server's; tests set it).
    void setToday(const QDate &today) { m_today = today; }

protected:
    // Shows or hides a button of the tool bar, found by its object name.
    void setToolButtonVisible(const QString &objectName, bool visible);
    // An editable grid (cells editable where the column allows) instead of a
    // read-only one that selects whole rows.
    void setGridEditable(bool editable);
    // After every successful opening of the report's rows.
    virtual void reportOpened() {}
    bool costVisible() const { return m_costVisible; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool FormKeyDown(QKeyEvent *event) override;
    // Opens a window of a class, replacing an open one of the same name.
    virtual QWidget *openReplacing(const QString &className);

private:
    void buildPanel();
    bool runQuery();
    void showExplain();
    void sortMarkingChanged();
    QDate today();
    void openBillWindow(const QString &billClass, const QString &orderNo);

    ReportQuery m_query;
    DataSet *m_data = nullptr;
    DataSetModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
    QWidget *m_panel = nullptr;
    QWidget *m_explainPanel = nullptr;
    QLabel *m_explain = nullptr;
    QPushButton *m_queryButton = nullptr;
    QToolButton *m_modeButton = nullptr;
    QToolButton *m_detailButton = nullptr;
    QToolButton *m_billButton = nullptr;
    QToolButton *m_explainButton = nullptr;
    QList<QPair<PanelField, QLineEdit *>> m_edits;
    QList<QPair<PanelField, QCheckBox *>> m_checks;
    QHash<int, QString> m_typeCodes;
    std::unique_ptr<ModelReportDataSource> m_printSource;
    // The operator's sort marks while a template's own row order prints.
    std::optional<QList<DataGrid::SortKey>> m_sortBeforePrint;
    QDate m_today;
    bool m_costVisible = false;
};

} // namespace tolvex
