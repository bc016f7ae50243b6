/*
 * Keeps the account's copy of the save on the server in step with the local store. A sign-in first
 * pulls the server's copy, merges it into the store and pushes the result; after that, saves of
 * the store push a fresh snapshot, spaced by PUSH_INTERVAL. _synced_token names the token whose
 * pull has finished, and no push leaves while it differs from the account's token. Failed pulls
 * and pushes are repeated by their own timers with growing pauses, and a 401 ends the session.
 */
#include "online/cloud_save.h"

#include "online/account.h"
#include "online/online.h"
#include "record/store.h"

#include "platform/clock.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// How a field merges depends on the list it stands in: the larger number, the union of texts, or
// the larger count per key. Streak, last date and daily log have rules of their own in merged().
const char *const LARGER_FIELDS[] = {"coins",       "best_score",  "campaign_index", "goal_index",
                                     "games_played", "words_total", "bonus_total",    "supporter_level"};
const char *const UNION_FIELDS[] = {"masal_collected", "achievements", "themes_owned", "frames_owned"};
const char *const MAP_FIELDS[] = {"inventory", "daily_best"};

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

int integer(const QJsonObject &object, const QString &name)
{
    return Reply::integer_of(object.value(name), 0);
}

QJsonArray to_json(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

QJsonObject to_json(const QMap<QString, int> &map)
{
    QJsonObject out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// A value that is not an array gives an empty list, and elements that are not texts are left out,
// so a garbled reply cannot bring them into the record.
QStringList texts_of(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray()) {
        if (v.isString())
            out.append(v.toString());
    }
    return out;
}

QMap<QString, int> counts_of(const QJsonValue &value)
{
    QMap<QString, int> out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), Reply::integer_of(it.value(), 0));
    return out;
}

// A day key as a number: "0" is put in front, so that an empty key reads as 0.
qint64 day_number(const QJsonValue &value)
{
    // "125" is read as "0125" and gives 125; "-5" becomes "0-5", does not parse and gives 0.
    bool ok = false;
    const qint64 n = (QLatin1Char('0') + value.toString()).toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

// _last_push starts at the lowest double, so the first save of a run is never held back by the
// interval, whatever the clock reads.
CloudSave::CloudSave(Store *store, Online *online, Account *account, const Clock &clock, QObject *parent)
    : QObject(parent)
    , _store(store)
    , _online(online)
    , _account(account)
    , _clock(clock)
    , _last_push(std::numeric_limits<double>::lowest())
{
    connect(_store, &Store::saved, this, &CloudSave::push_soon);
    connect(_account, &Account::auth_changed, this, &CloudSave::on_auth_changed);
    _pull_retry.setSingleShot(true);
    _push_retry.setSingleShot(true);
    connect(&_pull_retry, &QTimer::timeout, this, &CloudSave::pull);
    connect(&_push_retry, &QTimer::timeout, this, &CloudSave::push);
}

void CloudSave::start()
{
    // Whether this token's pull answered in an earlier run is not known: the
    // copy is pulled again before anything is pushed over it.
    if (_account->signed_in())
        on_auth_changed();
}

void CloudSave::set_retry_pauses(double first, double longest)
{
    // The pauses in use are reset as well, so new values take effect from the next failure on; a
    // timer already running is left alone.
    _retry_first = first;
    _retry_longest = longest;
    _pull_pause = first;
    _push_pause = first;
}

void CloudSave::retry_later(QTimer &timer, double &pause)
{
    // The pause is in seconds and the timer takes milliseconds. With a first pause of 5 and a
    // longest of 60 the waits run 5, 10, 20, 40, 60, 60.
    timer.start(int(pause * 1000));
    pause = std::min(pause * 2, _retry_longest);
}

void CloudSave::push_soon()
{
    if (!_account->signed_in())
        return;
    // Within the interval a save only leaves a mark. Nothing is lost by skipping it, since a later
    // push takes its snapshot afresh and carries every change up to then.
    if (_clock.monotonic_seconds() - _last_push < PUSH_INTERVAL) {
        _pending = true;
        return;
    }
    push();
}

// Skips the interval but not the guards in push(): it still sends nothing while signed out, before
// the pull has finished or during another push.
void CloudSave::flush()
{
    push();
}

void CloudSave::push()
{
    if (_in_flight || !_account->signed_in())
        return;
    if (_account->token() != _synced_token) {
        // The account's copy has not come back yet: it goes out merged, after the pull.
        _pending = true;
        return;
    }
    // Cleared before the snapshot is taken, so a mark set while the request is out means a change
    // this copy lacks; on_push_reply() looks at it.
    _pending = false;
    // This push takes the place of a waiting retry, which would otherwise send the same copy
    // again.
    _push_retry.stop();
    _last_push = _clock.monotonic_seconds();
    _in_flight = true;
    const QString token = _account->token();
    const QJsonObject body{{QStringLiteral("token"), token}, {QStringLiteral("save"), snapshot()}};
    _online->post_json(Online::api_path(QStringLiteral("save")), body,
                       [this, token](const Reply &reply) { on_push_reply(token, reply); });
}

void CloudSave::on_push_reply(const QString &token, const Reply &reply)
{
    // Cleared before the token check: an answer for an earlier account is ignored, but it must
    // still free the way for the next push.
    _in_flight = false;
    if (_account->token() != token)
        return;
    if (reply.ok) {
        // A success ends the run of failures: the pause starts small again and a new failure may
        // be reported. Changes made meanwhile go through push_soon(), and so still respect the
        // interval.
        _push_pause = _retry_first;
        _push_reported = false;
        if (_pending)
            push_soon();
        return;
    }
    if (reply.code == 401) {
        // Emits auth_changed, which brings on_auth_changed() to stop the timers and clear the
        // synced token, so nothing is retried with a dead token.
        _account->end_session();
        return;
    }
    // No answer, a copy too large, a server fault: the copy goes again later.
    // Every failure the server answered is said, once.
    if (reply.code != 0 && !_push_reported) {
        // Code 0, no answer at all, is retried without a word. A run of failures is reported once,
        // until a push succeeds or the account changes.
        _push_reported = true;
        emit push_failed();
    }
    _pending = true;
    // The timer calls push() directly, so a retry does not wait for PUSH_INTERVAL.
    retry_later(_push_retry, _push_pause);
}

void CloudSave::on_auth_changed()
{
    // A pull still out belongs to the account as it was; its answer is dropped.
    ++_pull_serial;
    _pull_retry.stop();
    _push_retry.stop();
    _pull_pause = _retry_first;
    _push_pause = _retry_first;
    _push_reported = false;
    // Holds back every push until the new account's pull has finished; otherwise this device's
    // save could replace a server copy it has never seen.
    _synced_token.clear();
    _pulling = _account->signed_in();
    if (_pulling)
        pull();
}

void CloudSave::pull()
{
    if (!_account->signed_in())
        return;
    // Each pull takes a new number, so only the answer to the latest one counts and an older one
    // arriving late is dropped.
    const int serial = ++_pull_serial;
    const QString token = _account->token();
    // The token travels in the body: URLs end up in logs along the way.
    _online->post_json(Online::api_path(QStringLiteral("save")), {{QStringLiteral("token"), token}},
                       [this, serial, token](const Reply &reply) {
                           if (serial != _pull_serial || _account->token() != token)
                               return;
                           if (reply.code == 401) {
                               _pulling = false;
                               _account->end_session();
                               return;
                           }
                           // An answer with no copy (a new account) lets the first push
                           // go; anything else might hide a copy a push would replace.
                           const QJsonValue copy = reply.record.value(QStringLiteral("save"));
                           // A missing "save" is undefined and passes, but a JSON null is neither
                           // undefined nor an object and is retried. Until a pull passes here,
                           // _synced_token stays empty and pushes wait.
                           if (!reply.ok || !(copy.isUndefined() || copy.isObject())) {
                               retry_later(_pull_retry, _pull_pause);
                               return;
                           }
                           _pulling = false;
                           // Set before the merge, because apply_merge() saves the store and the
                           // saved signal may lead straight to push(), which compares this token.
                           _synced_token = token;
                           _pull_pause = _retry_first;
                           if (copy.isObject())
                               apply_merge(copy.toObject());
                           // Needed even after a merge: the save's own push may have been held
                           // back by the interval, and a new account has no merge at all. If that
                           // push did go out, _in_flight stops this one.
                           push();
                       });
}

// Serves both as the body of a push and as the local side of a merge. A new field needs an entry
// here, a rule in merged() and a line in apply_merge(), or it does not travel both ways.
QJsonObject CloudSave::snapshot() const
{
    const Store &s = *_store;
    QJsonArray log;
    for (const DailyLogEntry &e : s.daily_log) {
        log.append(QJsonObject{{QStringLiteral("id"), e.id},
                               {QStringLiteral("d"), e.d},
                               {QStringLiteral("hints"), e.hints},
                               {QStringLiteral("words"), e.words}});
    }
    return QJsonObject{
        {QStringLiteral("v"), SAVE_VERSION},
        {QStringLiteral("coins"), s.coins},
        {QStringLiteral("best_score"), s.best_score},
        {QStringLiteral("campaign_index"), s.campaign_index},
        {QStringLiteral("goal_index"), s.goal_index},
        {QStringLiteral("games_played"), s.games_played},
        {QStringLiteral("words_total"), s.words_total},
        {QStringLiteral("bonus_total"), s.bonus_total},
        {QStringLiteral("supporter_level"), s.supporter_level},
        {QStringLiteral("streak_count"), s.streak_count},
        {QStringLiteral("streak_last"), s.streak_last},
        {QStringLiteral("masal_last_date"), s.masal_last_date},
        {QStringLiteral("masal_collected"), to_json(s.masal_collected)},
        {QStringLiteral("achievements"), to_json(s.achievements)},
        {QStringLiteral("themes_owned"), to_json(s.themes_owned)},
        {QStringLiteral("frames_owned"), to_json(s.frames_owned)},
        {QStringLiteral("inventory"), to_json(s.inventory)},
        {QStringLiteral("daily_best"), to_json(s.daily_best)},
        {QStringLiteral("daily_log"), log},
    };
}

// Starts from the local side, so a field without a rule, such as "v", keeps its local value, and
// unknown remote fields are dropped.
QJsonObject CloudSave::merged(const QJsonObject &local, const QJsonObject &remote)
{
    QJsonObject out = local;

    // The larger, not the sum: 120 coins here and 80 there give 120, so progress both sides share
    // is not counted twice and repeating a merge changes nothing.
    for (const char *name : LARGER_FIELDS)
        out.insert(key(name), std::max(integer(local, key(name)), integer(remote, key(name))));

    for (const char *name : UNION_FIELDS) {
        // Local order stays and new remote ids follow: a, b merged with b, c gives a, b, c.
        QStringList list = texts_of(local.value(key(name)));
        // A set, so a huge copy from a garbled reply merges in linear time.
        QSet<QString> seen(list.cbegin(), list.cend());
        for (const QString &id : texts_of(remote.value(key(name)))) {
            if (!seen.contains(id)) {
                seen.insert(id);
                list.append(id);
            }
        }
        out.insert(key(name), to_json(list));
    }

    for (const char *name : MAP_FIELDS) {
        // {x: 2} merged with {x: 1, y: 3} gives {x: 2, y: 3}.
        QMap<QString, int> map = counts_of(local.value(key(name)));
        const QMap<QString, int> theirs = counts_of(remote.value(key(name)));
        // A key missing on one side counts as 0 there, whichever side it is.
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = std::max(it.value(), theirs.value(it.key(), 0));
        // Adds the keys only the remote side has; for shared keys it repeats the maximum already
        // found. Comparing with 0 also lifts a negative count that stands on one side alone.
        for (auto it = theirs.begin(); it != theirs.end(); ++it)
            map.insert(it.key(), std::max(map.value(it.key(), 0), it.value()));
        out.insert(key(name), to_json(map));
    }

    const QString ours_last = local.value(QStringLiteral("streak_last")).toString();
    const QString theirs_last = remote.value(QStringLiteral("streak_last")).toString();
    const int ours_count = integer(local, QStringLiteral("streak_count"));
    const int theirs_count = integer(remote, QStringLiteral("streak_count"));
    // The count goes with its date and is never mixed: 9 on day "104" against 2 on day "105" gives
    // 2 on "105". The dates are compared as text, which orders them rightly only when the keys
    // have the same width; an empty one comes before all others.
    if (theirs_last > ours_last) {
        out.insert(QStringLiteral("streak_last"), theirs_last);
        out.insert(QStringLiteral("streak_count"), theirs_count);
    } else if (theirs_last == ours_last) {
        out.insert(QStringLiteral("streak_last"), ours_last);
        out.insert(QStringLiteral("streak_count"), std::max(ours_count, theirs_count));
    } else {
        out.insert(QStringLiteral("streak_last"), ours_last);
        out.insert(QStringLiteral("streak_count"), ours_count);
    }

    const qint64 last_date = std::max(day_number(local.value(QStringLiteral("masal_last_date"))),
                                      day_number(remote.value(QStringLiteral("masal_last_date"))));
    // 0 means that neither side had a readable date, and goes back to the empty key.
    out.insert(QStringLiteral("masal_last_date"), last_date == 0 ? QString() : QString::number(last_date));

    // By date: remote first, so that a local entry of the same date replaces it.
    QMap<QString, QJsonObject> by_date;
    for (const QJsonObject *side : {&remote, &local}) {
        for (const QJsonValue &v : side->value(QStringLiteral("daily_log")).toArray()) {
            const QJsonValue d = v.toObject().value(QStringLiteral("d"));
            // Entries without a text date are dropped, as they have no place in the order by date.
            if (v.isObject() && d.isString())
                by_date.insert(d.toString(), v.toObject());
        }
    }
    QJsonArray log;
    // The map runs in ascending key order, so skipping from the front drops the earliest dates:
    // two entries over the limit lose the first two.
    const qsizetype skip = std::max<qsizetype>(0, by_date.size() - SaveRecord::MAX_DAILY_LOG);
    qsizetype i = 0;
    for (auto it = by_date.begin(); it != by_date.end(); ++it, ++i) {
        if (i >= skip)
            log.append(it.value());
    }
    out.insert(QStringLiteral("daily_log"), log);

    return out;
}

void CloudSave::apply_merge(const QJsonObject &remote)
{
    // The snapshot is taken when the answer arrives, not when the pull was sent, so play in
    // between is merged too.
    const QJsonObject m = merged(snapshot(), remote);
    Store &s = *_store;
    s.coins = integer(m, QStringLiteral("coins"));
    s.best_score = integer(m, QStringLiteral("best_score"));
    s.campaign_index = integer(m, QStringLiteral("campaign_index"));
    s.goal_index = integer(m, QStringLiteral("goal_index"));
    s.games_played = integer(m, QStringLiteral("games_played"));
    s.words_total = integer(m, QStringLiteral("words_total"));
    s.bonus_total = integer(m, QStringLiteral("bonus_total"));
    s.supporter_level = integer(m, QStringLiteral("supporter_level"));
    s.streak_count = integer(m, QStringLiteral("streak_count"));
    s.streak_last = m.value(QStringLiteral("streak_last")).toString();
    s.masal_last_date = m.value(QStringLiteral("masal_last_date")).toString();
    s.masal_collected = texts_of(m.value(QStringLiteral("masal_collected")));
    s.achievements = texts_of(m.value(QStringLiteral("achievements")));
    s.themes_owned = texts_of(m.value(QStringLiteral("themes_owned")));
    s.frames_owned = texts_of(m.value(QStringLiteral("frames_owned")));
    s.inventory = counts_of(m.value(QStringLiteral("inventory")));
    s.daily_best = counts_of(m.value(QStringLiteral("daily_best")));
    QList<DailyLogEntry> log;
    for (const QJsonValue &v : m.value(QStringLiteral("daily_log")).toArray()) {
        const QJsonObject e = v.toObject();
        log.append(DailyLogEntry{e.value(QStringLiteral("id")).toString(), e.value(QStringLiteral("d")).toString(),
                                 integer(e, QStringLiteral("hints")), integer(e, QStringLiteral("words"))});
    }
    s.daily_log = log;
    // Saved once, after every field is set, so a push started by this save sends the whole merged
    // record and not half of it.
    s.save();
}
