#pragma once
// The player record. Every saved field is a public member named as its key in
// the save file (see SaveRecord); screens and services read and change them
// directly and then call save() or save_soon(). The rules that touch several
// fields at once live here: the day streak with its shields, the end of a game,
// coins, themes, achievements, the treasury and the reset of progress.

#include "record/save_record.h"
#include "record/save_writer.h"

#include <QHash>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

class Clock;
class Credentials;
class I18n;

struct GameOverResult
{
    bool new_best = false;
};

class Store : public QObject, public SaveRecord
{
    Q_OBJECT

public:
    static const QStringList ACH_IDS;
    static const QStringList THEME_IDS;
    static const QHash<QString, int> THEME_COST;
    static constexpr int ACHIEVEMENT_REWARD = 500;
    static constexpr const char *SAVE_NAME = "save.cfg";
    // The name of the account token in credential storage.
    static constexpr const char *TOKEN_KEY = "account_token";

    // `i18n` and `credentials` may be null: then the language is not handed on
    // and the account token lives only in memory.
    Store(const Clock &clock, const QString &data_dir, I18n *i18n, Credentials *credentials,
          QObject *parent = nullptr);
    ~Store() override;

    // Fields that live only while the game runs.
    bool load_failed = false;        // a save existed but neither it nor its backup could be read
    QString damaged_copy;            // then: the name the unreadable save was kept under, beside it
    bool streak_shield_used = false; // a shield kept the streak during this run

    // Reads the save file (or its backup) into the fields, hands the language
    // to I18n and moves an account token found in the file to credential storage.
    void load_data();

    // Writes the whole record now; false (with a warning) when the file could
    // not be written, and the previous file and its backup are left as they were.
    bool save();
    // Asks for one save at the end of the current event-loop turn.
    void save_soon();
    // Writes now if a save_soon request is still pending.
    void flush();
    bool save_pending() const { return _pending; }

    bool submit_score(int s);
    // The streak step of a finished day's proverb, for today or for the day it was dealt.
    void update_streak();
    void update_streak(const QDate &day);
    // A day's proverb counts for the day of its key, even when finished after midnight.
    GameOverResult record_game_over(int s, const QString &daily_key = {});
    // Counts a day on which the day's proverb was opened, once per day key;
    // true when the day is new.
    bool note_daily_played(const QString &day_key);
    void add_coins(int n);
    bool buy_theme(const QString &id);
    bool unlock(const QString &id);
    bool has_ach(const QString &id) const { return achievements.contains(id); }
    bool collect_masal(const QString &id);
    void reset_progress();

    // Today's local date as a day string (YYYY-MM-DD) and as a day key (YYYYMMDD).
    QString today_string() const;
    QString today_key() const;

    const Clock &clock() const { return _clock; }
    const QString &data_dir() const { return _data_dir; }
    QString save_path() const { return _writer.path(); }
    // Tests and benchmarks reach the write sequence through this.
    SaveWriter &writer() { return _writer; }

signals:
    // After every completed write of the save file (the cloud copy follows it).
    void saved();
    // After every write of the save file that failed (the folder is read-only, the disk full).
    void write_failed();

private:
    void take_token_from_file();
    void store_token();
    // Renames (or else copies) a file out of the way; the name it now has.
    QString set_aside(const QString &path);

    const Clock &_clock;
    QString _data_dir;
    I18n *_i18n;
    Credentials *_credentials;
    SaveWriter _writer;
    bool _pending = false;
    QString _stored_token; // what credential storage holds
};
