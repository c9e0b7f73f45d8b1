#pragma once

namespace tolvex {

// Registers the two desktops (the navigation desktop and the simple desktop).
void registerDesktopWindows();

} // namespace tolvex
