#pragma once

#include "desktop/MainDockRules.h"
#include "foundation/forms/ui/TfrmRootMDI.h"

#include <QPointer>

class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLineSeries;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QChart;
class QChartView;

namespace tolvex {

class TfrmMain;

// The simple desktop: the daily turnover curve, the notices and birthdays,
// the operator's memos, the bills waiting for audit and the business summary
// of a period; a click on a line opens the window that deals with it.
class TfrmMainDock : public TfrmRootMDI
{
    Q_OBJECT
public:
    explicit TfrmMainDock(QWidget *owner = nullptr);
    ~TfrmMainDock() override;

    void IniForm() override;

    // ---- the lists and the curve ------------------------------------------
    void LoadMemos();
    void LoadNotices();
    void LoadUncheckedBills();
    void LoadDaySummary();
    // Reopens the turnover curve for its period.
    void BindChart();
    void UnbindChart();
    // "查询" of the curve and of the messages.
    void cxButton4Click();
    void cxButton5Click();
    // A click on a line of one of the lists.
    void listClicked(QTreeWidget *list, QTreeWidgetItem *item);

    // ---- parts --------------------------------------------------------------
    QTreeWidget *noticeList() const { return m_notices; }
    QTreeWidget *memoList() const { return m_memos; }
    QTreeWidget *billList() const { return m_bills; }
    QTreeWidget *summaryList() const { return m_summary; }
    QGroupBox *curveGroup() const { return m_curveGroup; }
    QLineSeries *turnoverSeries() const { return m_series; }
    QDateEdit *messageBegin() const { return m_begin; }
    QDateEdit *messageEnd() const { return m_end; }
    QDateEdit *curveBegin() const { return m_sBegin; }
    QDateEdit *curveEnd() const { return m_sEnd; }
    bool seesShopMoney() const { return m_seeShopMoney; }
    bool seesMonthMoney() const { return m_seeMonthMoney; }

private:
    QGroupBox *makeGroup(const QString &name, const QString &caption);
    // The two dates of a period ("<prefix>BeginDate", "<prefix>EndDate") and
    // its query button.
    QHBoxLayout *makePeriodBar(QGroupBox *group, const QString &prefix, const QString &buttonName, QDateEdit *&begin,
                               QDateEdit *&end, void (TfrmMainDock::*query)());
    QTreeWidget *makeList(const QString &name, const QString &caption, int columns);
    void fill(QTreeWidget *list, const QList<desk::DockLine> &lines);
    bool periodValid(QDateEdit *begin, QDateEdit *end);
    // Runs one load; a failure shows the database's reason.
    bool guarded(const std::function<void()> &load);
    // Closes an open window of a form name and opens its class anew.
    QWidget *reopen(const QString &formName, const QString &className);

    QPointer<TfrmMain> m_main;
    QGroupBox *m_curveGroup = nullptr;
    QGroupBox *m_messageGroup = nullptr;
    QDateEdit *m_sBegin = nullptr;
    QDateEdit *m_sEnd = nullptr;
    QDateEdit *m_begin = nullptr;
    QDateEdit *m_end = nullptr;
    QChartView *m_chartView = nullptr;
    QChart *m_chart = nullptr;
    QLineSeries *m_series = nullptr;
    QTreeWidget *m_notices = nullptr;
    QTreeWidget *m_memos = nullptr;
    QTreeWidget *m_bills = nullptr;
    QTreeWidget *m_summary = nullptr;
    bool m_seeShopMoney = false;
    bool m_seeMonthMoney = false;
};

} // namespace tolvex
