/*
 * Logs the class and title of top-level widgets as the program shows them, through an event filter
 * on the application that never holds an event back.
 */
#include "platform/ui/WindowLog.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tolvex {

// The warning threshold keeps info lines off until a logging rule enables them.
Q_LOGGING_CATEGORY(lcWindows, "tolvex.windows", QtWarningMsg)

namespace {

class ShownWindowLogger : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A spontaneous show is the window system's (a minimised window
        // restored), not the program's.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                qCInfo(lcWindows).noquote().nospace()
                    << "shown " << widget->metaObject()->className() << " \"" << widget->windowTitle() << '"';
        }
        return false;
    }
};

} // namespace

void logShownWindows()
{
    // Checked only at this call: a rule enabled afterwards installs no filter.
    if (!lcWindows().isInfoEnabled() || !QCoreApplication::instance())
        return;
    // Owned by the application object and deleted with it.
    auto *logger = new ShownWindowLogger(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(logger);
}

} // namespace tolvex
