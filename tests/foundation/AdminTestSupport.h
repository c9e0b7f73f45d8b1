#pragma once

#include "platform/AppPaths.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QFileInfo>
#include <QList>

namespace tolvex::test {

// Records every message box and answers from `answers` while it holds any,
// else with `answer`.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        m_previous = setMessageHandler([this](const MessageRequest &r) {
            seen << r;
            return answers.isEmpty() ? answer : answers.takeFirst();
        });
    }
    ~MessageRecorder() { setMessageHandler(m_previous); }

    QString lastText() const { return seen.isEmpty() ? QString() : seen.last().text; }

    QList<MessageRequest> seen;
    QList<MessageResult> answers;
    MessageResult answer = MessageResult::Yes;

private:
    MessageHandler m_previous;
};

// Points the program's data folder at the test server's data folder, so that
// routines that open databases by server name find the test's embedded files.
class TestHome
{
public:
    TestHome() : m_previous(AppPaths::home()) { AppPaths::setHome(QFileInfo(dataFolder()).path()); }
    ~TestHome() { AppPaths::setHome(m_previous); }

private:
    QString m_previous;
};

} // namespace tolvex::test
