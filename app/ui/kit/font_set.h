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

private:
    const Families &families() const { return _families.get(); }

    Awaited<Families> _families;
};
