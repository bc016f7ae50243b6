/*
 * Holds the theme table and looks palettes up in it by id. The table is built on the first call
 * and not changed afterwards, so the references that Palette::of returns stay good while the
 * program runs.
 */
#include "look/palette.h"

namespace {

Palette make(std::uint32_t bg, std::uint32_t bg2, std::uint32_t panel, std::uint32_t accent, std::uint32_t tile,
             std::uint32_t tile_hot, std::uint32_t slot, std::uint32_t ink)
{
    // The order must match the fields of Palette, since all eight are of one type and a swap would
    // still compile.
    return {Colour::rgb(bg),   Colour::rgb(bg2),      Colour::rgb(panel), Colour::rgb(accent),
            Colour::rgb(tile), Colour::rgb(tile_hot), Colour::rgb(slot),  Colour::rgb(ink)};
}

const QHash<QString, Palette> &themes()
{
    static const QHash<QString, Palette> table = {
        {QStringLiteral("classic"), make(0x141b33, 0x0c1024, 0x1e2747, 0x31b8ac, 0x28325c, 0x31b8ac, 0x18203f, 0xf2c230)},
        {QStringLiteral("sunset"), make(0x2b1220, 0x190912, 0x3d1c2c, 0xe4485c, 0x4e2436, 0xe4485c, 0x2f1522, 0xf0a24e)},
        {QStringLiteral("neon"), make(0x241c12, 0x15100a, 0x35291a, 0xd8a545, 0x46371f, 0xd8a545, 0x2a2014, 0xe8d9b0)},
        {QStringLiteral("garden"), make(0x122419, 0x0a170f, 0x1c3527, 0x58c47c, 0x27452f, 0x58c47c, 0x162b1d, 0xe8b7c8)},
    };
    return table;
}

} // namespace

const Palette &Palette::of(const QString &theme_id)
{
    const auto found = themes().constFind(theme_id);
    // The fallback is dereferenced without a check, so "classic" must stay in the table.
    return found != themes().constEnd() ? *found : *themes().constFind(QStringLiteral("classic"));
}

bool Palette::exists(const QString &theme_id)
{
    return themes().contains(theme_id);
}
