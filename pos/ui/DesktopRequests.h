#pragma once

#include <QString>

namespace tolvex::pos {

// The sale screen's Shift+F1 and Shift+F2: requests to the X11 window
// manager through its extended hints. Each returns an empty text when the
// request went out, else the hint to show (a Wayland desktop lets no program
// show the desktop or minimise other programs' windows; a window manager
// without the hint cannot be asked).
//
// Shift+F1: toggles showing the desktop (_NET_SHOWING_DESKTOP).
QString toggleShowingDesktop();
// Shift+F2: minimises every managed window (_NET_CLIENT_LIST, each asked to
// become iconic).
QString minimiseAllWindows();

} // namespace tolvex::pos
