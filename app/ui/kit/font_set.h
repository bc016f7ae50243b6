#pragma once
// The game's two text fonts, loaded from the packaged assets when the set is
// made, with the emoji font as the fallback of both so the emoji in the texts
// render. Measures text for fitting, and hands QML ready fonts.

#include "base/assets.h"

#include "platform/text_metrics.h"

#include <QFont>
#include <QObject>
#include <QString>

class FontSet : public QObject, public TextMetrics
{
    Q_OBJECT

public:
    // Needs a QGuiApplication. Missing font files leave the platform's
    // default font in their place.
    explicit FontSet(const Assets &assets, QObject *parent = nullptr);

    bool has_text_fonts() const { return _regular && _bold; }
    bool has_emoji() const { return !_emoji_family.isEmpty(); }
    QString family() const { return _family; }
    QString emoji_family() const { return _emoji_family; }

    // The regular or bold font at a size in layout units (pixels), emoji fallback attached.
    Q_INVOKABLE QFont font(double pixel_size, bool bold = true) const;

    double width(const QString &text, double pixel_size, bool bold) const override;

private:
    QString _family;
    QString _emoji_family;
    bool _regular = false;
    bool _bold = false;
};
