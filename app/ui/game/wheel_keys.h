#pragma once
// Keyboard play on the wheel: what a key press asks for. A letter picks the
// next unused tile with that letter; it comes from a Persian layout as
// typed, or from a Latin layout by its position on the standard Persian
// keyboard (ISIRI 9147), so a player with either layout types the same keys.
// Backspace steps back, Enter submits, Space shuffles, "?" asks for a hint.
// Escape (clear the word, else back) goes through the shell's back key.

#include <QString>

struct WheelKey
{
    enum Kind { NONE, LETTER, STEP_BACK, SUBMIT, SHUFFLE, HINT };

    Kind kind = NONE;
    QString letter; // for LETTER

    // `key` is the Qt key code, `text` what the layout typed.
    static WheelKey of(int key, const QString &text);

    // The wheel letter a typed text stands for: a Persian letter as it is,
    // the Arabic forms of yeh and kaf as their Persian letters, the hamza key
    // as the hamza on a seat, and a Latin letter or mark by its key's place on
    // the Persian keyboard (shifted for upper case); "" for anything else.
    static QString persian_letter(const QString &text);
};
