/*
 * Chooses between two colour sets, of which only the normal one follows the palette passed in.
 */
#include "look/result_colours.h"

ResultColours ResultColours::of(const Palette &palette, bool high_contrast)
{
    if (high_contrast)
        return {Colour::rgb(CONTRAST_ORANGE), KitColours::WHITE, Colour::rgb(CONTRAST_BLUE), KitColours::WHITE};
    return {palette.accent.darkened(0.25), KitColours::WHITE, palette.slot, KitColours::GOLD};
}
