/*
 * Turns Qt key events into the virtual key codes and modifier bits that the editor library takes.
 * One function finds the code, another tells whether the key types text, and EETranslateKey uses
 * two such values to settle the final code.
 */
#include "EEMemoKeys.h"

#include <QKeyEvent>

std::int32_t EEModifierMask(Qt::KeyboardModifiers modifiers)
{
    std::int32_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

std::int32_t EEVirtualKey(const QKeyEvent &event)
{
    const int key = event.key();
    // Qt gives keypad and main-row digits the same key value, so the keypad flag has to be tested
    // first: keypad 5 gives 101, main-row 5 gives 53. Keypad keys not listed here, such as arrows,
    // go on to the general mapping.
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        case Qt::Key_Enter: return VK_RETURN;
        default: break;
        }
    }
    // For letters and digits Qt's key values equal the virtual key codes, so A is 65 in both.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // The function keys are consecutive in both sets: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab; the Shift itself reaches the library through the
    // modifier mask.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    // From here on, the two characters of one US-layout key share a code, because Qt reports the
    // shifted character: Shift+; arrives as Key_Colon and still gives 186.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

bool EEKeyTypesCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    // Control characters do not count as typed: Backspace carries character 8 and Delete may carry
    // 127.
    if (text.isEmpty() || text.front().unicode() < 32 || text.front().unicode() == 127)
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return !(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier);
}

std::int32_t EETranslateKey(std::int32_t virtualKey, bool typesCharacter)
{
    // A typing key keeps its code, so a plain = stays 187, while Ctrl+= becomes 107.
    if (typesCharacter)
        return virtualKey;
    switch (virtualKey) {
    case VK_OEM_PLUS: return VK_ADD;
    case VK_OEM_MINUS: return VK_SUBTRACT;
    case VK_OEM_2: return 47;
    default: return virtualKey;
    }
}
