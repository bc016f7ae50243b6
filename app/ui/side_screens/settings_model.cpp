/*
 * Shows the saved settings as ready texts and writes presses back. A press on a switch, the text
 * size or the hour changes the store, saves it, informs the service concerned, plays a sound and
 * ends in relayout(), which rebuilds everything from the store and emits changed(). The two-step
 * reset is held in _armed and not in the store; since relayout() clears it, such a press between
 * the two reset presses cancels the reset.
 */
#include "settings_model.h"

#include "side_colours.h"

#include "base/build_settings.h"
#include "base/i18n.h"
#include "look/text_size.h"
#include "look/ui_kit.h"
#include "sound/music.h"
#include "services/notify.h"
#include "services.h"
#include "sound/sfx.h"
#include "record/store.h"

#include <QFile>

// The list order is the order of the steps.
const QList<int> SettingsModel::HOURS{9, 12, 15, 18, 20, 21, 22};

SettingsModel::SettingsModel(Services *services, ScreenNav nav, QObject *parent)
    : QObject(parent), _s(services), _nav(std::move(nav))
{
}

int SettingsModel::next_hour(int hour)
{
    const qsizetype at = HOURS.indexOf(hour);
    // Without this check an unknown hour would have index -1, and the sum below would lead to 9
    // instead of the fallback.
    if (at < 0)
        return FALLBACK_HOUR;
    // 22 is at index 6 of seven, so (6 + 1) % 7 is 0 and the next hour is 9.
    return HOURS[(at + 1) % HOURS.size()];
}

QString SettingsModel::reset_color() const
{
    return SideColours::DARK_RED;
}

void SettingsModel::relayout()
{
    const Store &store = *_s->store();
    const I18n &i18n = *_s->i18n();
    // Cleared before build_reset_text() runs below, so that the button text matches the disarmed
    // state.
    _armed = false;

    _title = QStringLiteral("⚙ ") + i18n.t(QStringLiteral("settings"));
    // The id is what press_switch() compares, the name is the translation key. They can differ:
    // "contrast" is shown under "high_contrast".
    const auto switch_of = [&i18n](const char *id, const char *name, bool on) {
        return QVariantMap{
            {QStringLiteral("id"), QLatin1String(id)},
            {QStringLiteral("text"), I18n::fill(QStringLiteral("%s: %s"),
                                                {i18n.t(QLatin1String(name)),
                                                 i18n.t(on ? QStringLiteral("on") : QStringLiteral("off"))})},
            {QStringLiteral("on"), on},
            {QStringLiteral("color"), on ? SideColours::SWITCH_ON : SideColours::GREY},
        };
    };
    _switches = {
        switch_of("sound", "sound", store.sound_on),
        switch_of("music", "music", store.music_on),
        switch_of("vibration", "vibration", store.vibrate_on),
        switch_of("notifications", "notifications", store.notify_on),
    };
    _view_switches = {switch_of("contrast", "high_contrast", store.high_contrast)};

    _text_size_text = I18n::fill(QStringLiteral("%s: %s"), {i18n.t(QStringLiteral("text_size")),
                                                            i18n.t(TextSize::name_key(store.text_size))});

    // The hour text is built even while its row is hidden.
    _hour_shown = store.notify_on;
    // The hour and its minutes in the language's digits.
    _hour_text = I18n::fill(QStringLiteral("%s: %s"),
                            {i18n.t(QStringLiteral("notif_time")),
                             i18n.digits(store.notify_hour) + u':' + i18n.digits(0) + i18n.digits(0)});
    // The notifier is asked only when reminders are on, as && stops at the first false.
    _delivery_shown = store.notify_on && _s->notify()->available();
    _delivery_text = QStringLiteral("🔔 ") + i18n.t(QStringLiteral("notif_fix"));
    build_reset_text();

    static const char *const SECTIONS[][2] = {
        {"about", "about_text"},
        {"support_contact", "support_text"},
        {"privacy", "privacy_text"},
        {"credits", "credits_text"},
    };
    _sections.clear();
    // Two texts need more than translation: the credits gain the component list, and the support
    // text has its placeholder filled with the contact address.
    for (const auto &section : SECTIONS) {
        const QString key = QLatin1String(section[1]);
        QString text = i18n.t(key);
        if (key == QLatin1String("credits_text"))
            text = credits(text);
        else if (key == QLatin1String("support_text"))
            text = I18n::fill(text, {BuildSettings::support_email()});
        _sections.append(QVariantMap{
            {QStringLiteral("heading"), i18n.t(QLatin1String(section[0]))},
            {QStringLiteral("text"), text},
        });
    }
    _back_text = QStringLiteral("↩ ") + i18n.t(QStringLiteral("back"));
    emit changed();
}

QString SettingsModel::credits(const QString &credits_text)
{
    QFile file(QStringLiteral(":/i18n/credits.tsv"));
    // If the resource cannot be opened, the translated text stands alone.
    if (!file.open(QIODevice::ReadOnly))
        return credits_text;
    QString out = credits_text;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        // Skips lines without exactly one tab, and names already found anywhere in the given text.
        // The match is by substring and case: a text that mentions "Foobar" also suppresses a
        // component "Foo". It looks at the original text, not at the lines added so far.
        if (fields.size() != 2 || credits_text.contains(fields[0]))
            continue;
        out += u'\n' + fields[0] + QStringLiteral(" — ") + fields[1];
    }
    return out;
}

// Emits nothing; both callers emit changed() afterwards.
void SettingsModel::build_reset_text()
{
    const I18n &i18n = *_s->i18n();
    _reset_text = _armed ? QStringLiteral("❗ ") + i18n.t(QStringLiteral("reset_confirm")) + QStringLiteral(" — ")
                               + i18n.t(QStringLiteral("confirm"))
                         : QStringLiteral("🗑 ") + i18n.t(QStringLiteral("reset_progress"));
}

void SettingsModel::press_switch(const QString &id)
{
    Store &store = *_s->store();
    if (id == QLatin1String("sound")) {
        store.sound_on = !store.sound_on;
    } else if (id == QLatin1String("music")) {
        store.music_on = !store.music_on;
        // The flag is flipped first, since apply() takes no argument and must run with the new
        // value in the store.
        _s->music()->apply();
    } else if (id == QLatin1String("vibration")) {
        store.vibrate_on = !store.vibrate_on;
        _s->sfx()->vibrate(SWITCH_VIBRATION_MS);
    } else if (id == QLatin1String("notifications")) {
        store.notify_on = !store.notify_on;
        // Permission is requested only on switching on, but sync() follows in both directions, so
        // that switching off reaches the notifier too.
        if (store.notify_on)
            _s->notify()->request_permission();
        _s->notify()->sync();
    } else if (id == QLatin1String("contrast")) {
        store.high_contrast = !store.high_contrast;
    } else {
        // An unknown id leaves before the save, the sound and the rebuild.
        return;
    }
    store.save();
    _s->sfx()->play(QStringLiteral("ui"));
    relayout();
}

void SettingsModel::press_text_size()
{
    Store &store = *_s->store();
    store.text_size = TextSize::next(store.text_size);
    store.save();
    // The UI kit is told of the new size before relayout() announces the rebuilt texts.
    _s->ui()->text_size_changed();
    _s->sfx()->play(QStringLiteral("ui"));
    relayout();
}

void SettingsModel::press_hour()
{
    Store &store = *_s->store();
    store.notify_hour = next_hour(store.notify_hour);
    store.save();
    // Runs after the new hour is stored, because sync() is not handed the hour.
    _s->notify()->sync();
    _s->sfx()->play(QStringLiteral("ui"));
    relayout();
}

void SettingsModel::press_delivery()
{
    // Changes no setting, so there is no save or rebuild, and an armed reset stays armed.
    _s->notify()->fix_delivery();
}

void SettingsModel::press_reset()
{
    // The first press only arms. It rebuilds the one text and emits by itself, because relayout()
    // would disarm at once.
    if (!_armed) {
        _armed = true;
        build_reset_text();
        emit changed();
        return;
    }
    // The second press resets; relayout() then disarms and shows the settings as the store now
    // holds them.
    _s->store()->reset_progress();
    _s->sfx()->play(QStringLiteral("gameover"));
    relayout();
}

void SettingsModel::press_back()
{
    _nav.show(QStringLiteral("menu"));
}
