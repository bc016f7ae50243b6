#pragma once
// Measures text as the game draws it: Persian shaped right to left in the
// game's regular or bold font, with the emoji fallback. The GUI build
// provides it once the fonts are loaded.

#include <QString>

class TextMetrics
{
public:
    virtual ~TextMetrics() = default;

    // The advance width of `text` in layout units at a font size in layout units.
    virtual double width(const QString &text, double size, bool bold) const = 0;
};
