#pragma once

#include "database/Schema.h"
#include "foundation/forms/ui/TfrmRoot.h"
#include "foundation/session/Session.h"
#include "foundation/reports/PrintService.h"
#include "foundation/reports/ReportTemplates.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"
#include "tests/platform/ReportTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tolvex::test {

// Records every message box and answers with `answer`.
struct MessageLog
{
    QList<MessageRequest> requests;
    MessageResult answer = MessageResult::Yes;
    MessageHandler previous;
    MessageLog()
    {
        previous = setMessageHandler([this](const MessageRequest &r) {
            requests << r;
            return answer;
        });
    }
    ~MessageLog() { setMessageHandler(previous); }
    QStringList texts() const
    {
        QStringList out;
        for (const MessageRequest &r : requests)
            out << r.text;
        return out;
    }
};

// Prints go to a PDF file instead of a printer while this lives.
struct PdfPrinter
{
    QString file;
    int jobs = 0;
    PrinterFactory previous;
    explicit PdfPrinter(const QString &path) : file(path)
    {
        previous = setPrinterFactory([this]() {
            ++jobs;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            return printer;
        });
    }
    ~PdfPrinter() { setPrinterFactory(previous); }
};

// Chooses template `reportNo` in a window's print menu, printing into the
// PDF, and checks that the fragments print in this order.
inline void expectPrintedInOrder(TfrmRoot &window, int reportNo, PdfPrinter &pdf, const QStringList &fragments)
{
    QAction item;
    item.setObjectName(QStringLiteral("Pm%1").arg(reportNo));
    const int jobs = pdf.jobs;
    window.PrintMenuClick(&item);
    ASSERT_EQ(pdf.jobs, jobs + 1);
    const QString text = pdfPageTexts(pdf.file).join(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const QString &f : fragments) {
        const qsizetype found = text.indexOf(f, at);
        ASSERT_GE(found, 0) << f.toStdString() << " missing or out of order\n" << text.toStdString();
        at = found + 1;
    }
}

// Watches for a modal window (see whenModal); a watch that never saw its
// window fails the test that set it.
struct ModalWatch
{
    QTimer *timer = nullptr;
    QString what;
    bool fired = false;
};

inline QList<std::shared_ptr<ModalWatch>> &modalWatches()
{
    static QList<std::shared_ptr<ModalWatch>> watches;
    return watches;
}

// Stops the watches of a test; those that never fired are failures.
inline void finishModalWatches()
{
    for (const auto &w : modalWatches()) {
        if (!w->fired)
            ADD_FAILURE() << "no modal " << w->what.toStdString() << " appeared";
        delete w->timer;
    }
    modalWatches().clear();
}

// Runs `act` on the modal window of type W as soon as it shows (the caller
// then starts what opens it). `act` must close the window.
template <typename W>
void whenModal(std::function<void(W *)> act)
{
    auto watch = std::make_shared<ModalWatch>();
    watch->what = QString::fromLatin1(W::staticMetaObject.className());
    watch->timer = new QTimer;
    watch->timer->setInterval(5);
    ModalWatch *raw = watch.get();
    QObject::connect(watch->timer, &QTimer::timeout, [raw, act]() {
        if (raw->fired)
            return;
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            raw->fired = true;
            raw->timer->stop();
            act(w);
        }
    });
    watch->timer->start();
    modalWatches() << watch;
}

// Shows a window and makes it the active one, so that its shortcuts work.
inline void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

// One account set per test suite; every test starts with the template,
// operator and rights tables empty but for an administrator ("001", code
// "system") and an operator ("002", code "op").
class ReportDb : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_db = new ScratchDatabase(QStringLiteral("rpt"), Books::Schema);
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        conn().execBatch(QStringLiteral("DELETE FROM XTReport; DELETE FROM XTOPRight; DELETE FROM JBUser; "
                                        "DELETE FROM XTModule; DELETE FROM XTSysRight"));
        conn().execBatch(QStringLiteral(
            "INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('001', 'system', '管理员甲', 1);"
            "INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('002', 'op', '操作员乙', 0)"));
        login(QStringLiteral("001"), QStringLiteral("system"), QStringLiteral("管理员甲"));
    }
    void TearDown() override
    {
        finishModalWatches();
        session().reset();
    }

    static Connection &conn() { return s_db->conn(); }

    static void login(const QString &no, const QString &code, const QString &name)
    {
        session().strUserNo = no;
        session().strUserCode = code;
        session().strUserName = name;
    }

    static int templateCount()
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTReport")).toInt();
    }

    // A small valid template whose report title is `title`.
    static QByteArray sampleXml(const QString &title)
    {
        ReportTemplate t;
        t.title = title;
        t.bands << bandOf(BandType::ReportTitle, QStringLiteral("ReportTitle1"), 10,
                          {textAt(QStringLiteral("Text1"), 0, 0, 100, 8, title)});
        return writeReportXml(t);
    }

    static int addTemplate(const QString &module, const QString &name, bool isDefault = false)
    {
        return insertReportTemplate(conn(), module, name, sampleXml(name), isDefault);
    }

    static inline ScratchDatabase *s_db = nullptr;
};

} // namespace tolvex::test
