/*
 * Converts colours between packed integers, text and channels held as fractions. Both rgb_value
 * and alpha_byte round through byte_of, so name() writes the same bytes they report.
 */
#include "look/colour.h"

#include <algorithm>
#include <cmath>

namespace {

int byte_of(double channel)
{
    // Clamping first keeps an out-of-range channel from spilling into its neighbour's bits in
    // rgb_value.
    return int(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

} // namespace

Colour Colour::rgb(std::uint32_t hex)
{
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, 1.0};
}

bool Colour::parse(const QString &text, Colour *out)
{
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return false;
    bool ok = false;
    const std::uint32_t value = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    // In the nine-character form the top byte is alpha, so it is masked off here: "#80ff0000"
    // gives red with a = 128/255.
    Colour c = rgb(value & 0xffffff);
    if (text.size() == 9)
        c.a = ((value >> 24) & 0xff) / 255.0;
    *out = c;
    return true;
}

Colour Colour::lightened(double f) const
{
    return {r + (1.0 - r) * f, g + (1.0 - g) * f, b + (1.0 - b) * f, a};
}

Colour Colour::darkened(double f) const
{
    return {r * (1.0 - f), g * (1.0 - f), b * (1.0 - f), a};
}

Colour Colour::at_alpha(double alpha) const
{
    return {r, g, b, alpha};
}

std::uint32_t Colour::rgb_value() const
{
    return (std::uint32_t(byte_of(r)) << 16) | (std::uint32_t(byte_of(g)) << 8) | std::uint32_t(byte_of(b));
}

int Colour::alpha_byte() const
{
    return byte_of(a);
}

QString Colour::name() const
{
    // Padding to six digits keeps leading zeros, as in "0c1024".
    const QString body = QStringLiteral("%1").arg(rgb_value(), 6, 16, QLatin1Char('0'));
    if (alpha_byte() == 255)
        return u'#' + body;
    return u'#' + QStringLiteral("%1").arg(alpha_byte(), 2, 16, QLatin1Char('0')) + body;
}
