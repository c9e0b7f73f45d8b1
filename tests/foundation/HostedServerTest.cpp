/*
 * Checks how a server name typed at log-in is resolved through an XML list fetched over HTTP and a
 * customer table in a catalogue database. For each test a loopback web server offers two such
 * lists, both leading to a scratch catalogue with three customers. Names go through resolve() or
 * ConnectServer, and the outcome is compared with what was typed, with the catalogue rows and with
 * the paths the web server recorded. The look-up settings are shared by the whole process, so
 * SetUp saves them and TearDown puts them back.
 */
#include "foundation/admin/AdminRoutines.h"
#include "tests/foundation/AdminTestSupport.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

using namespace tolvex;

namespace {

// A web server of the test's own on loopback, answering GET with fixed pages.
class TinyHttp
{
public:
    TinyHttp()
    {
        // No port is given, so the system picks a free one; address() has to read it back from the
        // server.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // The loop takes over all waiting connections, since several may have queued up by the
            // time the signal is handled.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    // Request path to body. It is looked up afresh for each request, so a test may replace or
    // remove a page between two calls.
    QHash<QByteArray, QByteArray> pages;
    // Paths in order of arrival, those answered with 404 included. An unchanged size proves that
    // no look-up went out.
    QList<QByteArray> requested;

private:
    // A request may arrive in pieces, so the bytes gather per socket until the blank line that
    // ends the header; until then nothing is answered.
    void serve(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // "GET /UploadFile/db.xml HTTP/1.1" split at blanks has the path as element 1. It must be
        // taken before the next line, which destroys the entry that buffer refers to.
        const QByteArray path = buffer.split(' ').value(1);
        m_buffers.remove(s);
        requested << path;
        const bool found = pages.contains(path);
        const QByteArray body = pages.value(path);
        // A missing page has an empty body, so the 404 answer announces a length of 0.
        s->write("HTTP/1.1 " + QByteArray(found ? "200 OK" : "404 Not Found")
                 + "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Qt closes the socket only after the pending bytes are written, so the answer is not cut
        // off.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

QByteArray hostingList(const QString &ip, const QString &ip2, const QString &db, const ConnectParams &login)
{
    // All five values are replaced in one pass, so a "%1" inside a password would not be taken for
    // a place marker.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<db>\n  <ip>%1</ip>\n  <ip2>%2</ip2>\n"
                          "  <dbname>%3</dbname>\n  <sa>%4</sa>\n  <password>%5</password>\n</db>\n")
        .arg(ip, ip2, db, login.user, login.password).toUtf8();
}

const QString kMarkerA = QStringLiteral("tolvexa.");   // 8 characters
const QString kMarkerB = QStringLiteral("tolvxb.");    // 7 characters
// Nothing is expected to listen on this port, so a connection is refused quickly instead of
// running into a timeout.
const QString kUnreachable = QStringLiteral("127.0.0.1:1");

class HostedServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything that can fail, because googletest calls TearDown even when SetUp
        // did not finish.
        m_saved = hostedServiceSettings();
        m_home = std::make_unique<test::TestHome>();
        m_catalogue = std::make_unique<test::ScratchDatabase>(QStringLiteral("hosted"));
        m_customer = std::make_unique<test::ScratchDatabase>(QStringLiteral("cust"));
        Connection &c = m_catalogue->conn();
        c.execBatch(QStringLiteral("CREATE TABLE JBUser (DnsName VARCHAR(50), IP VARCHAR(50), DBName VARCHAR(50), "
                                   "DBPSW VARCHAR(50))"));
        const QString insert = QStringLiteral("INSERT INTO JBUser (DnsName, IP, DBName, DBPSW) VALUES (?, ?, ?, ?)");
        // The three rows are the three kinds of customer: a database on the service's own server,
        // a server of the customer's own, and a row with neither.
        c.execPositional(insert, {QStringLiteral("tolvexa.shop2"), QString(), m_customer->name(), QStringLiteral("pw2")});
        c.execPositional(insert, {QStringLiteral("tolvxb.shop4"), QStringLiteral("10.1.2.3:5432"), QString(), QString()});
        c.execPositional(insert, {QStringLiteral("tolvxb.shop5"), QString(), QString(), QString()});

        const ConnectParams login = test::serverParams();
        // First list: the primary address cannot be reached, the secondary is the
        // test server; the second list the other way round.
        m_http.pages.insert("/UploadFile/db.xml", hostingList(kUnreachable, test::serverName(), m_catalogue->name(), login));
        m_http.pages.insert("/uploadfiles/db.xml", hostingList(test::serverName(), kUnreachable, m_catalogue->name(), login));

        HostedServiceSettings s;
        s.markerA = kMarkerA;
        s.markerB = kMarkerB;
        // Both lists come from one web server, so only the requested path tells which list was
        // read.
        s.listAddress1 = m_http.address();
        s.listAddress2 = m_http.address();
        s.timeoutSec = 5;
        setHostedServiceSettings(s);
    }
    void TearDown() override
    {
        setHostedServiceSettings(m_saved);
        m_customer.reset();
        m_catalogue.reset();
        m_home.reset();
    }

    struct Resolved
    {
        QString database, user, server, password;
    };
    static Resolved resolve(const QString &name, const QString &password = QStringLiteral("typed"))
    {
        // The server starts empty and the rest with recognisable typed values, so each field shows
        // whether GetHostedServer wrote to it.
        Resolved r{QStringLiteral("typedDb"), QStringLiteral("typedUser"), QString(), password};
        GetHostedServer(name, r.database, r.user, r.server, r.password);
        return r;
    }

    HostedServiceSettings m_saved;
    TinyHttp m_http;
    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<test::ScratchDatabase> m_catalogue, m_customer;
};

} // namespace

TEST_F(HostedServer, ReadsTheListsFromTheirAddresses)
{
    // The argument picks the address: false takes ip, true takes ip2. Reading the list does not
    // try the database server, so the unreachable address is returned without an error.
    const HostedServerInfo primary = ReadHostedServerXml(false);
    EXPECT_EQ(primary.server, kUnreachable);
    EXPECT_EQ(primary.database, m_catalogue->name());
    EXPECT_EQ(primary.user, test::serverParams().user);
    EXPECT_EQ(primary.password, test::serverParams().password);
    EXPECT_EQ(ReadHostedServerXml(true).server, test::serverName());
    EXPECT_EQ(ReadHostedServerXml2(false).server, test::serverName());
    EXPECT_EQ(ReadHostedServerXml2(true).server, kUnreachable);
    // Four reads make four requests: the list is not kept from one call to the next.
    EXPECT_EQ(m_http.requested,
              (QList<QByteArray>{"/UploadFile/db.xml", "/UploadFile/db.xml", "/uploadfiles/db.xml", "/uploadfiles/db.xml"}));

    // A list that breaks off in the middle must throw rather than give back the part already read.
    m_http.pages.insert("/UploadFile/db.xml", "<db><ip>x</ip><dbname>");
    EXPECT_THROW(ReadHostedServerXml(false), DbError);
    m_http.pages.remove("/uploadfiles/db.xml");
    EXPECT_THROW(ReadHostedServerXml2(false), DbError);
}

TEST_F(HostedServer, ResolvesCustomersOfTheService)
{
    // Trailing marker A: first list, secondary address; the trailing marker is
    // dropped from the service name, the leading one stays.
    const Resolved hosted = resolve(QStringLiteral("tolvexa.shop2tolvexa."), QStringLiteral("pw2"));
    // Of the 21 characters typed the last 8 are dropped, which leaves "tolvexa.shop2", the key of
    // the first row. The row supplies the database, the list supplies user and password.
    EXPECT_EQ(hosted.server, test::serverName());
    EXPECT_EQ(hosted.database, m_customer->name());
    EXPECT_EQ(hosted.user, test::serverParams().user);
    EXPECT_EQ(hosted.password, test::serverParams().password);
    EXPECT_EQ(hostedDatabaseName(), m_customer->name());

    // Leading marker B: second list, primary address; a customer with a server
    // of its own keeps what was typed except the server.
    const Resolved own = resolve(QStringLiteral("tolvxb.shop4"));
    EXPECT_EQ(own.server, QStringLiteral("10.1.2.3:5432"));
    EXPECT_EQ(own.database, QStringLiteral("typedDb"));
    EXPECT_EQ(own.user, QStringLiteral("typedUser"));
    EXPECT_EQ(own.password, QStringLiteral("typed"));
    // The name remembered from the customer before must not survive a look-up that ends at another
    // server.
    EXPECT_TRUE(hostedDatabaseName().isEmpty());

    // Rows without a database or server, names not in the catalogue and names
    // without a leading marker change nothing but the server.
    const int before = m_http.requested.size();
    for (const char *name : {"tolvxb.shop5", "tolvxb.nobody"}) {
        const Resolved r = resolve(QString::fromLatin1(name));
        EXPECT_EQ(r.server, QString::fromLatin1(name));
        EXPECT_EQ(r.database, QStringLiteral("typedDb"));
        EXPECT_EQ(r.password, QStringLiteral("typed"));
    }
    EXPECT_EQ(m_http.requested.size(), before + 2);
    // Each name misses in its own way: no marker, a marker not at the very start, a marker only at
    // the end, and a plain address with a port.
    for (const char *name : {"plainhost", "xtolvexa.shop2", "shop2tolvexa.", "127.0.0.1:5432"}) {
        const Resolved r = resolve(QString::fromLatin1(name));
        EXPECT_EQ(r.server, QString::fromLatin1(name));
        EXPECT_EQ(r.database, QStringLiteral("typedDb"));
    }
    EXPECT_EQ(m_http.requested.size(), before + 2) << "an ordinary server name reached the hosting list";

    // Leading marker A alone: the primary address, which cannot be reached; the
    // failure propagates. The same for a list that does not answer.
    EXPECT_THROW(resolve(QStringLiteral("tolvexa.shop2")), DbError);
    // The trailing marker selects the secondary address, which is the unreachable one in the
    // second list.
    EXPECT_THROW(resolve(QStringLiteral("tolvxb.shop4tolvxb.")), DbError);
    HostedServiceSettings s = hostedServiceSettings();
    s.listAddress2 = QStringLiteral("http://127.0.0.1:1");
    setHostedServiceSettings(s);
    EXPECT_THROW(resolve(QStringLiteral("tolvxb.shop4")), DbError);
}

TEST_F(HostedServer, AWrongCataloguePasswordCannotLogIn)
{
    const ConnectParams login = test::serverParams();
    Connection c;
    ASSERT_TRUE(ConnectServer(c, QStringLiteral("tolvexa.shop2tolvexa."), QStringLiteral("someone"), QString(),
                              QStringLiteral("pw2")));
    EXPECT_EQ(c.databaseName(), m_customer->name());
    EXPECT_TRUE(TestConnect(QStringLiteral("tolvexa.shop2tolvexa."), QStringLiteral("someone"), QStringLiteral("pw2")));

    // Only the case differs from the stored "pw2". The result must be neither the list's password,
    // which would let the user in, nor the one typed.
    const Resolved wrong = resolve(QStringLiteral("tolvexa.shop2tolvexa."), QStringLiteral("PW2"));
    EXPECT_NE(wrong.password, login.password);
    EXPECT_NE(wrong.password, QStringLiteral("PW2"));
    EXPECT_FALSE(ConnectServer(c, QStringLiteral("tolvexa.shop2tolvexa."), QStringLiteral("someone"), QString(),
                               QStringLiteral("PW2")));
    // The connection was open from the successful attempt above; a failed one must not leave it on
    // that customer's database.
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(TestConnect(QStringLiteral("tolvexa.shop2tolvexa."), QStringLiteral("someone"), QStringLiteral("PW2")));
}

TEST_F(HostedServer, EmptySettingsTurnTheLookUpOff)
{
    const HostedServiceSettings full = hostedServiceSettings();
    // Round 0 clears the addresses and keeps the markers, round 1 the reverse: either one missing
    // is enough.
    for (int which = 0; which < 2; ++which) {
        HostedServiceSettings s = full;
        if (which == 0) {
            s.listAddress1.clear();
            s.listAddress2.clear();
        } else {
            s.markerA.clear();
            s.markerB.clear();
        }
        setHostedServiceSettings(s);
        // The empty name matters because every text starts with an empty marker, so a bare prefix
        // test would match in round 1.
        for (const char *name : {"tolvexa.shop2tolvexa.", "tolvxb.shop4", ""}) {
            const Resolved r = resolve(QString::fromLatin1(name));
            EXPECT_EQ(r.server, QString::fromLatin1(name));
            EXPECT_EQ(r.database, QStringLiteral("typedDb"));
        }
    }
    EXPECT_TRUE(m_http.requested.isEmpty());
    EXPECT_TRUE(HostedServiceSettings{}.markerA.isEmpty());
    EXPECT_TRUE(HostedServiceSettings{}.listAddress1.isEmpty());
}
