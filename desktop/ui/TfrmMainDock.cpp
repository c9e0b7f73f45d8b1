/*
 * Shows a line chart of daily amounts above four lists, each half with its own period and query
 * button. The constructor only builds the widgets; IniForm() sets the dates and reads the
 * operator's rights before it calls the loads, because each load takes its period from the date
 * fields. Database work goes through guarded(), which turns a DbError into a message and lets the
 * rest of the page carry on. A click on a list line turns its key into a query condition, hands
 * that over and has reopen() create the target window in the main window.
 */
#include "desktop/ui/TfrmMainDock.h"

#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/ui/Messages.h"
#include "reports/ReportQuery.h"
#include "reports/ui/TfrmRootReport.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace tolvex {

TfrmMainDock::TfrmMainDock(QWidget *owner) : TfrmRootMDI(owner)
{
    setObjectName(QStringLiteral("frmMainDock"));
    setWindowTitle(tr("简易桌面"));
    // The walk up the parents ends at the first TfrmMain. Without one m_main stays null: reopen()
    // then opens nothing, and LoadDaySummary() falls back on the session's flag.
    for (QWidget *p = owner; p && !m_main; p = p->parentWidget())
        m_main = qobject_cast<TfrmMain *>(p);

    auto *v = new QVBoxLayout(this);

    // The turnover curve.
    m_curveGroup = makeGroup(QStringLiteral("dxLayoutGroup2"), tr("日营业额曲线图"));
    auto *cv = new QVBoxLayout;
    // makePeriodBar() sets m_sBegin and m_sEnd through its reference parameters, so they are null
    // until this call.
    cv->addLayout(makePeriodBar(m_curveGroup, QStringLiteral("dtS"), QStringLiteral("cxButton4"), m_sBegin, m_sEnd,
                                &TfrmMainDock::cxButton4Click));
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_series = new QLineSeries;
    m_series->setObjectName(QStringLiteral("LineSeries1"));
    m_series->setPointLabelsVisible(true);
    m_series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    QPen pen = m_series->pen();
    pen.setWidth(2);
    m_series->setPen(pen);
    // The chart owns the series from here on, and the view below owns the chart. BindChart()
    // therefore refills this one series and never creates another.
    m_chart->addSeries(m_series);
    m_chartView = new QChartView(m_chart, m_curveGroup);
    m_chartView->setObjectName(QStringLiteral("dbChartLine"));
    m_chartView->setMinimumHeight(220);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    cv->addWidget(m_chartView, 1);
    // Row 0 of the grid holds the close button that makeGroup() put there, so the content goes
    // into row 1. The cast relies on makeGroup() having installed a QGridLayout.
    static_cast<QGridLayout *>(m_curveGroup->layout())->addLayout(cv, 1, 0);
    v->addWidget(m_curveGroup, 1);

    // The messages.
    m_messageGroup = makeGroup(QStringLiteral("dxLayoutGroup3"), tr("系统消息"));
    auto *mv = new QVBoxLayout;
    mv->addLayout(makePeriodBar(m_messageGroup, QStringLiteral("dt"), QStringLiteral("cxButton5"), m_begin, m_end,
                                &TfrmMainDock::cxButton5Click));
    auto *lists = new QHBoxLayout;
    m_notices = makeList(QStringLiteral("cxListView2"), tr("公告信息"), 3);
    m_memos = makeList(QStringLiteral("cxListView3"), tr("个人备忘录"), 3);
    m_bills = makeList(QStringLiteral("cxListView9"), tr("待审核单据"), 3);
    // Two columns leave no room for a key, so listClicked() finds none here and a click on this
    // list opens nothing.
    m_summary = makeList(QStringLiteral("cxListView5"), tr("经营情况"), 2);
    for (QTreeWidget *l : {m_notices, m_memos, m_bills, m_summary})
        lists->addWidget(l);
    mv->addLayout(lists, 1);
    static_cast<QGridLayout *>(m_messageGroup->layout())->addLayout(mv, 1, 0);
    v->addWidget(m_messageGroup, 1);
    resize(900, 640);
}

TfrmMainDock::~TfrmMainDock() = default;

// `begin` and `end` are references to the caller's pointers and are overwritten with the new
// fields. `query` is the member function that the button calls on this form.
QHBoxLayout *TfrmMainDock::makePeriodBar(QGroupBox *group, const QString &prefix, const QString &buttonName,
                                         QDateEdit *&begin, QDateEdit *&end, void (TfrmMainDock::*query)())
{
    auto *bar = new QHBoxLayout;
    begin = new QDateEdit(group);
    begin->setObjectName(prefix + QStringLiteral("BeginDate"));
    end = new QDateEdit(group);
    end->setObjectName(prefix + QStringLiteral("EndDate"));
    for (QDateEdit *e : {begin, end}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    auto *button = new QPushButton(tr("查询"), group);
    button->setObjectName(buttonName);
    connect(button, &QPushButton::clicked, this, query);
    bar->addWidget(new QLabel(tr("开始时间："), group));
    bar->addWidget(begin);
    bar->addWidget(new QLabel(tr("结束时间："), group));
    bar->addWidget(end);
    bar->addWidget(button);
    bar->addStretch(1);
    return bar;
}

QGroupBox *TfrmMainDock::makeGroup(const QString &name, const QString &caption)
{
    auto *g = new QGroupBox(caption, this);
    g->setObjectName(name);
    auto *grid = new QGridLayout(g);
    // The header button takes the group off the desktop while it stays open.
    auto *off = new QToolButton(g);
    off->setObjectName(name + QStringLiteral("Close"));
    off->setText(QStringLiteral("×"));
    off->setAutoRaise(true);
    off->setToolTip(tr("关闭"));
    // The group is hidden, not deleted: the lists, dates and chart inside it stay valid, and the
    // loads may go on filling them.
    connect(off, &QToolButton::clicked, g, &QWidget::hide);
    grid->addWidget(off, 0, 0, Qt::AlignRight);
    return g;
}

namespace {

// The shown columns as wide as their captions and lines, and the list as
// wide as its shown columns: no caption or line is cut, in either edition.
void fitDockListColumns(QTreeWidget *list)
{
    // Starts with what is not a column: the frame on both sides, room for the vertical scroll bar
    // and 4 spare pixels. With a frame of 1, a bar of 16 and columns of 120 and 80 the list gets 2
    // + 16 + 4 + 200 = 222 pixels.
    int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() + 4;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c))
            continue;
        list->resizeColumnToContents(c);
        width += list->columnWidth(c);
    }
    list->setMinimumWidth(width);
}

} // namespace

QTreeWidget *TfrmMainDock::makeList(const QString &name, const QString &caption, int columns)
{
    auto *l = new QTreeWidget(this);
    l->setObjectName(name);
    l->setColumnCount(columns);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(columns == 3 ? QStringList{caption, QString(), QString()} : QStringList{caption, QString()});
    // The third column carries the key of a line for listClicked(); the user does not see it.
    if (columns == 3)
        l->setColumnHidden(2, true);
    else
        l->setColumnWidth(1, 60);
    // The list is captured along with the form, so one handler serves all four lists and can tell
    // which was clicked.
    connect(l, &QTreeWidget::itemClicked, this, [this, l](QTreeWidgetItem *item) { listClicked(l, item); });
    fitDockListColumns(l);
    return l;
}

// Appends and does not clear, so that LoadNotices() can put two results into one list; the callers
// empty the list first. The key is dropped where the list has no third column. The widths are
// fitted again even when `lines` is empty.
void TfrmMainDock::fill(QTreeWidget *list, const QList<desk::DockLine> &lines)
{
    for (const desk::DockLine &line : lines) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, line.caption);
        item->setText(1, line.text);
        if (list->columnCount() > 2)
            item->setText(2, line.key);
    }
    fitDockListColumns(list);
}

// Catches DbError alone; any other exception passes on to the caller. Lines added before the
// failure stay. The result matters to BindChart(), which must not draw from a failed query.
bool TfrmMainDock::guarded(const std::function<void()> &load)
{
    try {
        load();
        return true;
    } catch (const DbError &e) {
        showMessage(MessageIcon::Critical, tr("错误"), e.reason(), this);
        return false;
    }
}

// ---------------------------------------------------------------------------
// Show

void TfrmMainDock::IniForm()
{
    TfrmRootMDI::IniForm();
    // The local date is the fallback: if the server cannot be asked, the date fields still get a
    // usable period.
    QDate today = QDate::currentDate();
    guarded([&] {
        today = GetServerTime(connection()).date();
        OperatorRights rights(connection(), session());
        // Both flags are false until read here, so a failure before this point leaves the summary
        // unloaded and the curve hidden.
        m_seeShopMoney = rights.hasModuleRight(QStringLiteral("SeeShopMoney"));
        m_seeMonthMoney = rights.hasModuleRight(QStringLiteral("SeeMonthMoney"));
        // Runs last in the block, so a failure here no longer costs the server's date or the
        // rights.
        desk::EnsureAllOrderView(connection());
    });
    // Both periods reach 15 days back: on the 20th of a month they begin on the 5th. The loads
    // below read these fields, so the dates must be set first.
    for (QDateEdit *e : {m_begin, m_sBegin})
        e->setDate(today.addDays(-15));
    for (QDateEdit *e : {m_end, m_sEnd})
        e->setDate(today);
    LoadMemos();
    LoadNotices();
    LoadUncheckedBills();
    if (m_seeShopMoney)
        LoadDaySummary();
    // Without this right the curve's query is not run at all; its query button disappears with the
    // group.
    if (!m_seeMonthMoney) {
        m_curveGroup->hide();
        return;
    }
    BindChart();
}

// The hint is already shown when this returns false, so the callers simply leave and the old
// contents remain.
bool TfrmMainDock::periodValid(QDateEdit *begin, QDateEdit *end)
{
    if (begin->date().isValid() && end->date().isValid())
        return true;
    ShowHintMsg(tr("请选择开始日期和结束日期！"), this);
    return false;
}

void TfrmMainDock::LoadMemos()
{
    // Cleared outside guarded(): after a failed load the list is empty instead of showing lines of
    // an earlier period.
    m_memos->clear();
    guarded([&] { fill(m_memos, desk::loadMemos(connection(), m_begin->date(), m_end->date(), session().strUserNo)); });
}

// The notices follow the chosen period, the birthdays the server's current date and the session's
// number of days ahead. Both share one guarded() call: if the notices fail, the birthdays are not
// asked for; if only the birthdays fail, the notices stay.
void TfrmMainDock::LoadNotices()
{
    m_notices->clear();
    guarded([&] {
        fill(m_notices, desk::loadNotices(connection(), m_begin->date(), m_end->date()));
        fill(m_notices, desk::loadBirthdays(connection(), GetServerTime(connection()).date(), session().intAlarmBeforeDay));
    });
}

void TfrmMainDock::LoadUncheckedBills()
{
    m_bills->clear();
    guarded([&] { fill(m_bills, desk::loadUncheckedBills(connection(), m_begin->date(), m_end->date())); });
}

void TfrmMainDock::LoadDaySummary()
{
    m_summary->clear();
    // With a main window the visibility of its menu item "NQT" decides; the session's flag counts
    // only when the form stands alone.
    const bool till = m_main ? m_main->isMenuItemVisible(QStringLiteral("NQT")) : session().blnPosFlag;
    guarded([&] { fill(m_summary, desk::loadDaySummary(connection(), m_begin->date(), m_end->date(), till)); });
}

// Empties the series but leaves it in the chart. The axes have to go, as BindChart() adds a new
// pair each time and they would pile up.
void TfrmMainDock::UnbindChart()
{
    m_series->clear();
    for (QAbstractAxis *axis : m_chart->axes())
        m_chart->removeAxis(axis);
}

void TfrmMainDock::BindChart()
{
    QList<desk::TurnoverPoint> points;
    // The points are fetched before the chart is touched, so a failed query keeps the previous
    // curve, unlike the lists.
    if (!guarded([&] { points = desk::turnoverByDay(connection(), m_sBegin->date(), m_sEnd->date()); }))
        return;
    UnbindChart();
    auto *x = new QBarCategoryAxis(m_chart);
    auto *y = new QValueAxis(m_chart);
    double top = 0;
    for (int i = 0; i < points.size(); ++i) {
        const double amount = points.at(i).amount.toString(2).toDouble();
        x->append(points.at(i).day.toString(QStringLiteral("yyyy-MM-dd")));
        // The x value is the point's index, which is where the category axis places the day
        // appended at that index. Amounts of 100, 200 and 80 become (0, 100), (1, 200) and (2,
        // 80).
        m_series->append(i, amount);
        top = std::max(top, amount);
    }
    // Leaves 15 percent above the highest point for its label: a top of 200 gives 0 to 230. With
    // no positive amount the range is 0 to 1, as it must not be empty.
    y->setRange(0, top > 0 ? top * 1.15 : 1);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);
    // An axis can be attached only after it was added to the chart.
    m_series->attachAxis(x);
    m_series->attachAxis(y);
}

void TfrmMainDock::cxButton4Click()
{
    if (!periodValid(m_sBegin, m_sEnd))
        return;
    BindChart();
}

void TfrmMainDock::cxButton5Click()
{
    if (!periodValid(m_begin, m_end))
        return;
    LoadMemos();
    LoadNotices();
    LoadUncheckedBills();
    // Uses the right as read by IniForm(); it is not asked again for each query.
    if (m_seeShopMoney)
        LoadDaySummary();
}

// ---------------------------------------------------------------------------
// Clicks

QWidget *TfrmMainDock::reopen(const QString &formName, const QString &className)
{
    // Returns null without a main window or when the open window refuses to close, so callers must
    // check before using the result.
    if (!m_main)
        return nullptr;
    for (QWidget *w : m_main->mdiChildren()) {
        if (w->objectName() != formName)
            continue;
        // Closing may already destroy the sub-window or the form. The guarded pointers turn null
        // then, which prevents a second delete. Deleting the sub-window takes the form inside it
        // along, hence the `else`.
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QPointer<QWidget> window = w;
        if (!m_main->hooks().closeBusinessWindow(w))
            return nullptr;  // it stays open with its own changes
        if (sub)
            delete sub.data();
        else if (window)
            delete window.data();
        break;
    }
    return m_main->openWindow(className, OpenMode::MdiSingle);
}

void TfrmMainDock::listClicked(QTreeWidget *list, QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString key = list->columnCount() > 2 ? item->text(2) : QString();
    // The condition travels through the session and has to be set before reopen(), so that the new
    // window can find it while it opens.
    auto handOver = [](const QueryCondition &c) {
        session().strDrillQuery = c.sql;
        session().drillParams = c.params;
    };
    // Called after reopen() whether or not a window came up, so that a window opened later by
    // other means does not pick up this condition.
    auto dropHandOver = [] {
        session().strDrillQuery.clear();
        session().drillParams.clear();
    };
    if (list == m_notices && !key.isEmpty()) {
        if (key.startsWith(QLatin1String("BH:"))) {
            handOver(desk::cardDrill(key));
            reopen(QStringLiteral("frmCardsInfo"), QStringLiteral("TfrmCardsInfo"));
        } else {
            handOver(desk::noticeDrill(key));
            reopen(QStringLiteral("frmAfficheInfo"), QStringLiteral("TfrmAfficheInfo"));
        }
        dropHandOver();
    } else if (list == m_memos && !key.isEmpty()) {
        handOver(desk::memoDrill(key));
        reopen(QStringLiteral("frmFZMemory"), QStringLiteral("TfrmFZMemory"));
        dropHandOver();
    } else if (list == m_bills && !item->text(0).isEmpty()) {
        // The line carries the stored kind; the summary's statement shows
        // the kind in the edition's language and is limited by that.
        const QString kind = billKindShown(key.isEmpty() ? item->text(0) : key);
        // Here the window must exist first: the condition is handed over after reopen(), not
        // through the session fields above. The cast also gives null when reopen() returned null.
        auto *report = qobject_cast<TfrmRootReport *>(
            reopen(QStringLiteral("frmQryAllOrderMsg"), QStringLiteral("TfrmQryAllOrderMsg")));
        if (!report)
            return;
        report->init();
        setPendingDrill(desk::uncheckedBillsDrill(kind), QString());
        if (QLineEdit *e = report->panelEdit(QStringLiteral("OrderType"), 23))
            e->setText(kind);
        // The query runs last, once the condition and the kind are in place.
        report->suiBtQueryClick();
        report->raise();
    }
}

} // namespace tolvex
