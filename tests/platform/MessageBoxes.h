#pragma once

#include "platform/ui/Messages.h"

#include <QList>
#include <QStringList>

namespace tolvex::test {

// Records the message boxes shown while it lives and answers them: OK boxes
// with OK, questions with `answer`.
struct MessageBoxes
{
    QList<MessageRequest> seen;
    MessageResult answer = MessageResult::Yes;
    MessageHandler previous;
    MessageBoxes()
    {
        previous = setMessageHandler([this](const MessageRequest &r) {
            seen << r;
            return r.buttons == MessageButtons::Ok ? MessageResult::Ok : answer;
        });
    }
    ~MessageBoxes() { setMessageHandler(previous); }
    MessageBoxes(const MessageBoxes &) = delete;
    MessageBoxes &operator=(const MessageBoxes &) = delete;

    QStringList texts() const
    {
        QStringList out;
        for (const MessageRequest &r : seen)
            out << r.text;
        return out;
    }
};

} // namespace tolvex::test
