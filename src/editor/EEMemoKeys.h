// Keys as the editor library takes them: virtual key codes and a modifier
// mask (1 Shift, 2 Ctrl, 4 Alt).
#pragma once

#include <Qt>

#include <cstdint>

class QKeyEvent;

enum : std::int32_t {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_OEM_PLUS = 187,
    VK_OEM_MINUS = 189,
    VK_OEM_2 = 191,
};

std::int32_t EEModifierMask(Qt::KeyboardModifiers modifiers);

// The virtual key code of a key event (0 for a key without one).
std::int32_t EEVirtualKey(const QKeyEvent &event);

// Whether the key, with the modifiers held, types a character. Ctrl without
// Alt types none; AltGr (Ctrl with Alt) may.
bool EEKeyTypesCharacter(const QKeyEvent &event);

// The key code the editor gets: the plus, minus and slash keys that type no
// character become the keypad's add and subtract and the slash character, so
// that their shortcuts work on every keyboard layout.
std::int32_t EETranslateKey(std::int32_t virtualKey, bool typesCharacter);
