#pragma once
// A colour as the kit computes with it: red, green, blue and alpha in [0, 1].
// Kept free of the GUI library so looks are worked out (and tested) in the
// core; QML takes the name() text wherever it wants a colour.

#include <QString>

#include <cstdint>

struct Colour
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    // From a six-digit RGB value such as 0x141b33; opaque.
    static Colour rgb(std::uint32_t hex);
    // From "#rrggbb" or "#aarrggbb"; none when the text is neither.
    static bool parse(const QString &text, Colour *out);

    // Each channel moved toward 1 by f (c + (1 − c) × f); alpha kept.
    Colour lightened(double f) const;
    // Each channel multiplied by 1 − f; alpha kept.
    Colour darkened(double f) const;
    Colour at_alpha(double alpha) const;

    // Channels rounded to 0-255.
    std::uint32_t rgb_value() const;
    int alpha_byte() const;
    // "#rrggbb" when opaque, else "#aarrggbb" (the form QML reads).
    QString name() const;

    bool operator==(const Colour &) const = default;
};
