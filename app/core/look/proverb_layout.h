#pragma once
// Where the proverb panel puts things: each display token split into text
// pieces and target words, laid right to left into lines that wrap before a
// token would cross the side margin, with the level's picture above the text
// when there is room for it. Text widths come from the caller, who has fonts.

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

    struct Result
    {
        int font_size = 0;
        double box = 0;    // letter box side
        int lines = 0;
        double picture_h = 0; // 0 when no picture is shown
        QRectF picture;       // where the picture goes (empty when none)
        QList<Item> items;
    };

    // A token without targets is one text part; otherwise the earliest target
    // sub-word left in the text (the first listed on a tie) becomes a word
    // part, with the text around it kept as text parts.
    static QList<Part> parts(const Puzzle::DisplayToken &token);

    static int font_size(const Frame &frame);
    static double box_side(const Frame &frame);
    static int line_count(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame, const Measure &measure);
    static Result layout(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame, bool has_picture,
                         const Measure &measure);

private:
    static double part_width(const Part &part, int fs, double box, const Measure &measure);
};
