/*
 * Turns a save record into the text of a save section and back. Writing pairs each key with a
 * value already spelled as JSON and hands the pairs to SaveFile::format. Reading starts from a
 * default record and replaces a field only when the section holds a value of the right kind, so
 * one damaged entry does not cost the others. Lists with a limit are trimmed on reading, not on
 * writing. The two directions share nothing but the spelling of their keys, so a key must be
 * changed in both.
 */
#include "save_record.h"

#include "save_file.h"

#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using Lines = QList<std::pair<QByteArray, QByteArray>>;

QByteArray compact(const QJsonObject &object)
{
    // Compact form puts no line breaks in the text, so the value stays on one line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// QMap walks its keys in ascending order, so equal maps give equal text, such as {"a":1,"b":2}.
QByteArray int_map(const QMap<QString, int> &map)
{
    QByteArray out = "{";
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it != map.cbegin())
            out += ',';
        out += SaveFile::json_text(it.key());
        out += ':';
        out += SaveFile::json_int(it.value());
    }
    out += '}';
    return out;
}

QByteArray top_scores_text(const QList<TopScore> &scores)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < scores.size(); ++i) {
        if (i > 0)
            out += ',';
        out += "{\"s\":" + SaveFile::json_int(scores[i].s) + ",\"d\":" + SaveFile::json_text(scores[i].d) + '}';
    }
    out += ']';
    return out;
}

QByteArray daily_log_text(const QList<DailyLogEntry> &log)
{
    QByteArray out;
    // Only an estimate, with 2 bytes for the brackets; longer entries make the array grow as
    // usual.
    out.reserve(log.size() * 56 + 2);
    out += '[';
    for (qsizetype i = 0; i < log.size(); ++i) {
        const DailyLogEntry &e = log[i];
        if (i > 0)
            out += ',';
        out += "{\"id\":";
        out += SaveFile::json_text(e.id);
        out += ",\"d\":";
        out += SaveFile::json_text(e.d);
        out += ",\"hints\":";
        out += SaveFile::json_int(e.hints);
        out += ",\"words\":";
        out += SaveFile::json_int(e.words);
        out += '}';
    }
    out += ']';
    return out;
}

// Written by hand as an object whose keys follow the queue's order. A QJsonObject would sort the
// keys and lose that order, which from_section restores from the raw text.
QByteArray pending_scores_text(const QList<PendingScore> &queue)
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < queue.size(); ++i) {
        if (i > 0)
            out += ',';
        out += SaveFile::json_text(queue[i].mode) + ':' + SaveFile::json_int(queue[i].score);
    }
    out += '}';
    return out;
}

QByteArray receipts_text(const QList<Receipt> &receipts)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < receipts.size(); ++i) {
        const Receipt &r = receipts[i];
        if (i > 0)
            out += ',';
        out += "{\"sku\":" + SaveFile::json_text(r.sku) + ",\"t\":" + SaveFile::json_text(r.t)
            + ",\"store\":" + SaveFile::json_text(r.store) + '}';
    }
    out += ']';
    return out;
}

// Kinds of values as the file holds them; anything else is the wrong kind.
std::optional<int> as_int(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // JSON numbers arrive as doubles: 3.0 gives 3, while 3.5 and 3000000000 give nothing. The
    // range is tested before the cast because converting a double that does not fit an int is
    // undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(d);
}

// Keeps the first appearance of each text in the list's order and skips other kinds:
// ["b","a","b",5] gives b, a.
QStringList unique_texts(const QJsonArray &array)
{
    QStringList out;
    QSet<QString> seen;
    for (const QJsonValue &v : array) {
        if (v.isString() && !seen.contains(v.toString())) {
            seen.insert(v.toString());
            out.append(v.toString());
        }
    }
    return out;
}

QMap<QString, int> int_map_from(const QJsonObject &object)
{
    QMap<QString, int> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A value that is not a whole number drops only its own key: {"x":2,"y":"3"} gives just x.
        if (const auto n = as_int(it.value()))
            out.insert(it.key(), *n);
    }
    return out;
}

// Drops entries from the front, so the list must run from oldest to newest. With 5 entries and a
// limit of 3, the first 2 go.
template <typename T>
void keep_last(QList<T> &list, qsizetype limit)
{
    if (list.size() > limit)
        list.remove(0, list.size() - limit);
}

// Typed access to one section. The type of the field passed to get() chooses the overload, and
// with it the kind of value accepted. A missing key or a wrong kind leaves the field as it was,
// which is how defaults survive. It holds only a reference, so the section must outlive the
// reader.
class Reader
{
public:
    explicit Reader(const SaveSection &section) : _section(section) {}

    // Null when the key is absent. The pointer leads into the section's own entry, so it is not to
    // be kept beyond the section.
    const QJsonValue *value(const char *key) const
    {
        const SaveSection::Entry *entry = _section.find(QLatin1String(key));
        return entry ? &entry->value : nullptr;
    }
    // The value's text beside its parsed form, needed where the order of keys matters; empty when
    // the key is absent.
    QByteArray text_of(const char *key) const
    {
        const SaveSection::Entry *entry = _section.find(QLatin1String(key));
        return entry ? entry->text : QByteArray();
    }

    void get(const char *key, int &field) const
    {
        if (const QJsonValue *v = value(key)) {
            if (const auto n = as_int(*v))
                field = *n;
        }
    }
    void get(const char *key, bool &field) const
    {
        // Only a JSON true or false counts; a 1 or a "true" leaves the field unchanged.
        if (const QJsonValue *v = value(key); v && v->isBool())
            field = v->toBool();
    }
    void get(const char *key, QString &field) const
    {
        if (const QJsonValue *v = value(key); v && v->isString())
            field = v->toString();
    }
    void get(const char *key, QStringList &field) const
    {
        // A list that is present replaces the whole field, defaults included, so an empty list
        // empties it.
        if (const QJsonValue *v = value(key); v && v->isArray())
            field = unique_texts(v->toArray());
    }
    void get(const char *key, QMap<QString, int> &field) const
    {
        if (const QJsonValue *v = value(key); v && v->isObject())
            field = int_map_from(v->toObject());
    }
    void get(const char *key, QJsonObject &field) const
    {
        if (const QJsonValue *v = value(key); v && v->isObject())
            field = v->toObject();
    }
    void get(const char *key, QJsonArray &field) const
    {
        if (const QJsonValue *v = value(key); v && v->isArray())
            field = v->toArray();
    }
    // Entries that are not dictionaries are dropped.
    template <typename F>
    void each_object(const char *key, F &&take) const
    {
        if (const QJsonValue *v = value(key); v && v->isArray()) {
            for (const QJsonValue &item : v->toArray()) {
                if (item.isObject())
                    take(item.toObject());
            }
        }
    }

private:
    const SaveSection &_section;
};

// A missing key or a value that is not a string gives an empty text.
QString text_field(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// A missing, fractional or out-of-range number becomes 0, so use it only where 0 is an acceptable
// reading.
int int_field(const QJsonObject &o, const char *key)
{
    return as_int(o.value(QLatin1String(key))).value_or(0);
}

} // namespace

QByteArray SaveRecord::to_cfg() const
{
    using F = SaveFile;
    // Each value here must be finished JSON text, as the pairs carry plain bytes. A new field
    // needs a line here and a matching read in from_section, or it is lost on one of the two
    // trips.
    const Lines lines{
        {"best_score", F::json_int(best_score)},
        {"sound_on", F::json_bool(sound_on)},
        {"music_on", F::json_bool(music_on)},
        {"vibrate_on", F::json_bool(vibrate_on)},
        {"first_run", F::json_bool(first_run)},
        {"goal_index", F::json_int(goal_index)},
        {"games_played", F::json_int(games_played)},
        {"achievements", F::json_texts(achievements)},
        {"top_scores", top_scores_text(top_scores)},
        {"daily_best", int_map(daily_best)},
        {"coins", F::json_int(coins)},
        {"themes_owned", F::json_texts(themes_owned)},
        {"theme_active", F::json_text(theme_active)},
        {"streak_count", F::json_int(streak_count)},
        {"streak_last", F::json_text(streak_last)},
        {"masal_collected", F::json_texts(masal_collected)},
        {"masal_last_date", F::json_text(masal_last_date)},
        {"daily_log", daily_log_text(daily_log)},
        {"campaign_index", F::json_int(campaign_index)},
        {"login_gift_day", F::json_text(login_gift_day)},
        {"daily_run", compact(daily_run)},
        {"words_total", F::json_int(words_total)},
        {"bonus_total", F::json_int(bonus_total)},
        {"inventory", int_map(inventory)},
        {"supporter_level", F::json_int(supporter_level)},
        {"notify_on", F::json_bool(notify_on)},
        {"notify_hour", F::json_int(notify_hour)},
        {"notify_ignored", F::json_int(notify_ignored)},
        {"notify_last_planned", F::json_text(notify_last_planned)},
        {"device_id", F::json_text(device_id)},
        {"nickname", F::json_text(nickname)},
        {"pending_scores", pending_scores_text(pending_scores)},
        {"account_email", F::json_text(account_email)},
        {"pending_receipts", receipts_text(pending_receipts)},
        {"mission_history", compact(mission_history)},
        {"frames_owned", F::json_texts(frames_owned)},
        {"frame_active", F::json_text(frame_active)},
        {"missions", compact(missions)},
        {"locale", F::json_text(locale)},
    };
    return SaveFile::format(lines);
}

SaveRecord SaveRecord::from_section(const SaveSection &section)
{
    SaveRecord r;
    const Reader in(section);

    in.get("best_score", r.best_score);
    in.get("sound_on", r.sound_on);
    in.get("music_on", r.music_on);
    in.get("vibrate_on", r.vibrate_on);
    in.get("first_run", r.first_run);
    in.get("goal_index", r.goal_index);
    in.get("games_played", r.games_played);
    in.get("achievements", r.achievements);

    // An entry without a whole-number score is dropped, since it could not be ranked; a missing
    // "d" only becomes an empty text.
    in.each_object("top_scores", [&](const QJsonObject &o) {
        if (const auto s = as_int(o.value(QLatin1String("s"))))
            r.top_scores.append({*s, text_field(o, "d")});
    });
    // Sorts highest first before the cut below, so the cut removes the lowest scores whatever
    // order the file had. The sort is stable: equal scores keep their order in the file.
    std::stable_sort(r.top_scores.begin(), r.top_scores.end(),
                     [](const TopScore &a, const TopScore &b) { return a.s > b.s; });
    if (r.top_scores.size() > MAX_TOP_SCORES)
        r.top_scores.resize(MAX_TOP_SCORES);

    in.get("daily_best", r.daily_best);
    in.get("coins", r.coins);
    in.get("themes_owned", r.themes_owned);
    in.get("theme_active", r.theme_active);
    in.get("streak_count", r.streak_count);
    in.get("streak_last", r.streak_last);
    in.get("masal_collected", r.masal_collected);
    in.get("masal_last_date", r.masal_last_date);

    // Unlike the scores, an entry with missing fields is kept, with empty texts and zeros in their
    // place.
    in.each_object("daily_log", [&](const QJsonObject &o) {
        r.daily_log.append({text_field(o, "id"), text_field(o, "d"), int_field(o, "hints"), int_field(o, "words")});
    });
    // Applied after reading everything, so the limit counts only the entries that were accepted.
    keep_last(r.daily_log, MAX_DAILY_LOG);

    in.get("campaign_index", r.campaign_index);
    in.get("login_gift_day", r.login_gift_day);
    in.get("daily_run", r.daily_run);
    in.get("words_total", r.words_total);
    in.get("bonus_total", r.bonus_total);
    in.get("inventory", r.inventory);
    in.get("supporter_level", r.supporter_level);
    in.get("notify_on", r.notify_on);
    in.get("notify_hour", r.notify_hour);
    in.get("notify_ignored", r.notify_ignored);
    in.get("notify_last_planned", r.notify_last_planned);
    in.get("device_id", r.device_id);
    in.get("nickname", r.nickname);

    // The scores come from the parsed object but their order from the raw text, because the parsed
    // object holds its keys sorted. For {"b":5,"a":7} the queue becomes b, then a.
    if (const QJsonValue *v = in.value("pending_scores"); v && v->isObject()) {
        const QJsonObject queue = v->toObject();
        for (const QString &mode : SaveFile::object_key_order(in.text_of("pending_scores"))) {
            const auto score = as_int(queue.value(mode));
            // Keeps a mode from being queued twice: the first place stands and later mentions are
            // skipped.
            const bool known = std::any_of(r.pending_scores.cbegin(), r.pending_scores.cend(),
                                           [&](const PendingScore &p) { return p.mode == mode; });
            if (score && !known)
                r.pending_scores.append({mode, *score});
        }
    }

    in.get("account_email", r.account_email);
    // to_cfg has no line for this key, so a token read here is not carried into the text it
    // writes.
    in.get("account_token", r.account_token);

    in.each_object("pending_receipts", [&](const QJsonObject &o) {
        r.pending_receipts.append({text_field(o, "sku"), text_field(o, "t"), text_field(o, "store")});
    });
    // Past the limit, the receipts listed first are the ones dropped.
    keep_last(r.pending_receipts, MAX_RECEIPTS);

    in.get("mission_history", r.mission_history);
    // Does for a QJsonArray what keep_last does for a list, by copying the tail. With 5 entries
    // and a limit of 3, copying starts at index 2.
    if (r.mission_history.size() > MAX_MISSION_HISTORY) {
        QJsonArray newest;
        for (qsizetype i = r.mission_history.size() - MAX_MISSION_HISTORY; i < r.mission_history.size(); ++i)
            newest.append(r.mission_history[i]);
        r.mission_history = newest;
    }

    in.get("frames_owned", r.frames_owned);
    in.get("frame_active", r.frame_active);
    in.get("missions", r.missions);
    in.get("locale", r.locale);
    return r;
}
