#pragma once

#include <QLoggingCategory>

namespace tolvex {

// Diagnostics of what a program shows, off unless asked for with the logging
// rule "tolvex.windows.info=true" (QT_LOGGING_RULES): one line per top-level
// window as it is shown, `shown <class> "<title>"`, on the standard error.
// Installation scripts and their tests read it to see how far a program got.
Q_DECLARE_LOGGING_CATEGORY(lcWindows)

// Installs the watcher on the application when the category is on; call it
// once after the application object is made.
void logShownWindows();

} // namespace tolvex
