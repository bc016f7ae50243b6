#pragma once
// The colours that tell a result: a found word's letter boxes and a letter a
// hint revealed. Normally the theme's darkened accent and gold; with
// high-contrast colours an orange and a blue that stay apart without colour
// vision, each under white letters.

#include "look/colour.h"
#include "look/palette.h"

struct ResultColours
{
    Colour found_box;     // a solved word's boxes
    Colour found_letter;  // its letters
    Colour revealed_box;  // a box whose letter a hint showed
    Colour revealed_letter;

    static constexpr std::uint32_t CONTRAST_ORANGE = 0xd55e00;
    static constexpr std::uint32_t CONTRAST_BLUE = 0x0072b2;

    static ResultColours of(const Palette &palette, bool high_contrast);
};
