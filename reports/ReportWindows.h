#pragma once

namespace tolvex {

// Registers the windows of this subsystem with the window registry. Called
// once at program start, before the main window builds its menu.
void registerReportWindows();

} // namespace tolvex
