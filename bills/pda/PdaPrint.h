#pragma once

#include "foundation/reports/PrintService.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QChar>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace tolvex {

class Connection;

// The bills a hand-held terminal may have printed, by the request's first
// character: "1" a sales delivery, "2" a stock transfer, "3" a stock count.
struct PdaBillKind
{
    QChar kind;
    const char *table;        // master table
    const char *masterSql;    // named SQL of the master row
    const char *detailSql;    // named SQL of the lines
    const char *detailCSSql;  // named SQL of the lines by colour and size (English edition)
    const char *templateFile; // in the home folder's PDAPrint/
    const char *caption;      // as the template list names it
};
const QList<PdaBillKind> &pdaBillKinds();
const PdaBillKind *pdaBillKind(QChar kind);

// A request line holds at most this many bytes before its CR LF; a
// connection that sends nothing for the idle time is closed.
inline constexpr int kPdaMaxLineBytes = 64;
inline constexpr int kPdaIdleMilliseconds = 10000;

// What the bytes received on one connection amount to. A line ends at CR LF,
// or at the close of the connection when the terminal closes first.
struct PdaLine
{
    enum class State { Waiting, Request, Empty, UnknownKind, TooLong };
    State state = State::Waiting;
    QChar kind;
    QString orderNo;
    QString text; // the line as received (Latin-1), for the log
};
PdaLine readPdaLine(const QByteArray &received, bool closed);

// The template files: PDAPrint/ below the home folder. A missing file gets
// the default layout of its bill written first.
QString pdaTemplatePath(const PdaBillKind &kind);
ReportTemplate pdaDefaultTemplate(const PdaBillKind &kind);
bool loadPdaTemplate(const PdaBillKind &kind, ReportTemplate *report, QString *error);
bool savePdaTemplate(const PdaBillKind &kind, const QByteArray &xml, QString *error);

// One bill as its template reads it: the master row, the lines and, in the
// English edition, the lines by colour and size. The last stay closed in the
// Chinese edition and where the account set has no statement for them (books
// made before they were shipped), so such a bill prints without them.
struct PdaBill
{
    DataSet master;
    DataSet detail;
    DataSet detailCS;
};

// Opens the bill's data sets (values bound); false when the number names no
// bill of the kind. The lines come by SerialNo; the lines by colour and size
// by OrderNo, SerialNo, ColorName, SizeName when a row has both a colour and
// a size, else by SerialNo. Throws DbError, and DbError too when the master
// or the lines' named statement is missing.
bool openPdaBill(Connection &conn, const PdaBillKind &kind, const QString &orderNo, PdaBill &bill);

// The report sources over an open bill: its master row as masterSourceName(),
// its lines as detailSourceName() and, when open, the lines by colour and size
// as secondDetailSourceName(). The bill must outlive the sources.
class PdaBillSources
{
public:
    explicit PdaBillSources(const PdaBill &bill);
    const ReportSources &sources() const { return m_sources; }

private:
    std::vector<std::unique_ptr<CallbackReportDataSource>> m_owned;
    ReportSources m_sources;
};

// The lowest bill number of the kind (the designer's sample); empty when none.
QString firstPdaBillNo(Connection &conn, const PdaBillKind &kind);

// Prints one bill on the default printer without any dialog. The log line
// is "打印成功：" and the number, or what went wrong (nothing printed then).
struct PdaPrintResult
{
    bool printed = false;
    QString line;
    // Master rows of the bill opened for the request (0 when it names none).
    int billRows = 0;
};
PdaPrintResult printPdaBill(Connection &conn, QChar kind, const QString &orderNo);

// Listens on one address for the terminals' requests, each on a connection
// of its own, and prints them one after another on the main thread. It
// answers nothing and asks for no password: whoever reaches the address may
// have bills printed, so it listens only on the address it is given.
class PdaPrintServer : public QObject
{
    Q_OBJECT
public:
    using Printer = std::function<PdaPrintResult(QChar kind, const QString &orderNo)>;
    explicit PdaPrintServer(Printer printer, QObject *parent = nullptr);
    ~PdaPrintServer() override;

    // False with the reason when the text is no address of this machine or
    // the port is taken; listening is off then.
    bool listen(const QString &ip, const QString &port, QString *error);
    void close();
    bool isListening() const;
    QHostAddress serverAddress() const;
    quint16 serverPort() const;
    int pending() const { return int(m_queue.size()); }
    // How long a connection may stay silent (kPdaIdleMilliseconds unless set).
    void setIdleMilliseconds(int ms) { m_idleMs = ms; }

signals:
    void logged(const QString &line);
    // After each request taken from the queue, printed or not, with the
    // master rows of the bill it opened.
    void handled(bool printed, int billRows);

private:
    void accept();
    void received(QTcpSocket *socket, bool closed);
    void finish(QTcpSocket *socket);
    void printNext();

    Printer m_printer;
    QTcpServer *m_server = nullptr;
    QQueue<QPair<QChar, QString>> m_queue;
    bool m_printing = false;
    int m_idleMs = kPdaIdleMilliseconds;
};

} // namespace tolvex
