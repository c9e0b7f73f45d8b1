#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace tolvex::pos::test {

// A pseudo-terminal standing for a serial device: the till writes to the
// slave's path, the test reads what arrived at the master. The test keeps a
// slave descriptor open so the line settings the till made can be read.
class TillPseudoTerminal
{
public:
    TillPseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        if (m_slave < 0)
            return;
        termios raw{};
        if (::tcgetattr(m_slave, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(m_slave, TCSANOW, &raw);
        }
    }
    ~TillPseudoTerminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    TillPseudoTerminal(const TillPseudoTerminal &) = delete;
    TillPseudoTerminal &operator=(const TillPseudoTerminal &) = delete;

    bool ok() const { return m_master >= 0 && m_slave >= 0; }
    QString path() const { return m_path; }

    // Everything written so far (waits up to `quietMs` for more after each read).
    QByteArray readAll(int quietMs = 300)
    {
        QByteArray received;
        pollfd p{m_master, POLLIN, 0};
        while (::poll(&p, 1, quietMs) > 0) {
            char buf[4096];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            received.append(buf, int(n));
        }
        return received;
    }

    // The line settings of the device now.
    termios settings() const
    {
        termios t{};
        ::tcgetattr(m_slave, &t);
        return t;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

} // namespace tolvex::pos::test
