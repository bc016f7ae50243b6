#pragma once
// Nabatak, the mascot: its two portraits, the line it says on the menu's day
// card, and a line for the end of a race, all chosen from the player's record.

#include "base/assets.h"

#include <QObject>
#include <QString>

#include <functional>

class I18n;
class Store;

struct CharLine
{
    enum Mood { HAPPY, CHEER, URGE };

    QString key;  // text key
    QString arg;  // a number already in the current digits, for the text's "%s"; may be empty
    Mood mood = HAPPY;

    bool operator==(const CharLine &) const = default;
};

class Char : public QObject
{
    Q_OBJECT
public:
    static inline const QString PORTRAIT_ASSET = QStringLiteral("art/mascot.png");
    static inline const QString CHEER_ASSET = QStringLiteral("art/mascot_cheer.png");

    // `last_rank` answers the last known leaderboard rank (0 when unknown);
    // the leaderboard client provides it once it exists.
    using RankSource = std::function<int()>;

    Char(const Store *store, const I18n *i18n, Assets assets, QObject *parent = nullptr);

    void set_rank_source(RankSource last_rank) { _last_rank = std::move(last_rank); }

    // The picture's asset name, whether or not it is there.
    static QString portrait_asset(bool cheer) { return cheer ? CHEER_ASSET : PORTRAIT_ASSET; }
    // The picture's file path, or "" when it is missing.
    QString portrait(bool cheer = false) const;
    CharLine menu_line() const;
    CharLine result_line(int score, bool new_best, int rank) const;
    QString text(const CharLine &line) const;

private:
    CharLine line(const char *key, CharLine::Mood mood, int arg) const;
    CharLine line(const char *key, CharLine::Mood mood) const { return {QLatin1String(key), {}, mood}; }

    const Store *_store;
    const I18n *_i18n;
    Assets _assets;
    RankSource _last_rank;
};
