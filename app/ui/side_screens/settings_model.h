#pragma once
// The settings screen: the four switches, the reminder hour, the delivery
// help, the two-step reset of progress and the four text sections.
// SettingsScreen.qml lays it out.

#include "screen_nav.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

class Services;

class SettingsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QVariantList switches READ switches NOTIFY changed)
    Q_PROPERTY(QString text_size_text READ text_size_text NOTIFY changed)
    Q_PROPERTY(QVariantList view_switches READ view_switches NOTIFY changed)
    Q_PROPERTY(bool hour_shown READ hour_shown NOTIFY changed)
    Q_PROPERTY(QString hour_text READ hour_text NOTIFY changed)
    Q_PROPERTY(bool delivery_shown READ delivery_shown NOTIFY changed)
    Q_PROPERTY(QString delivery_text READ delivery_text NOTIFY changed)
    Q_PROPERTY(bool reset_armed READ reset_armed NOTIFY changed)
    Q_PROPERTY(QString reset_text READ reset_text NOTIFY changed)
    Q_PROPERTY(QString reset_color READ reset_color CONSTANT)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY changed)

public:
    // The reminder hours the hour button steps through.
    static const QList<int> HOURS;
    static constexpr int FALLBACK_HOUR = 20;
    static constexpr int SWITCH_VIBRATION_MS = 40;

    SettingsModel(Services *services, ScreenNav nav, QObject *parent = nullptr);

    // Builds anew and disarms the reset.
    Q_INVOKABLE void relayout();
    Q_INVOKABLE bool on_back() { return false; }

    // "sound", "music", "vibration", "notifications" or "contrast".
    Q_INVOKABLE void press_switch(const QString &id);
    // Steps the text size: normal, large, larger, normal again.
    Q_INVOKABLE void press_text_size();
    Q_INVOKABLE void press_hour();
    Q_INVOKABLE void press_delivery();
    Q_INVOKABLE void press_reset();
    Q_INVOKABLE void press_back();

    // The hour after `hour` in HOURS, wrapping; FALLBACK_HOUR for an hour not in it.
    static int next_hour(int hour);

    QString title() const { return _title; }
    // Each {id, text, on, color}, in the order sound, music, vibration, reminders.
    QVariantList switches() const { return _switches; }
    // The same for the high-contrast colours, shown with the text size.
    QVariantList view_switches() const { return _view_switches; }
    QString text_size_text() const { return _text_size_text; }
    bool hour_shown() const { return _hour_shown; }
    QString hour_text() const { return _hour_text; }
    bool delivery_shown() const { return _delivery_shown; }
    QString delivery_text() const { return _delivery_text; }
    bool reset_armed() const { return _armed; }
    QString reset_text() const { return _reset_text; }
    QString reset_color() const;
    // Each {heading, text}: about, support, privacy, credits.
    QVariantList sections() const { return _sections; }
    QString back_text() const { return _back_text; }

    // The credits text, followed by "name — licence" for every shipped
    // component (assets/i18n/credits.tsv) that the text does not name itself.
    static QString credits(const QString &credits_text);

signals:
    void changed();

private:
    void build_reset_text();

    Services *_s;
    ScreenNav _nav;
    bool _armed = false;
    QString _title;
    QVariantList _switches;
    QString _text_size_text;
    QVariantList _view_switches;
    bool _hour_shown = false;
    QString _hour_text;
    bool _delivery_shown = false;
    QString _delivery_text;
    QString _reset_text;
    QVariantList _sections;
    QString _back_text;
};
