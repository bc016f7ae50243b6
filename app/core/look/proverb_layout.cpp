/*
 * Lays a proverb out from right to left in two passes. layout() first gets sizes from fitted(),
 * which tries smaller and smaller ones and counts their lines with line_count(), then walks the
 * tokens again to place each part. Both walks split tokens with parts(), measure them with
 * part_width() and must wrap by the same rule, or the height that was fitted would not be the
 * height used. Nothing is kept between calls.
 */
#include "look/proverb_layout.h"

#include "rules/text_units.h"

#include <algorithm>

QList<ProverbLayout::Part> ProverbLayout::parts(const Puzzle::DisplayToken &token)
{
    if (!token.target)
        return {{token.tok, false}};
    QList<Part> out;
    qsizetype from = 0;
    const QString &text = token.tok;
    while (from < text.size()) {
        qsizetype best_at = -1;
        QString best;
        for (const QString &sub : token.subs) {
            // An empty sub-word would match at `from` without moving it on, and the loop would
            // never end.
            if (sub.isEmpty())
                continue;
            const qsizetype at = text.indexOf(sub, from);
            if (at >= 0 && (best_at < 0 || at < best_at)) {
                best_at = at;
                best = sub;
            }
        }
        if (best_at < 0)
            break;
        if (best_at > from)
            out.append({text.mid(from, best_at - from), false});
        out.append({best, true});
        // Searching resumes after the match, so words never overlap: "abcd" with the sub-word "bc"
        // gives "a", the word "bc", then "d". A sub-word that occurs twice becomes two word parts.
        from = best_at + best.size();
    }
    if (from < text.size())
        out.append({text.mid(from), false});
    return out;
}

int ProverbLayout::font_size(const Frame &frame)
{
    return int(std::clamp(frame.height * 0.026, 19.0, 32.0));
}

double ProverbLayout::box_side(const Frame &frame)
{
    return std::clamp(frame.width * 0.052, 26.0, 40.0);
}

double ProverbLayout::part_width(const Part &part, int fs, double box, const Measure &measure)
{
    // Counts code points rather than QChars, so a letter stored as a surrogate pair gets one box.
    // Three letters with a box of 26 take 3 × 30 = 90, the last gap included.
    if (part.word)
        return double(text_units::code_point_count(part.text)) * (box + BOX_GAP);
    return (measure ? measure(part.text, fs) : 0.0) + TEXT_PAD;
}

int ProverbLayout::line_count(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame, const Measure &measure)
{
    return line_count(tokens, frame, fitted(tokens, frame, measure), measure);
}

int ProverbLayout::line_count(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame, const Sizes &sizes,
                              const Measure &measure)
{
    const double side = frame.margin + 6.0;
    double x = frame.width - side;
    int lines = 1;
    for (const Puzzle::DisplayToken &token : tokens) {
        // The gap after a token counts toward its width, so it too must fit before the margin.
        double w = TOKEN_GAP;
        for (const Part &part : parts(token))
            w += part_width(part, sizes.font_size, sizes.box, measure);
        if (x - w < side) {
            x = frame.width - side;
            ++lines;
        }
        x -= w;
    }
    return lines;
}

ProverbLayout::Sizes ProverbLayout::fitted(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame,
                                           const Measure &measure)
{
    const Sizes full{font_size(frame), box_side(frame), LINE_EXTRA};
    // A panel with no height to speak of (a window too small to play in)
    // keeps the window's sizes rather than shrinking for nothing.
    if (frame.proverb_h <= 0)
        return full;
    const auto fits = [&](const Sizes &s) {
        // Three lines with a box of 26 and an extra of 14 need 3 × 40 + 12 = 132.
        return line_count(tokens, frame, s, measure) * (s.box + s.line_extra) + FIT_PAD <= frame.proverb_h;
    };
    if (fits(full))
        return full;
    Sizes s = full;
    // Each step scales the full sizes, not the previous step's, so rounding does not build up.
    // Even from the largest sizes, 40, 32 and 14, all three floors are reached by a scale of about
    // 0.35, and the loop stops there whether or not the text fits.
    for (double scale = 0.95; scale > 0.0; scale -= 0.05) {
        s.box = std::max(MIN_BOX, full.box * scale);
        s.font_size = std::max(MIN_FONT, int(full.font_size * scale));
        s.line_extra = std::max(MIN_LINE_EXTRA, full.line_extra * scale);
        if (fits(s) || (s.box <= MIN_BOX && s.font_size <= MIN_FONT && s.line_extra <= MIN_LINE_EXTRA))
            break;
    }
    return s;
}

ProverbLayout::Result ProverbLayout::layout(const QList<Puzzle::DisplayToken> &tokens, const Frame &frame,
                                            bool has_picture, const Measure &measure)
{
    const Sizes sizes = fitted(tokens, frame, measure);
    Result r;
    r.font_size = sizes.font_size;
    r.box = sizes.box;
    r.lines = line_count(tokens, frame, sizes, measure);
    const double line_h = r.box + sizes.line_extra;
    r.line_h = line_h;
    const double side = frame.margin + 6.0;
    const double panel_x = frame.margin - 6.0;
    const double panel_w = frame.width - 2.0 * (frame.margin - 6.0);

    if (has_picture) {
        // The picture gets what the lines leave over, at most 62% of the panel. With a panel of
        // 340 and two lines of 40, that is min(232, 210.8) = 210.8.
        const double h = std::min(frame.proverb_h - r.lines * line_h - 28.0, frame.proverb_h * 0.62);
        if (h > PICTURE_MIN) {
            r.picture_h = h;
            r.picture = QRectF(panel_x + 12.0, frame.proverb_y + 10.0, panel_w - 24.0, h - 8.0);
        }
    }

    double x = frame.width - side;
    // Centres the lines in the height below the picture, but starts them at least 12 down even
    // when they overflow.
    double y = frame.proverb_y + r.picture_h
        + std::max(12.0, (frame.proverb_h - r.picture_h - r.lines * line_h) / 2.0);
    for (const Puzzle::DisplayToken &token : tokens) {
        const QList<Part> token_parts = parts(token);
        QList<double> widths;
        double w = TOKEN_GAP;
        for (const Part &part : token_parts) {
            widths.append(part_width(part, r.font_size, r.box, measure));
            w += widths.last();
        }
        // Must stay the same test as in line_count(), which gave r.lines.
        if (x - w < side) {
            x = frame.width - side;
            y += line_h;
        }
        for (qsizetype i = 0; i < token_parts.size(); ++i) {
            // x is the right edge of the free space, so stepping left first makes it the part's
            // left edge.
            x -= widths[i];
            Item item{token_parts[i], x, y, widths[i], {}};
            if (item.part.word) {
                const qsizetype n = text_units::code_point_count(item.part.text);
                // The first letter goes rightmost: three boxes of 26 from x = 100 stand at 160,
                // 130 and 100.
                for (qsizetype k = 0; k < n; ++k)
                    item.boxes.append(x + double(n - 1 - k) * (r.box + BOX_GAP));
            }
            r.items.append(item);
        }
        x -= TOKEN_GAP;
    }
    return r;
}
