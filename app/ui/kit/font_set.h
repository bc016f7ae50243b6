#pragma once
// The game's two text fonts, loaded from the packaged assets, with the emoji
// font as the fallback of both so the emoji in the texts render. Measures
// text for fitting, and hands QML ready fonts.

#include "base/assets.h"
#include "base/awaited.h"

#include "platform/text_metrics.h"

#include <QFont>
#include <QObject>
#include <QString>

#include <future>

class FontSet : public QObject, public TextMetrics
{
    Q_OBJECT

public:
    // The families the packaged font files add to the application's fonts;
    // "" for a file missing or unreadable. Needs a QGuiApplication; any
    // thread may add them, the font database being thread-safe.
    struct Families
    {
        QString regular;
        QString bold;
        QString emoji;
    };
    static Families add_packaged(const Assets &assets);

    // Missing font files leave the platform's default font in their place.
    explicit FontSet(const Assets &assets, QObject *parent = nullptr);
    // The families as added on another thread, waited for at their first use.
    explicit FontSet(std::future<Families> adding, QObject *parent = nullptr);

    bool has_text_fonts() const { return !families().regular.isEmpty() && !families().bold.isEmpty(); }
    bool has_emoji() const { return !families().emoji.isEmpty(); }
    QString family() const;
    QString emoji_family() const { return families().emoji; }

    // The regular or bold font at a size in layout units (pixels), emoji fallback attached.
    Q_INVOKABLE QFont font(double pixel_size, bool bold = true) const;

    double width(const QString &text, double pixel_size, bool bold) const override;

    // The size a one-line Text with fontSizeMode Text.Fit would draw `text`
    // at in a box of `box_w` × `box_h`, for font.pixelSize `largest` and
    // minimumPixelSize `least`: the largest size between them at which the
    // text's width and line height fit (`least` when none does). Given to
    // the Text as its size (its Fit kept), the Text is laid out once, where
    // its own search lays it out at up to seven sizes, each a font engine.
    // Sizes are predicted from one size measured and only the sizes near
    // the answer are measured; a box of no size fits nothing, and an empty
    // text keeps `largest`.
    Q_INVOKABLE int fit(const QString &text, double box_w, double box_h, int largest, int least, bool bold = true) const;

private:
    const Families &families() const { return _families.get(); }
    // One line of text as a Text lays it out at `pixel_size`: its natural
    // width, its ascent and descent, and its height (those rounded up).
    struct Line
    {
        double width = 0;
        double extent = 0;
        double height = 0;
    };
    Line line(const QString &text, int pixel_size, bool bold) const;
    static Line line_in(const QString &text, const QFont &in);

    // The size each weight's predictions start from: the first one measured.
    mutable int _reference_size[2] = {0, 0};

    Awaited<Families> _families;
};
