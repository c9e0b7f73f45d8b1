#include "platform/ui/Painting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace tolvex {

void showAndPaint(QWidget *window, int maxWaitMs)
{
    if (!window)
        return;
    window->show();
    window->raise();
    QElapsedTimer clock;
    clock.start();
    // A window that is not mapped yet would stay a black rectangle while the
    // caller blocks.
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QWindow *handle = window->windowHandle();
        if ((handle && handle->isExposed()) || clock.elapsed() >= maxWaitMs)
            break;
        QThread::msleep(5);
    }
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace tolvex
