/*
 * Turns a colour, a palette or a box size into the finished numbers of one widget, with no state
 * kept between calls. Each look has a static of() that computes every field from its arguments,
 * and a to_map() that hands the result to QML under fixed key names. Sizes are fractions of the
 * tile's side, the title's font size or the button's height, so a widget keeps its proportions at
 * any scale. A key renamed in a to_map() must be renamed in the QML that reads it.
 */
#include "look/widget_looks.h"

#include "look/font_fit.h"
#include "look/palette.h"

#include "platform/text_metrics.h"

#include <algorithm>

ButtonLook ButtonLook::of(const Colour &bg)
{
    return {bg, bg.lightened(0.18), bg.lightened(0.12), bg.lightened(0.3).at_alpha(0.35)};
}

QVariantMap ButtonLook::to_map() const
{
    return {
        {QStringLiteral("bg"), bg.name()},
        {QStringLiteral("border"), border.name()},
        {QStringLiteral("border_width"), BORDER},
        {QStringLiteral("radius"), RADIUS},
        {QStringLiteral("pad_x"), PAD_X},
        {QStringLiteral("pad_y"), PAD_Y},
        {QStringLiteral("hover_bg"), hover_bg.name()},
        {QStringLiteral("hover_shadow"), hover_shadow.name()},
        {QStringLiteral("hover_shadow_size"), HOVER_SHADOW},
    };
}

// Pixel sizes are cut down to whole numbers, not rounded. A hot tile of side 130 gets radius 28
// (from 28.6), border 3 (3.25), shadow 13, font 67 (67.6) and outline 3 (3.9).
TileLook TileLook::of(const Palette &palette, double side, bool hot, double alpha)
{
    TileLook look;
    look.colour = hot ? palette.tile_hot : palette.tile;
    look.radius = int(side * 0.22);
    // The floor of 2 keeps the border visible on small tiles: it holds until the side reaches 120,
    // where 0.025 of it makes 3.
    look.border_width = std::max(2, int(side * 0.025));
    look.border = look.colour.lightened(0.22);
    look.shadow = hot ? int(side * 0.1) : 0;
    look.shadow_colour = look.colour.at_alpha(0.55);
    look.font_size = int(side * 0.52);
    look.outline = look.colour.darkened(0.45);
    look.outline_width = std::max(2, int(side * 0.03));
    look.opacity = alpha;
    return look;
}

QVariantMap TileLook::to_map() const
{
    return {
        {QStringLiteral("colour"), colour.name()},
        {QStringLiteral("radius"), radius},
        {QStringLiteral("border_width"), border_width},
        {QStringLiteral("border"), border.name()},
        {QStringLiteral("shadow"), shadow},
        {QStringLiteral("shadow_colour"), shadow_colour.name()},
        {QStringLiteral("font_size"), font_size},
        {QStringLiteral("outline"), outline.name()},
        {QStringLiteral("outline_width"), outline_width},
        {QStringLiteral("opacity"), opacity},
    };
}

// For a text 200 wide at size 40 in a 400 × 80 box with an icon: icon 44, gap 16, group 260, left
// 70, text from 70 to 270, icon at x 286 and y 18.
TitleLayout TitleLayout::of(double text_width, double size, double box_w, double box_h, bool names_icon,
                            bool has_icon)
{
    TitleLayout t;
    t.icon_side = names_icon ? size * 1.1 : 0.0;
    t.gap = names_icon ? size * 0.4 : 0.0;
    // A group wider than the box is cut to it, and the text alone pays: in a box 200 wide the same
    // title keeps its icon of 44 and gap of 16, and the text gets 140.
    t.group = std::min(text_width + t.gap + t.icon_side, box_w);
    t.left = (box_w - t.group) / 2.0;
    t.text_x = t.left;
    // At least 1, so a box too narrow for the icon and gap never gives the text a zero or negative
    // width.
    t.text_w = std::max(t.group - t.icon_side - t.gap, 1.0);
    t.icon_x = t.left + t.group - t.icon_side;
    t.icon_y = (box_h - t.icon_side) / 2.0;
    t.with_icon = names_icon && has_icon;
    return t;
}

QVariantMap TitleLayout::to_map() const
{
    return {
        {QStringLiteral("icon_side"), icon_side}, {QStringLiteral("gap"), gap},
        {QStringLiteral("group"), group},         {QStringLiteral("left"), left},
        {QStringLiteral("text_x"), text_x},       {QStringLiteral("text_w"), text_w},
        {QStringLiteral("icon_x"), icon_x},       {QStringLiteral("icon_y"), icon_y},
        {QStringLiteral("with_icon"), with_icon},
    };
}

IconButtonLook IconButtonLook::of(const TextMetrics *metrics, const QString &text, double box_w, double box_h,
                                  const Colour &bg, const Colour &accent_col, const Colour &theme_accent,
                                  bool has_icon)
{
    IconButtonLook look;
    look.tint = accent_col.a > 0.0 ? accent_col : theme_accent;
    look.bg = bg;
    look.border = bg.lightened(0.14);
    look.hover_bg = bg.lightened(0.1);
    look.hover_border = look.tint;
    look.shadow_colour = Colour::rgb(0x000000).at_alpha(0.35);
    look.radius = int(std::min(box_h * 0.32, 20.0));
    look.pad = box_h * 0.16;
    // Pad above and below leaves the chip 0.68 of the height: a 300 × 100 box has pad 16, chip 68
    // and chip_x 216.
    look.chip = box_h - 2.0 * look.pad;
    look.with_icon = has_icon;
    look.chip_colour = Colour{0.05, 0.07, 0.12, 0.55};
    look.chip_radius = int(look.chip * 0.3);
    look.chip_x = box_w - look.chip - look.pad;
    look.chip_y = look.pad;
    look.icon_side = look.chip * 0.62;
    // Twice 0.19 plus the icon's 0.62 makes 1, which centres the icon in the chip; change the two
    // factors together.
    look.icon_inset = look.chip * 0.19;
    look.text_x = look.pad;
    // In that 300 × 100 box the text gets 177.6 beside a chip, ending 1.4 pads before it, or 252
    // without one.
    look.text_w = has_icon ? box_w - (look.chip + 2.4 * look.pad) - look.pad : box_w - 2.0 * look.pad - look.pad;
    look.font_size = fit_font_size(metrics, text, look.text_w, int(box_h * 0.34), FIT_MIN_SIZE);
    // A box not laid out yet has no room, and any text wraps there; measuring
    // it would make a font for nothing.
    const bool room = box_w > 0.0 && box_h > 0.0 && look.text_w > 0.0;
    // Without metrics nothing can be measured and wrap stays false.
    look.wrap = metrics != nullptr
                && (room ? metrics->width(text, look.font_size, true) > look.text_w : !text.isEmpty());
    return look;
}

QVariantMap IconButtonLook::to_map() const
{
    return {
        {QStringLiteral("tint"), tint.name()},
        {QStringLiteral("bg"), bg.name()},
        {QStringLiteral("border"), border.name()},
        {QStringLiteral("border_width"), BORDER},
        {QStringLiteral("border_top"), BORDER_TOP},
        {QStringLiteral("hover_bg"), hover_bg.name()},
        {QStringLiteral("hover_border"), hover_border.name()},
        {QStringLiteral("shadow_colour"), shadow_colour.name()},
        {QStringLiteral("shadow"), SHADOW},
        {QStringLiteral("shadow_y"), SHADOW_Y},
        {QStringLiteral("radius"), radius},
        {QStringLiteral("pad"), pad},
        {QStringLiteral("chip"), chip},
        {QStringLiteral("with_icon"), with_icon},
        {QStringLiteral("chip_colour"), chip_colour.name()},
        {QStringLiteral("chip_radius"), chip_radius},
        {QStringLiteral("chip_x"), chip_x},
        {QStringLiteral("chip_y"), chip_y},
        {QStringLiteral("icon_side"), icon_side},
        {QStringLiteral("icon_inset"), icon_inset},
        {QStringLiteral("text_x"), text_x},
        {QStringLiteral("text_w"), text_w},
        {QStringLiteral("font_size"), font_size},
        {QStringLiteral("wrap"), wrap},
    };
}
