#pragma once

namespace tolvex {

// Registers the administration windows for the main menu.
void registerAdminWindows();

} // namespace tolvex
