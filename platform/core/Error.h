#pragma once

#include <QString>

#include <stdexcept>

namespace tolvex {

// What went wrong, for callers that treat failures differently (a refused
// change is a hint, a failed statement an error).
enum class ErrorKind {
    Database,   // a statement or connection failed; reason() holds the server's text
    Data,       // a data-set operation was refused (unknown field, wrong value)
    Validation, // input that breaks a rule of the window or the file format
    Refused,    // the operation is not allowed (right, shipped row, state)
    Report,     // a report or template could not be laid out or read
    Io,         // a file could not be read or written
    Internal,   // a fault of the program itself
};

// The one root of the suite's exceptions: a kind, the text meant for the user
// and, for database failures, the database's own reason. Either text may be
// empty; text() joins what there is, the way a message box shows it.
class Error : public std::runtime_error
{
public:
    Error(ErrorKind kind, const QString &message, const QString &reason = {})
        : std::runtime_error(joined(message, reason).toStdString())
        , m_kind(kind), m_message(message), m_reason(reason) {}

    ErrorKind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    const QString &reason() const { return m_reason; }
    // The message, then the reason on its own line.
    QString text() const { return joined(m_message, m_reason); }

private:
    static QString joined(const QString &message, const QString &reason)
    {
        if (message.isEmpty())
            return reason;
        if (reason.isEmpty())
            return message;
        return message + QLatin1Char('\n') + reason;
    }

    ErrorKind m_kind;
    QString m_message;
    QString m_reason;
};

} // namespace tolvex
