#pragma once
// The numbers and colours of the kit's widgets, worked out here so the QML
// components only draw them: buttons, letter tiles, titles and icon buttons.

#include "look/colour.h"

#include <QString>
#include <QVariantMap>

class TextMetrics;
struct Palette;

struct ButtonLook
{
    static constexpr double RADIUS = 16.0;
    static constexpr double BORDER = 2.0;
    static constexpr double PAD_X = 14.0;
    static constexpr double PAD_Y = 10.0;
    static constexpr double HOVER_SHADOW = 8.0;

    Colour bg;
    Colour border;       // in both looks
    Colour hover_bg;     // hover and pressed
    Colour hover_shadow; // hover and pressed

    static ButtonLook of(const Colour &bg);
    QVariantMap to_map() const;
};

struct TileLook
{
    Colour colour;
    int radius = 0;
    int border_width = 0;
    Colour border;
    int shadow = 0; // 0 when the tile is not selected
    Colour shadow_colour;
    int font_size = 0;
    Colour outline;
    int outline_width = 0;
    double opacity = 1.0;

    static TileLook of(const Palette &palette, double side, bool hot, double alpha);
    QVariantMap to_map() const;
};

// A centred text with an icon at its right end, in a box of w × h. A title
// that names an icon keeps room for it even while its picture is missing, so
// the text does not move when it comes; one that names none is centred alone.
struct TitleLayout
{
    double icon_side = 0;
    double gap = 0;
    double group = 0; // width of text, gap and icon together
    double left = 0;
    double text_x = 0;
    double text_w = 0;
    double icon_x = 0;
    double icon_y = 0;
    bool with_icon = false;

    static TitleLayout of(double text_width, double size, double box_w, double box_h, bool names_icon, bool has_icon);
    QVariantMap to_map() const;
};

struct IconButtonLook
{
    static constexpr double BORDER = 2.0;
    static constexpr double BORDER_TOP = 3.0;
    static constexpr double SHADOW = 4.0;
    static constexpr double SHADOW_Y = 2.0;

    Colour tint;
    Colour bg;
    Colour border;
    Colour hover_bg;
    Colour hover_border;
    Colour shadow_colour;
    int radius = 0;
    double pad = 0;
    double chip = 0;
    bool with_icon = false;
    Colour chip_colour;
    int chip_radius = 0;
    double chip_x = 0;
    double chip_y = 0;
    double icon_side = 0;
    double icon_inset = 0;
    double text_x = 0;
    double text_w = 0;
    int font_size = 0;
    bool wrap = false; // the text is still too wide at the fitted size

    // `accent_col` fully transparent means none: the theme's accent tints.
    static IconButtonLook of(const TextMetrics *metrics, const QString &text, double box_w, double box_h,
                             const Colour &bg, const Colour &accent_col, const Colour &theme_accent, bool has_icon);
    QVariantMap to_map() const;
};
