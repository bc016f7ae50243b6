#pragma once
// One look for every screen: the active theme's palette and the fixed
// colours, the window size every screen lays itself out from, the game
// board's metrics, font fitting, the icon lookup, and the numbers of the
// kit's widgets, backdrop ornaments, drifting blobs and bursts. The QML
// components of the kit draw what this computes. No copy of the theme is
// kept: every call reads the save's theme_active anew.

#include "base/assets.h"
#include "look/board_metrics.h"
#include "look/palette.h"
#include "rules/random.h"
#include "look/widget_looks.h"

#include <QHash>

#include <memory>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Store;
class TextMetrics;

class UI : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString MUTED READ muted CONSTANT)
    Q_PROPERTY(QString GOLD READ gold CONSTANT)
    Q_PROPERTY(QString ORNAMENT READ ornament_glyph CONSTANT)
    Q_PROPERTY(QSizeF vp READ vp NOTIFY vp_changed)
    Q_PROPERTY(double BURST_LIFE READ burst_life CONSTANT)
    Q_PROPERTY(double BURST_GRAVITY READ burst_gravity CONSTANT)
    Q_PROPERTY(double BURST_SECONDS READ burst_seconds CONSTANT)
    Q_PROPERTY(double text_scale READ text_scale NOTIFY text_scale_changed)
    // The way a row of the game's screens runs: as Persian reads (English
    // turns it round by mirroring). From here rather than Qt.RightToLeft,
    // whose first lookup costs a screen milliseconds to make.
    Q_PROPERTY(Qt::LayoutDirection rows READ rows CONSTANT)

public:
    static constexpr double DEFAULT_W = 720.0;
    static constexpr double DEFAULT_H = 1280.0;
    static constexpr int BLOB_COUNT = 5;

    // `metrics` measures text in the game's fonts; it may be null (no GUI),
    // and then fitting keeps the start size.
    UI(const Store *store, Assets assets, const TextMetrics *metrics, QObject *parent = nullptr);
    ~UI() override;

    void set_metrics(const TextMetrics *metrics);
    // Measures as texts are drawn: at the chosen text size.
    const TextMetrics *metrics() const;

    // The scale of the save's text size; QML draws every text at its size
    // times this. text_size_changed() tells the views when the step changed.
    double text_scale() const;
    Q_INVOKABLE void text_size_changed() { emit text_scale_changed(); }

    // The found and revealed colours of the letter boxes, with or without
    // the save's high-contrast colours: {found_box, found_letter,
    // revealed_box, revealed_letter}.
    Q_INVOKABLE QVariantMap result_colours() const;

    const Palette &palette() const;
    Q_INVOKABLE QVariantMap theme() const;
    Q_INVOKABLE QString bg_color() const { return palette().bg.name(); }
    Q_INVOKABLE QString panel_color() const { return palette().panel.name(); }
    Q_INVOKABLE QString accent() const { return palette().accent.name(); }
    QString muted() const { return KitColours::MUTED.name(); }
    QString gold() const { return KitColours::GOLD.name(); }
    QString ornament_glyph() const;
    static Qt::LayoutDirection rows() { return Qt::RightToLeft; }

    // The visible window area; the shell reports it on every resize.
    QSizeF vp() const { return _vp; }
    void set_vp(QSizeF size);

    BoardMetrics metrics_now() const { return BoardMetrics::of(_vp); }
    Q_INVOKABLE QVariantMap board_metrics() const { return metrics_now().to_map(); }

    Q_INVOKABLE int fit_font_size(const QString &text, double max_w, int start_size, int min_size = 11) const;
    Q_INVOKABLE double text_width(const QString &text, double size, bool bold = true) const;

    // Icons: the picture file assets/icons/<name>.png, looked for once per
    // name and remembered, found or not.
    Q_INVOKABLE bool has_icon(const QString &name);
    QString icon_path(const QString &name);
    // The picture's address for QML ("" when there is none).
    Q_INVOKABLE QString icon_url(const QString &name);
    int icon_lookups() const { return _icon_lookups; }

    // The widgets' looks; colours are "#rrggbb" or "#aarrggbb" texts, and a
    // text that is neither keeps the widget's default.
    Q_INVOKABLE QVariantMap button_look(const QString &bg = {}) const;
    Q_INVOKABLE QVariantMap tile_look(double size, bool hot = false, double alpha = 1.0) const;
    TitleLayout title(const QString &icon_name, const QString &txt, double size, QSizeF box);
    Q_INVOKABLE QVariantMap title_layout(const QString &icon_name, const QString &txt, double size, double box_w,
                                         double box_h);
    IconButtonLook icon_button(const QString &icon_name, const QString &text, QSizeF box, const Colour &bg,
                               const Colour &accent_col);
    Q_INVOKABLE QVariantMap icon_button_look(const QString &icon_name, const QString &text, double box_w,
                                             double box_h, const QString &bg = {}, const QString &accent_col = {});

    // The backdrop: gradient ends and the theme's ornaments for the window.
    Q_INVOKABLE QVariantMap backdrop() const;
    Q_INVOKABLE QVariantList ornaments() const;
    // Fresh drifting blobs (in the accent at their alpha) and burst
    // particles, from the random generator.
    Q_INVOKABLE QVariantList blobs(int count = BLOB_COUNT);
    Q_INVOKABLE QVariantList burst(int amount = 14);
    double burst_life() const;
    double burst_gravity() const;
    double burst_seconds() const;

signals:
    void vp_changed();
    void text_scale_changed();

private:
    const Store *_store;
    Assets _assets;
    class ScaledMetrics;
    std::unique_ptr<ScaledMetrics> _scaled;
    QSizeF _vp{DEFAULT_W, DEFAULT_H};
    QHash<QString, QString> _icons; // name → path, "" when there is no picture
    int _icon_lookups = 0;
    Rng _rng;
};
