/*
 * Takes print requests over TCP and prints the bill they name through a report template. Bytes
 * collect on the socket until readPdaLine can judge them; a valid request joins the server's
 * queue, and printNext hands the queued requests one at a time to the printer function given at
 * construction. printPdaBill does such a print: it opens the bill's data sets, loads the template
 * (writing a default first when the file is missing) and prints. The kind table ties the steps
 * together with its table, statement and template names. Results leave the server through the
 * logged and handled signals.
 */
#include "bills/pda/PdaPrint.h"

#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "platform/AppPaths.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportXml.h"
#include "shared/Edition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tolvex {

namespace {

// Texts are translated when used, so captions that are merely marked in the kind table follow the
// translator installed at that moment.
QString pdaTr(const char *text) { return QCoreApplication::translate("tolvex::PdaPrint", text); }

BillReportField pdaField(const char *field, const char *caption)
{
    return BillReportField{QString::fromLatin1(field), pdaTr(caption)};
}

ReportColumn pdaColumn(const char *field, const char *caption, int width, bool sum = false, const char *format = "")
{
    return billReportColumn(QString::fromLatin1(field), pdaTr(caption), width, sum, QString::fromLatin1(format));
}

// The named statement of a key, as the account set keeps it; empty when it
// has none.
QString pdaStatementIfAny(Connection &conn, const char *key)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT DataSql FROM %1 WHERE DataNo = :no").arg(metadataTable(QStringLiteral("XTSqlData"))),
                            {{QStringLiteral("no"), QString::fromLatin1(key)}});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Turns a missing statement into a DbError, which printPdaBill catches and reports as a failed
// print.
QString pdaStatement(Connection &conn, const char *key)
{
    const QString sql = pdaStatementIfAny(conn, key);
    if (sql.isEmpty())
        throw DbError(pdaTr("没有找到查询语句 %1").arg(QString::fromLatin1(key)));
    return sql;
}

// The lines of one bill from a named statement, in line order.
void openPdaLines(Connection &conn, const QString &statement, const QVariantMap &no, DataSet &lines)
{
    // The stored statement becomes a derived table, so its result must have OrderNo and SerialNo
    // columns; the filter and the order are applied outside it.
    lines.open(conn, QStringLiteral("SELECT * FROM (%1) d WHERE d.OrderNo = :no ORDER BY d.SerialNo").arg(statement), no);
}

// Looks for one row with both values filled; a colour on one row and a size on another do not
// count. A missing column gives false.
bool hasColourAndSize(const DataSet &lines)
{
    const int colour = lines.fieldIndex(QStringLiteral("ColorName"));
    const int size = lines.fieldIndex(QStringLiteral("SizeName"));
    if (colour < 0 || size < 0)
        return false;
    for (int row = 0; row < lines.recordCount(); ++row)
        if (!lines.valueAt(row, colour).toString().trimmed().isEmpty() && !lines.valueAt(row, size).toString().trimmed().isEmpty())
            return true;
    return false;
}

// The callbacks hold a reference to the set and read it when called, so the set must stay alive
// and in place while the source is used. With oneRow the count is capped at 1, but an empty set
// still gives 0.
std::unique_ptr<CallbackReportDataSource> pdaSource(const DataSet &set, bool oneRow)
{
    return std::make_unique<CallbackReportDataSource>(
        set.fieldNames(), [&set, oneRow] { return oneRow ? (set.isEmpty() ? 0 : 1) : set.recordCount(); },
        [&set](int row, int column) { return set.valueAt(row, column); });
}

// Dynamic properties of a socket: whether its request has been settled, and the bytes gathered so
// far. They go away with the socket, so no separate list of connections has to be cleared.
const char *const kPdaHandled = "tolvexPdaHandled";
const char *const kPdaBuffer = "tolvexPdaBuffer";

} // namespace

// The statement names must stay as the account set stores them, since pdaStatement looks them up
// by DataNo.
const QList<PdaBillKind> &pdaBillKinds()
{
    static const QList<PdaBillKind> kinds{
        {QLatin1Char('1'), "CKXSCheck", "SQLCKXSCheck", "SQLCKXSCheckeDetail", "SQLCKXSCheckeDetailCS", "CKXSCheck.frf",
         QT_TRANSLATE_NOOP("tolvex::PdaPrint", "销售出库单")},
        {QLatin1Char('2'), "CKMove", "SQLCKMove", "SQLCKMoveDetail", "SQLCKMoveDetailCS", "CKMove.frf",
         QT_TRANSLATE_NOOP("tolvex::PdaPrint", "调拨单")},
        {QLatin1Char('3'), "CKCheck", "SQLCKCheck", "SQLCKCheckeDetail", "SQLCKCheckeDetailCS", "CKCheck.frf",
         QT_TRANSLATE_NOOP("tolvex::PdaPrint", "盘点单")},
    };
    return kinds;
}

// The pointer leads into the static list, so callers may keep it; null means an unknown kind.
const PdaBillKind *pdaBillKind(QChar kind)
{
    for (const PdaBillKind &k : pdaBillKinds())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Judges the whole buffer anew and keeps no state, so the caller passes everything received so
// far. "1A001" with CR LF gives kind '1' and number "A001"; without the line end it gives Waiting
// while the connection is open and the same request once closed is true. Bytes after the first
// line end are ignored.
PdaLine readPdaLine(const QByteArray &received, bool closed)
{
    PdaLine out;
    const qsizetype end = received.indexOf("\r\n");
    QByteArray line;
    if (end >= 0) {
        line = received.left(end);
    } else if (closed) {
        line = received;
    } else {
        // Still waiting, unless no line end can come within the limit (a
        // last CR may begin the line end).
        const qsizetype limit = kPdaMaxLineBytes + (received.endsWith('\r') ? 1 : 0);
        // With the limit of 64, 65 bytes ending in CR may still become a full line, whereas 65
        // bytes ending otherwise cannot.
        out.state = received.size() > limit ? PdaLine::State::TooLong : PdaLine::State::Waiting;
        out.text = QString::fromLatin1(received.left(kPdaMaxLineBytes));
        return out;
    }
    out.text = QString::fromLatin1(line.left(kPdaMaxLineBytes));
    if (line.size() > kPdaMaxLineBytes) {
        out.state = PdaLine::State::TooLong;
        return out;
    }
    if (line.trimmed().isEmpty()) {
        out.state = PdaLine::State::Empty;
        return out;
    }
    // The check for a blank line makes at(0) valid. A leading space is not skipped: it is read as
    // the kind and gives UnknownKind.
    out.kind = QLatin1Char(line.at(0));
    if (!pdaBillKind(out.kind)) {
        out.state = PdaLine::State::UnknownKind;
        return out;
    }
    // The kind character alone is still a request, with an empty number.
    out.orderNo = QString::fromLatin1(line.mid(1)).trimmed();
    out.state = PdaLine::State::Request;
    return out;
}

QString pdaTemplatePath(const PdaBillKind &kind)
{
    return AppPaths::file(QStringLiteral("PDAPrint/") + QString::fromLatin1(kind.templateFile));
}

// A kind that is neither the delivery nor the transfer falls to the count layout, so a new kind
// needs a branch of its own. Quantities are summed, the price is not, and the delivery alone has
// an amount field.
ReportTemplate pdaDefaultTemplate(const PdaBillKind &kind)
{
    BillReportLayout l;
    l.title = pdaTr(kind.caption);
    const QString table = QString::fromLatin1(kind.table);
    if (table == QLatin1String("CKXSCheck")) {
        l.headerFields = {pdaField("OrderNo", "单据编号"), pdaField("OrderDate", "单据日期"), pdaField("ClientName", "客户"),
                          pdaField("StoreName", "仓库"), pdaField("EmployeeName", "业务员")};
        l.lineColumns = {pdaColumn("GoodsCode", "商品编号", 90),      pdaColumn("GoodsName", "商品名称", 170),
                         pdaColumn("Unit", "单位", 45),               pdaColumn("Quantity", "数量", 65, true, "0.####"),
                         pdaColumn("Price", "单价", 65, false, "0.00##"), pdaColumn("Amount", "金额", 85, true, "#,##0.00")};
        l.amountField = QStringLiteral("Amount");
    } else if (table == QLatin1String("CKMove")) {
        l.headerFields = {pdaField("OrderNo", "单据编号"), pdaField("OrderDate", "单据日期"),
                          pdaField("OutStoreName", "调出仓库"), pdaField("InStoreName", "调入仓库")};
        l.lineColumns = {pdaColumn("GoodsCode", "商品编号", 100), pdaColumn("GoodsName", "商品名称", 220),
                         pdaColumn("Unit", "单位", 50), pdaColumn("Quantity", "数量", 80, true, "0.####")};
    } else {
        l.headerFields = {pdaField("OrderNo", "单据编号"), pdaField("OrderDate", "单据日期"), pdaField("StoreName", "仓库")};
        l.lineColumns = {pdaColumn("GoodsCode", "商品编号", 90),
                         pdaColumn("GoodsName", "商品名称", 170),
                         pdaColumn("Unit", "单位", 45),
                         pdaColumn("AccountQuantity", "帐面数量", 70, true, "0.####"),
                         pdaColumn("RealQuantity", "实盘数量", 70, true, "0.####"),
                         pdaColumn("Quantity", "盈亏数量", 70, true, "0.####")};
    }
    l.footerFields = {pdaField("Memo", "备注"), pdaField("Operator", "制单人")};
    return makeBillReportTemplate(l);
}

// An existing file is read as it stands and is not replaced by the default even when it cannot be
// parsed, so an edited layout is kept. A default that cannot be saved fails the load.
bool loadPdaTemplate(const PdaBillKind &kind, ReportTemplate *report, QString *error)
{
    const QString path = pdaTemplatePath(kind);
    if (!QFileInfo::exists(path) && !savePdaTemplate(kind, writeReportXml(pdaDefaultTemplate(kind)), error))
        return false;
    return loadReportFile(path, report, error);
}

bool savePdaTemplate(const PdaBillKind &kind, const QByteArray &xml, QString *error)
{
    const QString path = pdaTemplatePath(kind);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = pdaTr("无法建立文件夹 %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // Parsing comes before saving, so unreadable XML leaves an existing file untouched. What is
    // written is the parsed template, not the bytes passed in.
    ReportTemplate t;
    if (!readReportXml(xml, &t, error))
        return false;
    return saveReportFile(path, t, error);
}

// The result depends on the master row alone, so a bill without lines still counts as found.
bool openPdaBill(Connection &conn, const PdaBillKind &kind, const QString &orderNo, PdaBill &bill)
{
    const QVariantMap no{{QStringLiteral("no"), orderNo}};
    bill.master.open(conn, QStringLiteral("SELECT * FROM (%1) m WHERE m.OrderNo = :no").arg(pdaStatement(conn, kind.masterSql)), no);
    openPdaLines(conn, pdaStatement(conn, kind.detailSql), no, bill.detail);
    // Closed first, so that a PdaBill used before does not keep another bill's lines when this one
    // has none by colour and size.
    bill.detailCS.close();
    if (currentEdition() == Edition::English) {
        const QString byColourAndSize = pdaStatementIfAny(conn, kind.detailCSSql);
        if (!byColourAndSize.isEmpty()) {
            openPdaLines(conn, byColourAndSize, no, bill.detailCS);
            bill.detailCS.setSort(hasColourAndSize(bill.detailCS) ? QStringLiteral("OrderNo,SerialNo,ColorName,SizeName")
                                                                  : QString());
        }
    }
    return !bill.master.isEmpty();
}

PdaBillSources::PdaBillSources(const PdaBill &bill)
{
    // m_sources holds plain pointers to objects owned by m_owned. Moving a unique_ptr or growing
    // the vector leaves the object where it is, so those pointers stay valid.
    const auto add = [this](const QString &name, std::unique_ptr<CallbackReportDataSource> source) {
        m_sources.append({name, source.get()});
        m_owned.push_back(std::move(source));
    };
    add(masterSourceName(), pdaSource(bill.master, true));
    add(detailSourceName(), pdaSource(bill.detail, false));
    if (bill.detailCS.isActive())
        add(secondDetailSourceName(), pdaSource(bill.detailCS, false));
}

// MIN over an empty table yields null, which becomes the empty string.
QString firstPdaBillNo(Connection &conn, const PdaBillKind &kind)
{
    return conn.scalar(QStringLiteral("SELECT MIN(OrderNo) FROM %1").arg(QString::fromLatin1(kind.table))).toString();
}

// Reports failures, a DbError included, as a result with a log line, so the server can go on with
// its queue.
PdaPrintResult printPdaBill(Connection &conn, QChar kind, const QString &orderNo)
{
    const PdaBillKind *k = pdaBillKind(kind);
    if (!k)
        return {false, pdaTr("无效的请求：%1").arg(QString(kind) + orderNo)};
    QString error;
    // Declared outside the try block because the catch clause reports it too: a failure after the
    // bill was opened still tells how many rows were found.
    int billRows = 0;
    try {
        PdaBill bill;
        if (!openPdaBill(conn, *k, orderNo, bill))
            return {false, pdaTr("没有找到单据，未打印：%1").arg(orderNo)};
        billRows = bill.master.recordCount();
        ReportTemplate t;
        if (!loadPdaTemplate(*k, &t, &error))
            return {false, pdaTr("打印失败：%1 %2").arg(orderNo, error), billRows};
        // The sources refer to bill, which is declared before them and therefore destroyed after
        // them.
        const PdaBillSources sources(bill);
        const std::shared_ptr<PreparedReport> prepared = prepareReport(conn, t, sources.sources(), {}, &error);
        if (!prepared || !printOnDefaultPrinter(*prepared, &error))
            return {false, pdaTr("打印失败：%1 %2").arg(orderNo, error), billRows};
    } catch (const DbError &e) {
        return {false, pdaTr("打印失败：%1 %2").arg(orderNo, e.reason()), billRows};
    }
    return {true, pdaTr("打印成功：%1").arg(orderNo), billRows};
}

// ---------------------------------------------------------------------------

PdaPrintServer::PdaPrintServer(Printer printer, QObject *parent)
    : QObject(parent), m_printer(std::move(printer)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &PdaPrintServer::accept);
}

PdaPrintServer::~PdaPrintServer() { close(); }

// The earlier listener is closed before the new values are checked, so a refused address leaves
// the server off, not on its old address. Port 0 is refused because QTcpServer would then pick a
// free port by itself.
bool PdaPrintServer::listen(const QString &ip, const QString &port, QString *error)
{
    close();
    QHostAddress address;
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    if (!address.setAddress(ip.trimmed()) || !ok || number == 0 || number > 65535) {
        if (error)
            *error = pdaTr("无效的地址或端口：%1:%2").arg(ip, port);
        return false;
    }
    if (!m_server->listen(address, quint16(number))) {
        if (error)
            *error = m_server->errorString();
        return false;
    }
    return true;
}

// Stops new connections. Accepted sockets belong to this object and not to m_server, and the queue
// is left alone, so requests already under way are still worked off.
void PdaPrintServer::close()
{
    if (m_server->isListening())
        m_server->close();
}

bool PdaPrintServer::isListening() const { return m_server->isListening(); }
QHostAddress PdaPrintServer::serverAddress() const { return m_server->serverAddress(); }
quint16 PdaPrintServer::serverPort() const { return m_server->serverPort(); }

void PdaPrintServer::accept()
{
    // Several connections may be waiting when the signal arrives, so the loop takes them until
    // none is left.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // The timer is a child of the socket and is deleted with it. Arriving data restarts it, so
        // it measures silence and not total time. The interval is read here, so a later
        // setIdleMilliseconds affects connections accepted after it.
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(m_idleMs);
        connect(idle, &QTimer::timeout, socket, [this, socket] {
            if (socket->property(kPdaHandled).toBool())
                return;
            socket->setProperty(kPdaHandled, true);
            emit logged(pdaTr("连接空闲超过%1毫秒，已关闭：%2").arg(m_idleMs).arg(socket->peerAddress().toString()));
            finish(socket);
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, idle] {
            idle->start();
            received(socket, false);
        });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            // The close can itself end a line, so the bytes are judged once more before the socket
            // goes. deleteLater is needed because the socket is still emitting this signal.
            received(socket, true);
            socket->deleteLater();
        });
        idle->start();
        // Bytes that arrived before readyRead was connected might raise no further signal, so they
        // are taken here.
        if (socket->bytesAvailable() > 0)
            received(socket, false);
    }
}

// A connection yields at most one request: once the handled mark is set, later bytes are read and
// dropped.
void PdaPrintServer::received(QTcpSocket *socket, bool closed)
{
    if (socket->property(kPdaHandled).toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property(kPdaBuffer).toByteArray() + socket->readAll();
    // Never keep more than a line can hold.
    buffer = buffer.left(kPdaMaxLineBytes + 2);
    // Cutting at 66 bytes loses nothing that matters: a full line of 64 with its CR LF fits, and
    // 66 bytes without a line end already count as too long.
    socket->setProperty(kPdaBuffer, buffer);
    const PdaLine line = readPdaLine(buffer, closed);
    if (line.state == PdaLine::State::Waiting)
        return;
    // Set before finish, because disconnecting can raise disconnected at once and re-enter this
    // method. The mark makes that second call drop its data instead of queueing the request twice.
    socket->setProperty(kPdaHandled, true);
    switch (line.state) {
    case PdaLine::State::Request:
        m_queue.enqueue({line.kind, line.orderNo});
        // Printing waits for the event loop, so it does not run inside the socket's signal handler
        // and finish can start the closing first.
        QTimer::singleShot(0, this, &PdaPrintServer::printNext);
        break;
    case PdaLine::State::UnknownKind:
        emit logged(pdaTr("无效的请求：%1").arg(line.text));
        break;
    case PdaLine::State::TooLong:
        emit logged(pdaTr("请求超过%1字节，已关闭连接").arg(kPdaMaxLineBytes));
        break;
    case PdaLine::State::Empty:
    case PdaLine::State::Waiting:
        break;
    }
    if (!closed)
        finish(socket);
}

// Closes in the normal way and aborts after a second if the peer has not completed it. With the
// socket as context, the timer call is dropped when the socket is deleted sooner.
void PdaPrintServer::finish(QTcpSocket *socket)
{
    socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::UnconnectedState)
        QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
}

// Prints one request per call and schedules itself for the rest, which lets network events run
// between two bills.
void PdaPrintServer::printNext()
{
    if (m_printing || m_queue.isEmpty())
        return;
    // If the printer function lets events run while it works, this flag keeps a second print from
    // starting. A request that arrives meanwhile stays queued, and the check at the end picks it
    // up.
    m_printing = true;
    const auto [kind, orderNo] = m_queue.dequeue();
    const PdaPrintResult result = m_printer(kind, orderNo);
    m_printing = false;
    emit logged(result.line);
    emit handled(result.printed, result.billRows);
    if (!m_queue.isEmpty())
        QTimer::singleShot(0, this, &PdaPrintServer::printNext);
}

} // namespace tolvex
