#pragma once
// The proverb treasury (screen "masal"): today's panel, the count, one row per
// catalogue level, the key button and the treasury card with its share
// button. TreasuryScreen.qml lays it out and animates the card.

#include "screen_nav.h"

#include "rules/level.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Services;

class TreasuryModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool today_collected READ today_collected NOTIFY changed)
    Q_PROPERTY(QString today_heading READ today_heading NOTIFY changed)
    Q_PROPERTY(QString today_text READ today_text NOTIFY changed)
    Q_PROPERTY(QString today_button READ today_button NOTIFY changed)
    Q_PROPERTY(QString locked_text READ locked_text NOTIFY changed)
    Q_PROPERTY(QString daily_button READ daily_button NOTIFY changed)
    Q_PROPERTY(QString count_text READ count_text NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool key_shown READ key_shown NOTIFY changed)
    Q_PROPERTY(QString key_text READ key_text NOTIFY changed)
    Q_PROPERTY(QString key_color READ key_color NOTIFY changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY changed)
    Q_PROPERTY(bool card_open READ card_open NOTIFY card_changed)
    Q_PROPERTY(QVariantMap card READ card NOTIFY card_changed)

public:
    static constexpr double TOAST_SECONDS = 1.8;

    // `data` may hold `show_today`.
    TreasuryModel(Services *services, ScreenNav nav, const QVariantMap &data, QObject *parent = nullptr);

    // Screen creation: the first build, then today's card when asked for and collected.
    void start();
    // Builds anew; an open card closes.
    Q_INVOKABLE void relayout();
    // Closes an open card (true), or leaves the back request to the shell (false).
    Q_INVOKABLE bool on_back();

    Q_INVOKABLE void press_today();
    Q_INVOKABLE void press_daily();
    Q_INVOKABLE void press_row(int index);
    Q_INVOKABLE void press_key();
    Q_INVOKABLE void press_share();
    Q_INVOKABLE void close_card();
    Q_INVOKABLE void press_back();

    QString title() const;
    bool today_collected() const { return _today_collected; }
    QString today_heading() const { return _today_heading; }
    QString today_text() const { return _today_text; }
    QString today_button() const { return _today_button; }
    QString locked_text() const { return _locked_text; }
    QString daily_button() const { return _daily_button; }
    QString count_text() const { return _count_text; }
    QVariantList rows() const { return _rows; }
    bool key_shown() const { return _key_shown; }
    QString key_text() const { return _key_text; }
    QString key_color() const { return _key_color; }
    QString back_text() const { return _back_text; }
    bool card_open() const { return !_card_level.is_empty(); }
    // heading, date, text, meaning_heading, meaning, frame_color, share_text, close_text, day.
    QVariantMap card() const { return _card; }
    // The level of the open card (empty when none).
    const Level &card_level() const { return _card_level; }

signals:
    void changed();
    void card_changed();
    // A card was opened: its entry animation and effect start.
    void card_opened();
    // A notice on the card layer, gone with the card.
    void toast(const QString &text, const QString &color, double seconds);

private:
    Level today_level() const;
    void open_card(const Level &level, bool day);

    Services *_s;
    ScreenNav _nav;
    QVariantMap _data;
    bool _today_collected = false;
    QString _today_heading;
    QString _today_text;
    QString _today_button;
    QString _locked_text;
    QString _daily_button;
    QString _count_text;
    QVariantList _rows;
    QStringList _row_ids;
    bool _key_shown = false;
    QString _key_text;
    QString _key_color;
    QString _back_text;
    Level _card_level;
    QVariantMap _card;
};
