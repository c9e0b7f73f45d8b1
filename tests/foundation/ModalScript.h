#pragma once

#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tolvex::test {

// Clicks a button of a window, found by its object name. False when absent.
inline bool clickButton(QWidget *root, const char *name)
{
    auto *b = root ? root->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}

// Drives the modal windows that a blocking call opens: each step waits until
// the active modal window has the step's object name and then acts on it
// (from the event loop, so that a step may open further modal windows).
// Steps that never come to pass end in closing every modal window, so a test
// fails instead of hanging.
class ModalScript
{
public:
    explicit ModalScript(int patienceMs = 30000) : m_patience(patienceMs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(20);
        m_idle.start();
    }

    // Adds a step for the modal window of that object name.
    ModalScript &then(const QString &objectName, std::function<void(QWidget *)> action)
    {
        m_steps.enqueue({objectName, std::move(action)});
        return *this;
    }

    // Called on every poll with the visible top-level windows (for watching
    // windows that are not modal, such as the splash).
    std::function<void()> onPoll;

    bool finished() const { return m_steps.isEmpty(); }
    QStringList pending() const
    {
        QStringList out;
        for (const Step &s : m_steps)
            out << s.name;
        return out;
    }
    bool gaveUp() const { return m_gaveUp; }

private:
    struct Step
    {
        QString name;
        std::function<void(QWidget *)> action;
    };

    void tick()
    {
        if (onPoll)
            onPoll();
        QWidget *modal = QApplication::activeModalWidget();
        // A window whose step still runs (its event loop turning inside the
        // step) waits for that step to end; a window it opened does not.
        const bool busy = modal && m_running.contains(modal);
        if (!busy && !m_steps.isEmpty() && modal && modal->isVisible() && modal->objectName() == m_steps.head().name) {
            const Step step = m_steps.dequeue();
            QPointer<QWidget> target = modal;
            m_idle.restart();
            m_running << modal;
            QTimer::singleShot(0, modal, [this, step, target, modal] {
                if (target)
                    step.action(target);
                m_running.removeOne(modal);
            });
            return;
        }
        if (modal && m_idle.elapsed() > m_patience) {
            // Nothing to do for this window: close it so the call returns.
            m_gaveUp = true;
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
            m_idle.restart();
        }
    }

    QTimer m_timer;
    QElapsedTimer m_idle;
    QQueue<Step> m_steps;
    QList<QWidget *> m_running;
    int m_patience;
    bool m_gaveUp = false;
};

// Records every message box and answers from a queue (then `fallback`).
class ScriptedMessages
{
public:
    ScriptedMessages()
    {
        m_previous = setMessageHandler([this](const MessageRequest &r) {
            seen << r;
            return answers.isEmpty() ? fallback : answers.takeFirst();
        });
    }
    ~ScriptedMessages() { setMessageHandler(m_previous); }

    QStringList texts() const
    {
        QStringList out;
        for (const MessageRequest &r : seen)
            out << r.text;
        return out;
    }
    QString lastText() const { return seen.isEmpty() ? QString() : seen.last().text; }
    bool saw(const QString &text) const { return texts().contains(text); }
    bool sawStarting(const QString &text) const
    {
        for (const MessageRequest &r : seen)
            if (r.text.startsWith(text))
                return true;
        return false;
    }

    QList<MessageRequest> seen;
    QList<MessageResult> answers;
    MessageResult fallback = MessageResult::Yes;

private:
    MessageHandler m_previous;
};

} // namespace tolvex::test
