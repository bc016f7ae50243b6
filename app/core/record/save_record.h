#pragma once
// Every field of the player record that the save file keeps, with its default,
// and the conversion to and from the file's game section. The order of the
// fields here is the order of the keys in the file.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class SaveSection;

// One race of `top_scores`.
struct TopScore
{
    int s = 0;  // the score
    QString d;  // day string of the race

    bool operator==(const TopScore &) const = default;
};

// One day of `daily_log`.
struct DailyLogEntry
{
    QString id;    // the level played
    QString d;     // day string
    int hints = 0; // hints used
    int words = 0; // target words solved

    bool operator==(const DailyLogEntry &) const = default;
};

// One entry of the score queue `pending_scores`; the queue keeps insertion order.
struct PendingScore
{
    QString mode; // "rush" or "daily"
    int score = 0;

    bool operator==(const PendingScore &) const = default;
};

// One word of `pending_reports`: a word the game refused that the player says is one.
struct PendingReport
{
    QString word;
    QString level; // the id of the level it was refused on

    bool operator==(const PendingReport &) const = default;
};

// One purchase receipt of `pending_receipts`.
struct Receipt
{
    QString sku;   // product id
    QString t;     // purchase token
    QString store; // "bazaar" or "myket"

    bool operator==(const Receipt &) const = default;
};

struct SaveRecord
{
    static constexpr int MAX_TOP_SCORES = 10;
    static constexpr int MAX_DAILY_LOG = 400;
    static constexpr int MAX_RECEIPTS = 50;
    static constexpr int MAX_REPORTS = 100;
    static constexpr int MAX_MISSION_HISTORY = 60;
    static constexpr int MAX_RACE_LOG = 50;
    static constexpr int TEXT_SIZE_STEPS = 3;

    int best_score = 0;
    bool sound_on = true;
    bool music_on = true;
    bool vibrate_on = true;
    bool first_run = true;
    int goal_index = 0;
    int games_played = 0;
    QStringList achievements;
    QList<TopScore> top_scores; // highest first
    QMap<QString, int> daily_best; // day key → score
    int coins = 0;
    QStringList themes_owned{QStringLiteral("classic")};
    QString theme_active = QStringLiteral("classic");
    int streak_count = 0;
    QString streak_last;
    QStringList masal_collected;
    QString masal_last_date;
    QList<DailyLogEntry> daily_log; // oldest first
    int campaign_index = 0;
    QString login_gift_day;
    QJsonObject daily_run; // {key, snap} of the unfinished day's proverb, or empty
    int words_total = 0;
    int bonus_total = 0;
    QMap<QString, int> inventory; // item id → count
    int supporter_level = 0;
    bool notify_on = true;
    int notify_hour = 20;
    int notify_ignored = 0;
    QString notify_last_planned;
    QString device_id;
    QString nickname;
    QList<PendingScore> pending_scores; // first queued first
    QString account_email;
    QString account_token; // kept in credential storage, never written to the file
    QList<Receipt> pending_receipts; // oldest first
    QList<PendingReport> pending_reports; // "this is a word" reports waiting for the server, oldest first
    QJsonArray mission_history; // archived mission days, oldest first
    QStringList frames_owned{QStringLiteral("classic")};
    QString frame_active = QStringLiteral("classic");
    QJsonObject missions; // {date, list} of today's missions, or empty
    QString locale = QStringLiteral("fa");
    int text_size = 0;          // 0 normal, 1 large, 2 larger
    bool high_contrast = false; // results in orange and blue instead of green and yellow
    int daily_played = 0;       // days on which the day's proverb was opened
    QString daily_played_last;  // day key of the last of them
    int streak_best = 0;        // the longest streak so far
    int shields_used = 0;       // shields that kept the streak
    QList<int> race_log;        // the latest race scores, oldest first

    // The game section, one key per field in the order above, without the token.
    QByteArray to_cfg() const;

    // The record a section describes: a key that is missing or holds a value
    // of the wrong kind keeps its default; lists are held to their limits.
    static SaveRecord from_section(const SaveSection &section);

    bool operator==(const SaveRecord &) const = default;
};
