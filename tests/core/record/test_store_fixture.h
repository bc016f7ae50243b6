/*
 * Gives a test its own temporary folder, fake clock and fake credential storage, and builds stores
 * that share all three. A test usually changes and saves one store, then calls restarted() to load
 * a second one from the same folder and compares what survived. The raw file helpers bypass the
 * store, so a test can plant damaged bytes or check exactly what a save wrote.
 */
#pragma once
// A save store on a fake clock in a temporary data folder, with fake
// credential storage that outlives the store, as storage outlives a restart.

#include "record/save_file.h"
#include "record/store.h"

#include "platform/fake_clock.h"
#include "platform/fake_credentials.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Declare the fixture before the stores made from it: they keep using its clock, credentials and
// folder, and a store may still write a pending save while it is destroyed.
struct StoreFixture
{
    QTemporaryDir dir;
    FakeClock clock;
    FakeCredentials credentials;

    // Loads nothing, so the record holds its defaults until load_data() is called.
    std::unique_ptr<Store> make_store(I18n *i18n = nullptr)
    {
        return std::make_unique<Store>(clock, dir.path(), i18n, &credentials);
    }

    // A store as the next start of the game would have it.
    std::unique_ptr<Store> restarted()
    {
        // Sees only what has reached the folder and the credentials. Changes that an earlier,
        // still living store has not yet written are not visible here.
        auto store = make_store();
        store->load_data();
        return store;
    }

    QString path(const QString &name = QStringLiteral("save.cfg")) const { return dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        // A failed open is silent; the test then finds the old file or none.
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    QByteArray read(const QString &name = QStringLiteral("save.cfg")) const
    {
        // A missing file and an empty one both give an empty array; use exists() to tell them
        // apart.
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists(const QString &name) const { return QFile::exists(path(name)); }

    // Files set aside because they could not be read.
    QStringList set_aside() const
    {
        // Matches set-aside copies of both the main file and the backup. The names come without
        // the folder, ready for read(), and sorted, so a test can compare the whole list.
        return QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files, QDir::Name);
    }

    void set_local(int y, int m, int d, int hour = 12, int minute = 0)
    {
        // Seconds are zero, so 5:06 shows up as 050600 in a file name. Set the UTC offset first
        // when a test changes both.
        clock.set_local(QDateTime(QDate(y, m, d), QTime(hour, minute)));
    }
};

// A record whose every field differs from its default.
inline SaveRecord full_record()
{
    // Give a new field of the record a non-default value here too, or a save that loses it would
    // still compare as equal.
    SaveRecord r;
    r.best_score = 1234;
    r.sound_on = false;
    r.music_on = false;
    r.vibrate_on = false;
    r.first_run = false;
    r.goal_index = 3;
    r.games_played = 77;
    r.achievements = {QStringLiteral("masal1"), QStringLiteral("daily1")};
    r.top_scores = {{900, QStringLiteral("2026-01-02")}, {450, QStringLiteral("2026-01-01")}};
    r.daily_best = {{QStringLiteral("20260101"), 500}, {QStringLiteral("20260102"), 650}};
    r.coins = 4321;
    r.themes_owned = {QStringLiteral("classic"), QStringLiteral("neon")};
    r.theme_active = QStringLiteral("neon");
    r.streak_count = 5;
    // The record uses two date forms: dashes here, bare digits in the daily keys. They are not
    // interchangeable.
    r.streak_last = QStringLiteral("2026-01-02");
    r.masal_collected = {QStringLiteral("m001"), QStringLiteral("m017")};
    r.masal_last_date = QStringLiteral("20260102");
    r.daily_log = {{QStringLiteral("m001"), QStringLiteral("2026-01-01"), 1, 5},
                   {QStringLiteral("m017"), QStringLiteral("2026-01-02"), 0, 6}};
    r.campaign_index = 12;
    r.login_gift_day = QStringLiteral("20260102");
    r.daily_run = QJsonObject{{QStringLiteral("key"), QStringLiteral("20260102")},
                              {QStringLiteral("snap"), QJsonObject{{QStringLiteral("id"), QStringLiteral("m017")},
                                                                   {QStringLiteral("round"), 1}}}};
    r.words_total = 321;
    r.bonus_total = 45;
    r.inventory = {{QStringLiteral("hint"), 7}, {QStringLiteral("shield"), 2}};
    r.supporter_level = 1;
    r.notify_on = false;
    r.notify_hour = 9;
    r.notify_ignored = 4;
    r.notify_last_planned = QStringLiteral("2026-01-02");
    r.device_id = QStringLiteral("abcdefghijklmnopqrstuvwx");
    // Letters outside ASCII and quotes inside the text make encoding and escaping matter when the
    // record is written and read back.
    r.nickname = QStringLiteral("نیلوفر \"گل\"");
    r.pending_scores = {{QStringLiteral("rush"), 880}, {QStringLiteral("daily"), 500}};
    r.account_email = QStringLiteral("player@example.org");
    r.pending_receipts = {{QStringLiteral("coins_small"), QStringLiteral("tok-1"), QStringLiteral("bazaar")}};
    r.pending_reports = {{QStringLiteral("کتری"), QStringLiteral("m0012")}};
    r.mission_history = QJsonArray{QJsonObject{{QStringLiteral("d"), QStringLiteral("20260101")},
                                               {QStringLiteral("done"), 2},
                                               {QStringLiteral("total"), 3}}};
    r.frames_owned = {QStringLiteral("classic"), QStringLiteral("lapis")};
    r.frame_active = QStringLiteral("lapis");
    r.missions = QJsonObject{{QStringLiteral("date"), QStringLiteral("20260102")},
                             {QStringLiteral("list"), QJsonArray{}}};
    r.locale = QStringLiteral("en");
    r.text_size = 2;
    r.high_contrast = true;
    r.daily_played = 4;
    r.daily_played_last = QStringLiteral("20260102");
    r.streak_best = 9;
    r.shields_used = 2;
    r.race_log = {120, 700, 880};
    return r;
}
