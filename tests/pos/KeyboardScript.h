#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

namespace tolvex::pos::test {

// Runs `steps` one after the other, each when the active modal window has
// the step's object name; every step types on the keyboard.
class KeyboardScript
{
public:
    using Step = std::pair<QString, std::function<void(QWidget *)>>;
    explicit KeyboardScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(30);
    }
    bool done() const { return m_steps.isEmpty(); }
    QString waitingFor() const { return m_steps.isEmpty() ? QString() : m_steps.first().first; }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_steps.isEmpty() || !modal || !modal->isVisible() || modal->objectName() != m_steps.first().first)
            return;
        // Keys go to the focused widget: on a busy machine the window may be
        // shown a moment before it takes the focus, and keys typed then would
        // reach the window below, leaving this one open for ever.
        QWidget *focus = QApplication::focusWidget();
        if ((!focus || (focus != modal && !modal->isAncestorOf(focus))) && ++m_focusWaits < 100) {
            modal->activateWindow();
            return;
        }
        m_focusWaits = 0;
        auto step = m_steps.takeFirst();
        step.second(modal);
    }
    QList<Step> m_steps;
    QTimer m_timer;
    int m_focusWaits = 0;
};

inline QWidget *keyTarget()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w : QApplication::activeModalWidget();
}

inline void type(const QString &text)
{
    QTest::keyClicks(keyTarget(), text);
}

inline void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(), k, m);
}

// Keys typed into a named field of a window (an offscreen window need not
// be active, so the keys go to the field itself).
inline QLineEdit *typeInto(QWidget *window, const char *field, const QString &text, bool enter = false)
{
    auto *edit = window->findChild<QLineEdit *>(QLatin1String(field));
    if (!edit)
        return nullptr;
    QTest::keyClicks(edit, text);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
    return edit;
}

// The log-in page: code, Enter, password, Enter.
inline void logInByKeyboard(QWidget *window, const QString &code, const QString &password)
{
    typeInto(window, "suiEdiCode", code, true);
    typeInto(window, "suidbPassWord", password, true);
}

} // namespace tolvex::pos::test
