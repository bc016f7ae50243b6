/*
 * Pairs two walks over the same proverb, the session's state for each part and the layout's placed
 * items, into one nested map. The pairing is by index alone, so both must list the parts in the
 * same order. Drawing has a side effect on the session, which is why it is passed as non-const.
 */
#include "proverb_drawing.h"

#include "game/game_session.h"
#include "rules/text_units.h"

namespace {

QVariantMap rect_map(double x, double y, double w, double h)
{
    return {{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("width"), w},
            {QStringLiteral("height"), h}};
}

// One entry per code point, so a character stored as a surrogate pair stays whole.
QVariantList letters_of(const QString &word)
{
    QVariantList out;
    text_units::for_each_code_point(word, [&out](char32_t c) { out.append(QString::fromUcs4(&c, 1)); });
    return out;
}

} // namespace

ProverbLayout::Frame ProverbDrawing::frame(QSizeF window, const BoardMetrics &m)
{
    return {window.width(), window.height(), m.margin, m.proverb_y, m.proverb_h};
}

QVariantMap ProverbDrawing::draw(GameSession &session, QSizeF window, const BoardMetrics &m,
                                 const QString &picture, const ProverbLayout::Measure &measure)
{
    const ProverbLayout::Frame f = frame(window, m);
    const QVariantList states = session.draw_proverb();
    const Puzzle *puzzle = session.puzzle();
    // Without a puzzle the layout gets an empty token list instead of a null dereference.
    const ProverbLayout::Result r = ProverbLayout::layout(
        puzzle ? puzzle->display_tokens() : QList<Puzzle::DisplayToken>(), f, !picture.isEmpty(), measure);

    // The states come token by token, part by part: the layout's own order.
    QVariantList flat;
    // Removes one level of nesting: [[a, b], [c]] becomes [a, b, c], so that index i below matches
    // the layout's item i.
    for (const QVariant &token : states)
        flat.append(token.toList());

    QVariantList items;
    for (qsizetype i = 0; i < r.items.size(); ++i) {
        const ProverbLayout::Item &item = r.items[i];
        // An item past the end of the states gets an empty map, which reads as 0 revealed, not
        // solved and not celebrating.
        const QVariantMap state = i < flat.size() ? flat[i].toMap() : QVariantMap();
        QVariantMap out{{QStringLiteral("text"), item.part.text},
                        {QStringLiteral("word"), item.part.word},
                        {QStringLiteral("x"), item.x},
                        {QStringLiteral("y"), item.y},
                        {QStringLiteral("width"), item.width}};
        // Only words carry these keys; a text piece has none of them.
        if (item.part.word) {
            QVariantList boxes;
            for (double left : item.boxes)
                boxes.append(left);
            out.insert(QStringLiteral("letters"), letters_of(item.part.text));
            out.insert(QStringLiteral("boxes"), boxes);
            out.insert(QStringLiteral("revealed"), state.value(QStringLiteral("revealed")).toInt());
            out.insert(QStringLiteral("solved"), state.value(QStringLiteral("solved")).toBool());
            out.insert(QStringLiteral("celebrate"), state.value(QStringLiteral("celebrate")).toBool());
        }
        items.append(out);
    }

    // The panel reaches 6 units past the margin on both sides: a margin of 20 in a window 400 wide
    // gives x = 14 and width 372.
    const double panel_x = m.margin - 6.0;
    QVariantMap result{
        {QStringLiteral("font_size"), r.font_size},
        {QStringLiteral("box"), r.box},
        {QStringLiteral("letter_size"), int(r.box * 0.62)},
        {QStringLiteral("line_h"), r.line_h},
        {QStringLiteral("lines"), r.lines},
        {QStringLiteral("panel"), rect_map(panel_x, m.proverb_y, window.width() - 2.0 * panel_x, m.proverb_h)},
        {QStringLiteral("items"), items},
        {QStringLiteral("picture_source"), r.picture_h > 0 ? picture : QString()},
    };
    // The layout decides whether the picture is shown: at zero height the address is empty and
    // this key is absent.
    if (r.picture_h > 0)
        result.insert(QStringLiteral("picture"),
                      rect_map(r.picture.x(), r.picture.y(), r.picture.width(), r.picture.height()));
    return result;
}
