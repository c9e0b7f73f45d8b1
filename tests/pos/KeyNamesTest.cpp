/*
 * Pins key names against fixed tables: a modifier set and a virtual code must give the shortcut's
 * text, and Qt keys and modifiers must map to the same kind of codes and bits.
 */
#include "pos/KeyNames.h"

#include <gtest/gtest.h>

namespace tolvex::pos {

TEST(KeyNames, ShortCutToNameTable)
{
    struct Case
    {
        int modifiers;
        int vk;
        const char *text;
    };
    // Modifiers print in the order Ctrl, Alt, Shift, and a modifier's own key is not named twice:
    // Alt and Shift with code 18 stay "Alt+Shift". Codes without a name give an empty text.
    const Case cases[] = {
        {0, 65, "a"},
        {ModShift, 65, "Shift+A"},
        {ModCtrl | ModShift, 116, "Ctrl+Shift+F5"},
        {ModCtrl, 17, "Ctrl"},
        {ModShift, 16, "Shift"},
        {ModAlt | ModShift, 18, "Alt+Shift"},
        {ModCtrl | ModAlt, 17, "Ctrl+Alt"},
        {ModCtrl | ModAlt | ModShift, 16, "Ctrl+Alt+Shift"},
        {ModCtrl, 49, "Ctrl+!"},
        {0, 49, "1"},
        {ModAlt, 186, "Alt+:"},
        {0, 186, ";"},
        {0, 222, "'"},
        {ModCtrl, 222, "Ctrl+\""},
        {0, 96, "0"},
        {0, 27, "Esc"},
        {0, 135, "F24"},
        {0, 108, ""},
        {0, 300, ""},
        {0, 443, "+"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShortCutToName(c.modifiers, c.vk), QString::fromUtf8(c.text)) << c.modifiers << " " << c.vk;
    // Caps Lock turns the case of a letter unless Shift turns it back.
    EXPECT_EQ(KeyCodeToName(false, true, 66), QStringLiteral("B"));
    EXPECT_EQ(KeyCodeToName(true, true, 66), QStringLiteral("b"));
}

TEST(KeyNames, QtKeysMapToTheirVirtualCodes)
{
    EXPECT_EQ(virtualKeyOf(Qt::Key_F5), 116);
    EXPECT_EQ(virtualKeyOf(Qt::Key_A), 65);
    EXPECT_EQ(virtualKeyOf(Qt::Key_Exclam), 49);
    // The flag selects the keypad digits, which start at 96: 96 + 5 = 101.
    EXPECT_EQ(virtualKeyOf(Qt::Key_5, true), 101);
    EXPECT_EQ(virtualKeyOf(Qt::Key_Control), 17);
    EXPECT_EQ(modifierStateOf(Qt::ControlModifier | Qt::ShiftModifier), ModCtrl | ModShift);
}

} // namespace tolvex::pos
