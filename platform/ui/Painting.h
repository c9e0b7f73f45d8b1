#pragma once

class QWidget;

namespace tolvex {

// Shows a window and paints it before the caller blocks (a connection
// attempt, a long restore): waits, within `maxWaitMs`, until the window
// system has mapped it, then paints it at once and flushes it to the screen.
// User input stays queued meanwhile.
void showAndPaint(QWidget *window, int maxWaitMs = 1000);

} // namespace tolvex
