#pragma once
// The four colour themes and the kit's fixed colours.

#include "look/colour.h"

#include <QHash>
#include <QString>

struct Palette
{
    Colour bg;       // plain background, top of the backdrop
    Colour bg2;      // bottom of the backdrop
    Colour panel;    // themed panels, the wheel disc
    Colour accent;   // titles, primary buttons, tints, blobs
    Colour tile;     // a wheel tile at rest
    Colour tile_hot; // a selected tile, the preview row
    Colour slot;     // an empty letter box
    Colour ink;      // ornaments, a celebration colour

    // The palette of a theme id; an unknown id gives "classic".
    static const Palette &of(const QString &theme_id);
    static bool exists(const QString &theme_id);
};

namespace KitColours {
inline const Colour MUTED = Colour::rgb(0x9aa3bd);
inline const Colour GOLD = Colour::rgb(0xf2c230);
inline const Colour WHITE = Colour::rgb(0xffffff);
inline const Colour BUTTON_BG = Colour::rgb(0x3a4160);
inline const Colour PANEL_BG = Colour::rgb(0x272c3d);
inline const Colour ICON_BUTTON_BG = Colour::rgb(0x232a3d);
} // namespace KitColours
