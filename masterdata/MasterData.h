#pragma once

namespace tolvex {

// Registers every window of the master data (lists, editors, type trees,
// select dialogs) so that the main menu enables them, and installs the
// select dialogs and the department tree as the dialog steps of the look-up
// routines. Called once at program start.
void registerMasterDataWindows();

} // namespace tolvex
