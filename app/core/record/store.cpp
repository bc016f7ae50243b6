/*
 * Keeps the player record in memory and moves it to and from disk and credential storage.
 * load_data fills the inherited fields; after that the game rules change them and either save at
 * once, ask for a queued save, or leave saving to their caller. All of these writes meet in save,
 * which brings the language and the account token up to date before the writer gets the text. The
 * destructor flushes a request that is still pending.
 */
#include "record/store.h"

#include "base/i18n.h"
#include "record/save_file.h"
#include "platform/clock.h"
#include "platform/credentials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <limits>

const QStringList Store::ACH_IDS{
    QStringLiteral("masal1"),   QStringLiteral("masal10"), QStringLiteral("masal40"),  QStringLiteral("masal100"),
    QStringLiteral("words100"), QStringLiteral("words500"), QStringLiteral("bonus50"), QStringLiteral("chain5"),
    QStringLiteral("rush800"),  QStringLiteral("daily1"),  QStringLiteral("streak7"), QStringLiteral("treasury30"),
};

const QStringList Store::THEME_IDS{
    QStringLiteral("classic"),
    QStringLiteral("sunset"),
    QStringLiteral("neon"),
    QStringLiteral("garden"),
};

// buy_theme takes an id missing from this table as costing 0, so each id in THEME_IDS needs an
// entry here.
const QHash<QString, int> Store::THEME_COST{
    {QStringLiteral("classic"), 0},
    {QStringLiteral("sunset"), 3000},
    {QStringLiteral("neon"), 5000},
    {QStringLiteral("garden"), 8000},
};

namespace {

QString day_string(QDate date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

} // namespace

Store::Store(const Clock &clock, const QString &data_dir, I18n *i18n, Credentials *credentials, QObject *parent)
    : QObject(parent)
    , _clock(clock)
    , _data_dir(data_dir)
    , _i18n(i18n)
    , _credentials(credentials)
    , _writer(QDir(data_dir).filePath(QLatin1String(SAVE_NAME)))
{
    _writer.set_backup_excluded_key(TOKEN_KEY);
}

Store::~Store()
{
    flush();
}

QString Store::today_string() const
{
    return day_string(_clock.local_date());
}

QString Store::today_key() const
{
    QString key = today_string();
    key.remove(QLatin1Char('-'));
    return key;
}

void Store::load_data()
{
    // Starting from defaults means a second load keeps nothing of the first, and a load that finds
    // no readable file leaves a new player's record.
    static_cast<SaveRecord &>(*this) = SaveRecord{};
    load_failed = false;
    damaged_copy.clear();
    streak_shield_used = false;

    const SaveFile::Read main = SaveFile::read(_writer.path());
    // A missing save is a normal first start: it sets neither load_failed nor damaged_copy, though
    // a readable backup is still used.
    const bool main_exists = main.error != SaveFile::NOT_FOUND;
    if (main.ok()) {
        static_cast<SaveRecord &>(*this) = SaveRecord::from_section(main.section);
    } else {
        const SaveFile::Read backup = SaveFile::read(_writer.backup_path());
        if (backup.ok()) {
            qWarning("save.cfg unreadable (%d) — recovered from backup", int(main.error));
            // The unreadable file goes aside, so the next write keeps the good
            // backup instead of copying the damage over it.
            if (main_exists)
                set_aside(_writer.path());
            static_cast<SaveRecord &>(*this) = SaveRecord::from_section(backup.section);
        } else {
            load_failed = main_exists;
            if (main_exists)
                damaged_copy = QFileInfo(set_aside(_writer.path())).fileName();
            if (backup.error != SaveFile::NOT_FOUND)
                set_aside(_writer.backup_path());
        }
    }

    if (_i18n) {
        _i18n->assign_locale(locale);
        locale = _i18n->locale();
    }

    if (account_token.isEmpty()) {
        account_token = _credentials ? _credentials->read(QLatin1String(TOKEN_KEY)) : QString();
        _stored_token = account_token;
    } else {
        take_token_from_file();
    }
}

void Store::take_token_from_file()
{
    // With this empty, store_token sees a difference and hands the token to credential storage.
    // That has to come before the save, because the new file no longer holds it.
    _stored_token.clear();
    store_token();
    // Rewrite at once so the token leaves the plain files now, not at some later save.
    save();
    // The save above makes a backup without the token, but only when a main file exists to copy.
    // After a recovery from the backup the main file was set aside, so the backup can still hold
    // the token and is rewritten here.
    const QString backup = _writer.backup_path();
    QFile file(backup);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        const QByteArray key = QByteArray(TOKEN_KEY) + '=';
        if (bytes.contains(key) && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(SaveFile::without_key(bytes, TOKEN_KEY));
    }
}

void Store::store_token()
{
    if (account_token == _stored_token || !_credentials)
        return;
    if (account_token.isEmpty())
        _credentials->remove(QLatin1String(TOKEN_KEY));
    else
        _credentials->write(QLatin1String(TOKEN_KEY), account_token);
    _stored_token = account_token;
}

QString Store::set_aside(const QString &path)
{
    const QString stamp = _clock.local_now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    // Files set aside within the same second get different names: the second ends in -2, the third
    // in -3.
    for (int n = 2; QFile::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    // Where the file cannot be moved, a copy still keeps what it held.
    if (!QFile::rename(path, target))
        QFile::copy(path, target);
    return target;
}

bool Store::save()
{
    // I18n has the last word on the language: a locale changed only in the record is overwritten
    // here.
    if (_i18n)
        locale = _i18n->locale();
    store_token();

    const SaveWriter::Outcome outcome = _writer.write(to_cfg());
    if (outcome != SaveWriter::Outcome::WRITTEN) {
        if (outcome != SaveWriter::Outcome::INTERRUPTED) {
            qWarning("could not write save file");
            emit write_failed();
        }
        return false;
    }
    // Clearing the flag turns a flush already queued into a no-op, so a direct save also settles
    // an earlier save_soon.
    _pending = false;
    emit saved();
    return true;
}

void Store::save_soon()
{
    if (_pending)
        return;
    _pending = true;
    // The queued call runs once control is back in the event loop, so ten changes in a row cost
    // one write.
    QMetaObject::invokeMethod(this, &Store::flush, Qt::QueuedConnection);
}

void Store::flush()
{
    if (_pending)
        save();
}

// Changes memory only; the caller has to save.
bool Store::submit_score(int s)
{
    if (s <= best_score)
        return false;
    best_score = s;
    return true;
}

void Store::update_streak()
{
    update_streak(_clock.local_date());
}

void Store::update_streak(const QDate &day)
{
    const QString day_text = day_string(day);
    // A day already counted, or one before it, changes nothing; so does a
    // last day one ahead (a day's proverb finished just after midnight, then
    // yesterday's run). A last day further ahead comes from a clock once set
    // ahead, and a last day that is no date at all: neither may hold the
    // streak still for good, so it starts afresh.
    const QDate last = QDate::fromString(streak_last, QStringLiteral("yyyy-MM-dd"));
    if (last.isValid() && last >= day && last <= day.addDays(1))
        return;
    // With the last day the 4th and this day the 5th, the count goes up by one. With the last day
    // the 3rd, one day was missed and a shield is spent to bridge it. With the 2nd, two days were
    // missed: the streak restarts at 1 and no shield is spent.
    if (streak_last == day_string(day.addDays(-1))) {
        ++streak_count;
    } else if (streak_last == day_string(day.addDays(-2)) && inventory.value(QStringLiteral("shield")) >= 1) {
        --inventory[QStringLiteral("shield")];
        ++streak_count;
        ++shields_used;
        streak_shield_used = true;
    } else {
        streak_count = 1;
    }
    streak_last = day_text;
    streak_best = std::max(streak_best, streak_count);
}

GameOverResult Store::record_game_over(int s, const QString &daily_key)
{
    GameOverResult result;
    ++games_played;
    if (!daily_key.isEmpty()) {
        // A key that does not parse as a date counts toward today's streak, while daily_best still
        // files the score under the key as given.
        const QDate dealt = QDate::fromString(daily_key, QStringLiteral("yyyyMMdd"));
        update_streak(dealt.isValid() ? dealt : _clock.local_date());
        note_daily_played(daily_key);
        daily_best[daily_key] = std::max(daily_best.value(daily_key, 0), s);
    } else {
        // This must be compared before the next line raises best_score, or no race would count as
        // a new best. A score of 0 is never one.
        result.new_best = s > 0 && s > best_score;
        best_score = std::max(best_score, s);
        top_scores.append({s, today_string()});
        race_log.append(s);
        if (race_log.size() > MAX_RACE_LOG)
            race_log.remove(0, race_log.size() - MAX_RACE_LOG);
        // The stable sort keeps the older race ahead on equal scores, so when an eleventh score
        // ties with the tenth, the new one is cut off.
        std::stable_sort(top_scores.begin(), top_scores.end(),
                         [](const TopScore &a, const TopScore &b) { return a.s > b.s; });
        if (top_scores.size() > MAX_TOP_SCORES)
            top_scores.resize(MAX_TOP_SCORES);
    }
    save();
    return result;
}

// Does not save by itself; record_game_over saves after calling it, and other callers must do the
// same.
bool Store::note_daily_played(const QString &day_key)
{
    if (day_key.isEmpty() || day_key == daily_played_last)
        return false;
    ++daily_played;
    daily_played_last = day_key;
    return true;
}

void Store::add_coins(int n)
{
    // The sum is taken in 64 bits, so it cannot overflow before the clamp: 2147483000 coins plus
    // 1000 end at 2147483647. A negative n takes coins away.
    const qint64 sum = qint64(coins) + n;
    coins = int(std::clamp<qint64>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    save_soon();
}

bool Store::buy_theme(const QString &id)
{
    if (!THEME_IDS.contains(id) || themes_owned.contains(id))
        return false;
    const int cost = THEME_COST.value(id);
    if (cost > coins)
        return false;
    coins -= cost;
    themes_owned.append(id);
    theme_active = id;
    save();
    return true;
}

bool Store::unlock(const QString &id)
{
    if (!ACH_IDS.contains(id) || has_ach(id))
        return false;
    achievements.append(id);
    // There is no save call here because add_coins queues one, and that write carries the new
    // achievement too.
    add_coins(ACHIEVEMENT_REWARD);
    return true;
}

bool Store::collect_masal(const QString &id)
{
    if (id.isEmpty() || masal_collected.contains(id))
        return false;
    masal_collected.append(id);
    save();
    return true;
}

void Store::reset_progress()
{
    // Fields are reset one by one, so those not named here survive, among them the account,
    // nickname, device id, pending receipts, language, sound and display settings. A field added
    // to SaveRecord is untouched by a reset until it is listed here.
    const SaveRecord fresh;
    best_score = fresh.best_score;
    goal_index = fresh.goal_index;
    games_played = fresh.games_played;
    achievements = fresh.achievements;
    top_scores = fresh.top_scores;
    daily_best = fresh.daily_best;
    coins = fresh.coins;
    themes_owned = fresh.themes_owned;
    theme_active = fresh.theme_active;
    streak_count = fresh.streak_count;
    streak_last = fresh.streak_last;
    masal_collected = fresh.masal_collected;
    masal_last_date = fresh.masal_last_date;
    daily_log = fresh.daily_log;
    campaign_index = fresh.campaign_index;
    words_total = fresh.words_total;
    bonus_total = fresh.bonus_total;
    daily_run = fresh.daily_run;
    login_gift_day = fresh.login_gift_day;
    inventory = fresh.inventory;
    supporter_level = fresh.supporter_level;
    notify_on = fresh.notify_on;
    notify_hour = fresh.notify_hour;
    notify_ignored = fresh.notify_ignored;
    notify_last_planned = fresh.notify_last_planned;
    pending_scores = fresh.pending_scores;
    frames_owned = fresh.frames_owned;
    frame_active = fresh.frame_active;
    first_run = fresh.first_run;
    missions = fresh.missions;
    daily_played = fresh.daily_played;
    daily_played_last = fresh.daily_played_last;
    streak_best = fresh.streak_best;
    shields_used = fresh.shields_used;
    race_log = fresh.race_log;
    streak_shield_used = false;
    save();
}
