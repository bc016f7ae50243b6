#pragma once
// Where the proverb panel puts things: each display token split into text
// pieces and target words, laid right to left into lines that wrap before a
// token would cross the side margin, with the level's picture above the text
// when there is room for it. A proverb whose lines would not fit the panel
// at the window's sizes is laid out with smaller boxes, text and line gaps,
// step by step, until it fits or the smallest sizes are reached. Text widths
// come from the caller, who has fonts.

#include "rules/puzzle.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class ProverbLayout
{
public:
    static constexpr double BOX_GAP = 4.0;
    static constexpr double TOKEN_GAP = 10.0;
    static constexpr double TEXT_PAD = 4.0;
    static constexpr double LINE_EXTRA = 14.0;
    static constexpr double PICTURE_MIN = 70.0;
    // The smallest sizes a long proverb shrinks to: letters of int(18 × 0.62)
    // = 11 and text of 11, the kit's smallest readable size.
    static constexpr double MIN_BOX = 18.0;
    static constexpr int MIN_FONT = 11;
    static constexpr double MIN_LINE_EXTRA = 6.0;
    // Room kept above the first line and below the last.
    static constexpr double FIT_PAD = 12.0;

    struct Part
    {
        QString text;
        bool word = false; // a target word drawn as letter boxes
        bool operator==(const Part &) const = default;
    };

    // The window and the board's panel metrics.
    struct Frame
    {
        double width = 0;
        double height = 0;
        double margin = 16.0;
        double proverb_y = 0;
        double proverb_h = 0;
    };

    // The width of a text in the bold font at a size.
    using Measure = std::function<double(const QString &text, int font_size)>;

    struct Item
    {
        Part part;
        double x = 0;      // left edge
        double y = 0;      // top of its line
        double width = 0;
        QList<double> boxes; // a word's box left edges, letter 0 (rightmost) first
    };

    // The sizes one layout uses.
    struct Sizes
    {
        int font_size = 0;
        double box = 0;        // letter box side
        double line_extra = 0; // line height less the box
    };

    struct Result
    {
        int font_size = 0;
        double box = 0;    // letter box side
        double line_h = 0; // box plus the gap between lines
        int lines = 0;
        double picture_h = 0; // 0 when no picture is shown
        QRectF picture;       // where the picture goes (empty when none)
        QList<Item> items;
    };

    // A token without targets is one text part; otherwise the earliest target
    // sub-word left in the text (the first listed on a tie) becomes a word
    // part, with the text around it kept as text parts.
    static QList<Part> parts(const Puzzle::DisplayToken &token);

    // The window's sizes, before any fitting.
    static int font_size(const Frame &frame);
    static double box_side(const Frame &frame);
    // The sizes at which the tokens fit the panel's height: the window's own
    // when they fit, else smaller ones, down to the smallest.
    static Sizes fitted(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame, const Measure &measure);
    static int line_count(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame, const Measure &measure);
    static int line_count(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame, const Sizes &sizes,
                          const Measure &measure);
    static Result layout(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame, bool has_picture,
                         const Measure &measure);

private:
    static double part_width(const Part &part, int fs, double box, const Measure &measure);
};
