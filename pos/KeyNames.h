#pragma once

#include <QString>

namespace tolvex::pos {

// Modifier state of ShortCutToName: Shift = 1, Alt = 2, Ctrl = 4.
enum KeyModifier { ModShift = 1, ModAlt = 2, ModCtrl = 4 };

// The name of a key by its virtual key code (the keyboard's code table the
// stored key texts use), shifted or not, with Caps Lock or not.
QString KeyCodeToName(bool shifted, bool caps, int virtualKey);
// "Ctrl+Shift+F5" style text of a key with its modifiers; a modifier pressed
// alone gives its prefix alone.
QString ShortCutToName(int modifiers, int virtualKey);

// The virtual key code of a Qt key (0 when it has none) and the modifier
// state of Qt modifiers; `keypad` tells a key of the numeric pad.
int virtualKeyOf(int qtKey, bool keypad = false);
int modifierStateOf(Qt::KeyboardModifiers modifiers);

} // namespace tolvex::pos
