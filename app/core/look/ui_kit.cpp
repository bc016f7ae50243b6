/*
 * Gathers the player's stored choices, the window size, the icons and the text measurer, and
 * answers with ready-made maps, lists and strings. Theme, contrast and text size are read from the
 * store at each call, so a change there shows in the next answer; without a store the classic
 * theme, normal contrast and scale 1.0 apply. Text is measured through ScaledMetrics, which brings
 * in the text scale. The object itself keeps the window size, the icon cache and one generator
 * that blobs() and burst() share.
 */
#include "look/ui_kit.h"

#include "look/backdrop.h"
#include "look/burst.h"
#include "look/font_fit.h"
#include "look/result_colours.h"
#include "look/text_size.h"
#include "record/store.h"

#include "platform/text_metrics.h"

#include <QUrl>

namespace {

Colour colour_or(const QString &text, const Colour &fallback)
{
    Colour c;
    return Colour::parse(text, &c) ? c : fallback;
}

} // namespace

// Measures text at the size asked times the current text scale, so callers pass unscaled sizes and
// must not multiply by the scale themselves. The UI that it refers to also owns it; `inner` is a
// plain pointer that is not owned here and must outlive its use.
class UI::ScaledMetrics : public TextMetrics
{
public:
    explicit ScaledMetrics(const UI &ui) : _ui(ui) {}
    double width(const QString &text, double size, bool bold) const override
    {
        return inner != nullptr ? inner->width(text, size * _ui.text_scale(), bold) : 0.0;
    }
    const TextMetrics *inner = nullptr;

private:
    const UI &_ui;
};

UI::UI(const Store *store, Assets assets, const TextMetrics *metrics, QObject *parent)
    : QObject(parent), _store(store), _assets(std::move(assets)), _scaled(std::make_unique<ScaledMetrics>(*this)),
      _rng(Rng::seeded_or_random(-1))
{
    _scaled->inner = metrics;
}

void UI::set_metrics(const TextMetrics *metrics)
{
    _scaled->inner = metrics;
}

const TextMetrics *UI::metrics() const
{
    // Gives null rather than a wrapper around nothing, which would report each text as 0 wide.
    return _scaled->inner != nullptr ? _scaled.get() : nullptr;
}

double UI::text_scale() const
{
    return TextSize::scale(_store != nullptr ? _store->text_size : 0);
}

QVariantMap UI::result_colours() const
{
    const ResultColours c = ResultColours::of(palette(), _store != nullptr && _store->high_contrast);
    return {
        {QStringLiteral("found_box"), c.found_box.name()},
        {QStringLiteral("found_letter"), c.found_letter.name()},
        {QStringLiteral("revealed_box"), c.revealed_box.name()},
        {QStringLiteral("revealed_letter"), c.revealed_letter.name()},
    };
}

// Defined here because unique_ptr needs the whole ScaledMetrics class to delete it, and that class
// is defined above.
UI::~UI() = default;

const Palette &UI::palette() const
{
    return Palette::of(_store != nullptr ? _store->theme_active : QString());
}

QVariantMap UI::theme() const
{
    const Palette &p = palette();
    return {
        {QStringLiteral("bg"), p.bg.name()},         {QStringLiteral("bg2"), p.bg2.name()},
        {QStringLiteral("panel"), p.panel.name()},   {QStringLiteral("accent"), p.accent.name()},
        {QStringLiteral("tile"), p.tile.name()},     {QStringLiteral("tile_hot"), p.tile_hot.name()},
        {QStringLiteral("slot"), p.slot.name()},     {QStringLiteral("ink"), p.ink.name()},
    };
}

QString UI::ornament_glyph() const
{
    return QStringLiteral("\u06de");
}

void UI::set_vp(QSizeF size)
{
    // An empty size, with a side of zero or less, is ignored and the last real one kept. The new
    // size is stored before the signal, so handlers that call back in read it.
    if (size == _vp || size.isEmpty())
        return;
    _vp = size;
    emit vp_changed();
}

int UI::fit_font_size(const QString &text, double max_w, int start_size, int min_size) const
{
    // The leading :: picks the free function; without it the name would resolve to this method.
    return ::fit_font_size(metrics(), text, max_w, start_size, min_size);
}

double UI::text_width(const QString &text, double size, bool bold) const
{
    const TextMetrics *m = metrics();
    return m != nullptr ? m->width(text, size, bold) : 0.0;
}

// Remembers misses as well as hits: an empty path is cached too, so an icon that was not found is
// not looked for again. _icon_lookups counts only the calls that the cache could not answer.
QString UI::icon_path(const QString &name)
{
    const auto found = _icons.constFind(name);
    if (found != _icons.constEnd())
        return *found;
    ++_icon_lookups;
    QString path;
    // A name with a slash or backslash gets an empty path, which keeps lookups to files directly
    // under icons.
    if (!name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\'))
        path = _assets.path(QStringLiteral("icons/%1.png").arg(name));
    _icons.insert(name, path);
    return path;
}

bool UI::has_icon(const QString &name)
{
    return !icon_path(name).isEmpty();
}

QString UI::icon_url(const QString &name)
{
    const QString path = icon_path(name);
    if (path.isEmpty())
        return {};
    // A path starting with a colon is a Qt resource: ":/icons/a.png" becomes "qrc:/icons/a.png".
    if (path.startsWith(u':'))
        return QStringLiteral("qrc") + path;
    return QUrl::fromLocalFile(path).toString();
}

QVariantMap UI::button_look(const QString &bg) const
{
    return ButtonLook::of(colour_or(bg, KitColours::BUTTON_BG)).to_map();
}

QVariantMap UI::tile_look(double size, bool hot, double alpha) const
{
    return TileLook::of(palette(), size, hot, alpha).to_map();
}

TitleLayout UI::title(const QString &icon_name, const QString &txt, double size, QSizeF box)
{
    // Whether an icon was asked for and whether it was found are passed separately, so the layout
    // can tell a missing icon from none wanted.
    return TitleLayout::of(text_width(txt, size, true), size, box.width(), box.height(), !icon_name.isEmpty(),
                           has_icon(icon_name));
}

QVariantMap UI::title_layout(const QString &icon_name, const QString &txt, double size, double box_w, double box_h)
{
    return title(icon_name, txt, size, {box_w, box_h}).to_map();
}

IconButtonLook UI::icon_button(const QString &icon_name, const QString &text, QSizeF box, const Colour &bg,
                               const Colour &accent_col)
{
    return IconButtonLook::of(metrics(), text, box.width(), box.height(), bg, accent_col, palette().accent,
                              has_icon(icon_name));
}

QVariantMap UI::icon_button_look(const QString &icon_name, const QString &text, double box_w, double box_h,
                                 const QString &bg, const QString &accent_col)
{
    // An accent that is empty or does not parse is handed on as a fully transparent colour, next
    // to the palette's own accent.
    const Colour none{0.0, 0.0, 0.0, 0.0};
    return icon_button(icon_name, text, {box_w, box_h}, colour_or(bg, KitColours::ICON_BUTTON_BG),
                       colour_or(accent_col, none))
        .to_map();
}

QVariantMap UI::backdrop() const
{
    return {{QStringLiteral("top"), palette().bg.name()}, {QStringLiteral("bottom"), palette().bg2.name()}};
}

QVariantList UI::ornaments() const
{
    // Uses the pattern's own seeded generator, so asking for ornaments does not disturb _rng.
    return Ornament::to_list(Ornament::pattern(_store != nullptr ? _store->theme_active : QString(), _vp));
}

QVariantList UI::blobs(int count)
{
    // Each call scatters a new set. An alpha of 0.05 rounds to byte 13, so in the classic theme
    // the colour is "#0d31b8ac".
    return Blob::to_list(Blob::scatter(_rng, count, _vp), palette().accent.at_alpha(Blob::ALPHA));
}

QVariantList UI::burst(int amount)
{
    // Draws on the same _rng as blobs(), so the order of calls affects both. An amount of zero or
    // less gives an empty list.
    return Burst::to_list(Burst::release(_rng, amount));
}

double UI::burst_life() const
{
    return BurstParticle::LIFE_SECONDS;
}

double UI::burst_gravity() const
{
    return BurstParticle::GRAVITY;
}

double UI::burst_seconds() const
{
    return Burst::EMITTER_SECONDS;
}
