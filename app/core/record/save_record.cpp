/*
 * Turns a SaveRecord into the text of the game section and back. to_cfg() passes the fields to a
 * CfgWriter, whose overloads of put() choose the JSON form by the field's type. from_section()
 * takes a section that SaveFile has already parsed and pulls the fields out through a Reader, then
 * trims lists to their limits and fills in statistics from other fields. The two directions are
 * tied together only by the key strings, so a field that is to survive a restart needs the same
 * key in both.
 */
#include "record/save_record.h"

#include "record/save_file.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Builds the game section in one buffer, a field at a time.
class CfgWriter
{
public:
    // The section line must come first, because parse() refuses a field that stands before it. The
    // reserve spares the buffer repeated growth.
    CfgWriter()
    {
        _out.reserve(64 * 1024);
        SaveFile::append_section(_out);
    }

    // Moves the buffer out, so this is the last call on a writer.
    QByteArray take() { return std::move(_out); }

    // The type of the value picks the put() overload at compile time. A bare string literal would
    // land in put(bool), as a pointer converts to bool before it converts to QString, so texts
    // have to arrive as QString. The key is written unescaped and must be a plain name.
    template <typename T>
    CfgWriter &field(const char *key, const T &value)
    {
        _out += key;
        _out += '=';
        put(value);
        _out += '\n';
        return *this;
    }

private:
    void put(int v) { SaveFile::append_int(_out, v); }
    void put(bool v) { _out += v ? "true" : "false"; }
    void put(const QString &v) { SaveFile::append_text(_out, v); }
    void put(const QStringList &v) { SaveFile::append_texts(_out, v); }
    void put(const QList<int> &v)
    {
        list(v, [this](int n) { SaveFile::append_int(_out, n); });
    }

    void put(const QMap<QString, int> &map)
    {
        // QMap iterates in key order, so equal maps give equal text.
        _out += '{';
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it != map.cbegin())
                _out += ',';
            SaveFile::append_text(_out, it.key());
            _out += ':';
            SaveFile::append_int(_out, it.value());
        }
        _out += '}';
    }

    // Writes the brackets and the commas between items; the callback writes just the item itself,
    // with no separator.
    template <typename T, typename F>
    void list(const QList<T> &items, F &&each)
    {
        _out += '[';
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                _out += ',';
            each(items[i]);
        }
        _out += ']';
    }

    // The first member opens the brace and later ones put a comma before themselves; the caller
    // adds the closing brace. A receipt with sku a, t b and store c becomes
    // {"sku":"a","t":"b","store":"c"}.
    void member(const char *key, const QString &v, bool first = false)
    {
        _out += first ? "{\"" : ",\"";
        _out += key;
        _out += "\":";
        SaveFile::append_text(_out, v);
    }
    void member(const char *key, int v, bool first = false)
    {
        _out += first ? "{\"" : ",\"";
        _out += key;
        _out += "\":";
        SaveFile::append_int(_out, v);
    }

    void put(const QList<TopScore> &scores)
    {
        list(scores, [this](const TopScore &t) {
            member("s", t.s, true);
            member("d", t.d);
            _out += '}';
        });
    }
    void put(const QList<DailyLogEntry> &log)
    {
        list(log, [this](const DailyLogEntry &e) {
            member("id", e.id, true);
            member("d", e.d);
            member("hints", e.hints);
            member("words", e.words);
            _out += '}';
        });
    }
    void put(const QList<Receipt> &receipts)
    {
        list(receipts, [this](const Receipt &r) {
            member("sku", r.sku, true);
            member("t", r.t);
            member("store", r.store);
            _out += '}';
        });
    }
    void put(const QList<PendingReport> &reports)
    {
        list(reports, [this](const PendingReport &r) {
            member("word", r.word, true);
            member("level", r.level);
            _out += '}';
        });
    }
    // The score queue is written in its own order, not sorted by mode.
    void put(const QList<PendingScore> &queue)
    {
        // Each mode becomes a key of one JSON object, so the queue must hold a mode only once; a
        // second entry would not survive reading.
        _out += '{';
        for (qsizetype i = 0; i < queue.size(); ++i) {
            if (i > 0)
                _out += ',';
            SaveFile::append_text(_out, queue[i].mode);
            _out += ':';
            SaveFile::append_int(_out, queue[i].score);
        }
        _out += '}';
    }

    void put(const QJsonValue &v)
    {
        switch (v.type()) {
        case QJsonValue::Bool:
            put(v.toBool());
            break;
        case QJsonValue::Double: {
            const double d = v.toDouble();
            // Whole numbers below 2^53 in size, where a double is still exact, are written as
            // integers: 7.0 becomes 7. Other finite numbers get 17 significant digits, enough to
            // read back the same double. Infinity and NaN have no JSON form and become null.
            if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9007199254740992.0)
                SaveFile::append_int(_out, qint64(d));
            else if (std::isfinite(d))
                _out += QByteArray::number(d, 'g', 17);
            else
                _out += "null";
            break;
        }
        case QJsonValue::String:
            SaveFile::append_text(_out, v.toString());
            break;
        case QJsonValue::Array:
            put(v.toArray());
            break;
        case QJsonValue::Object:
            put(v.toObject());
            break;
        default:
            _out += "null";
        }
    }
    // Elements go back through put(const QJsonValue &), so nested arrays and objects are written
    // by recursion.
    void put(const QJsonArray &array)
    {
        _out += '[';
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                _out += ',';
            put(array[i]);
        }
        _out += ']';
    }
    void put(const QJsonObject &object)
    {
        _out += '{';
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it != object.begin())
                _out += ',';
            SaveFile::append_text(_out, it.key());
            _out += ':';
            put(it.value());
        }
        _out += '}';
    }

    QByteArray _out;
};

// Kinds of values as the file holds them; anything else is the wrong kind.
std::optional<int> as_int(const QJsonValue &value)
{
    // JSON has one number kind, so an int is a number with no fraction that fits the type: 12 and
    // 12.0 pass, while 12.5, "12" and 2147483648 give nullopt. The range is tested before the cast
    // because casting a double outside it is undefined. Unlike Reply::integer_of, nothing is
    // rounded or held to the range.
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(d);
}

// Keeps the first of each text in file order and drops what is not a text: ["a",3,"b","a"] gives
// a, b.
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

// A value of the wrong kind costs only its own entry, not the whole map.
QMap<QString, int> int_map_from(const QJsonObject &object)
{
    QMap<QString, int> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (const auto n = as_int(it.value()))
            out.insert(it.key(), *n);
    }
    return out;
}

// Removes from the front, so the lists given to it must run from oldest to newest. Five items with
// a limit of 3 lose the first two.
template <typename T>
void keep_last(QList<T> &list, qsizetype limit)
{
    if (list.size() > limit)
        list.remove(0, list.size() - limit);
}

// Typed access to a parsed section. Each get() writes to its field only when the key exists and
// its value is of the right kind; otherwise the field keeps what it held, which in from_section()
// is the record's default. A damaged value therefore costs one setting and not the whole save. The
// section is held by reference and must outlive the reader.
class Reader
{
public:
    explicit Reader(const SaveSection &section) : _section(section) {}

    // Null when the key is missing; otherwise it points into the section.
    const QJsonValue *value(const char *key) const
    {
        const SaveSection::Entry *entry = _section.find(QLatin1String(key));
        return entry ? &entry->value : nullptr;
    }
    // The raw text, for callers that need the key order which the parsed value has lost.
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
        // Replaces the list as a whole, so an empty array in the file also clears a default.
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
        // Checks only that the value is an object; its contents are taken over unjudged.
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

// The most days in a row among day keys (YYYYMMDD), in any order.
int longest_run(QStringList keys)
{
    // Keys of fixed width with the year first sort as text in the order of the days.
    std::sort(keys.begin(), keys.end());
    int best = 0;
    int run = 0;
    QDate previous;
    for (const QString &key : keys) {
        const QDate day = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
        // A key that is no date is skipped without ending the run around it.
        if (!day.isValid())
            continue;
        // The day after the previous one extends the run, the same day again leaves it as it is,
        // and anything else starts at 1. Days 1, 2, 2, 3, 5 of a month give runs 1, 2, 2, 3, 1, so
        // the best is 3. addDays() carries a run across the end of a month or year.
        run = previous.isValid() && previous.addDays(1) == day ? run + 1 : (previous == day ? run : 1);
        previous = day;
        best = std::max(best, run);
    }
    return best;
}

// Gives "" when the member is missing or is not a text.
QString text_field(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Gives 0 when the member is missing or is not a whole number; use as_int() where that must be
// told apart from a stored 0.
int int_field(const QJsonObject &o, const char *key)
{
    return as_int(o.value(QLatin1String(key))).value_or(0);
}

} // namespace

// Fields are written in a fixed order, so the same record gives the same bytes. No account_token
// line is written, though from_section() still reads one if the file has it.
QByteArray SaveRecord::to_cfg() const
{
    CfgWriter out;
    out.field("best_score", best_score);
    out.field("sound_on", sound_on);
    out.field("music_on", music_on);
    out.field("vibrate_on", vibrate_on);
    out.field("first_run", first_run);
    out.field("goal_index", goal_index);
    out.field("games_played", games_played);
    out.field("achievements", achievements);
    out.field("top_scores", top_scores);
    out.field("daily_best", daily_best);
    out.field("coins", coins);
    out.field("themes_owned", themes_owned);
    out.field("theme_active", theme_active);
    out.field("streak_count", streak_count);
    out.field("streak_last", streak_last);
    out.field("masal_collected", masal_collected);
    out.field("masal_last_date", masal_last_date);
    out.field("daily_log", daily_log);
    out.field("campaign_index", campaign_index);
    out.field("login_gift_day", login_gift_day);
    out.field("daily_run", daily_run);
    out.field("words_total", words_total);
    out.field("bonus_total", bonus_total);
    out.field("inventory", inventory);
    out.field("supporter_level", supporter_level);
    out.field("notify_on", notify_on);
    out.field("notify_hour", notify_hour);
    out.field("notify_ignored", notify_ignored);
    out.field("notify_last_planned", notify_last_planned);
    out.field("device_id", device_id);
    out.field("nickname", nickname);
    out.field("pending_scores", pending_scores);
    out.field("account_email", account_email);
    out.field("pending_receipts", pending_receipts);
    out.field("mission_history", mission_history);
    out.field("frames_owned", frames_owned);
    out.field("frame_active", frame_active);
    out.field("missions", missions);
    out.field("locale", locale);
    out.field("text_size", text_size);
    out.field("high_contrast", high_contrast);
    out.field("daily_played", daily_played);
    out.field("daily_played_last", daily_played_last);
    out.field("streak_best", streak_best);
    out.field("shields_used", shields_used);
    out.field("race_log", race_log);
    out.field("pending_reports", pending_reports);
    return out.take();
}

// Has no failure result: whatever is missing or damaged falls back to a default or is left out.
// Some later steps use fields filled earlier (daily_best, streak_count, top_scores), so the order
// of the reads matters.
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

    in.each_object("top_scores", [&](const QJsonObject &o) {
        // An entry without a usable score is dropped, while one without a date text stays with "".
        if (const auto s = as_int(o.value(QLatin1String("s"))))
            r.top_scores.append({*s, text_field(o, "d")});
    });
    // Sorting comes before the cut, so the cut removes the lowest scores whatever order the file
    // had. The stable sort leaves equal scores in file order.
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

    in.each_object("daily_log", [&](const QJsonObject &o) {
        // Damaged members become "" or 0 and the entry itself stays.
        r.daily_log.append({text_field(o, "id"), text_field(o, "d"), int_field(o, "hints"), int_field(o, "words")});
    });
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

    // The queue's order lives only in the raw text, as QJsonObject sorts its keys:
    // {"rush":300,"daily":80} must give rush first, where the parsed object would give daily. So
    // the modes come from the text and their scores from the object. A mode whose score is no
    // whole number is skipped.
    if (const QJsonValue *v = in.value("pending_scores"); v && v->isObject()) {
        const QJsonObject queue = v->toObject();
        QSet<QString> known; // a set, so a file with a huge queue reads in linear time
        for (const QString &mode : SaveFile::object_key_order(in.text_of("pending_scores"))) {
            const auto score = as_int(queue.value(mode));
            if (score && !known.contains(mode)) {
                known.insert(mode);
                r.pending_scores.append({mode, *score});
            }
        }
    }

    in.get("account_email", r.account_email);
    in.get("account_token", r.account_token);

    // File order is kept because Purchases::flush() sends the first receipt in the list; over the
    // limit, the oldest go.
    in.each_object("pending_receipts", [&](const QJsonObject &o) {
        r.pending_receipts.append({text_field(o, "sku"), text_field(o, "t"), text_field(o, "store")});
    });
    keep_last(r.pending_receipts, MAX_RECEIPTS);

    // One report per word: a repeat is dropped even when its level differs, and so is an entry
    // without a word. An empty level is accepted.
    QSet<QString> reported;
    in.each_object("pending_reports", [&](const QJsonObject &o) {
        const PendingReport report{text_field(o, "word"), text_field(o, "level")};
        if (!report.word.isEmpty() && !reported.contains(report.word)) {
            reported.insert(report.word);
            r.pending_reports.append(report);
        }
    });
    keep_last(r.pending_reports, MAX_REPORTS);

    in.get("mission_history", r.mission_history);
    // The same trimming as keep_last(), done by hand because this is a QJsonArray and not a QList.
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

    in.get("text_size", r.text_size);
    // A size out of range goes back to 0 and is not moved to the nearest step; TEXT_SIZE_STEPS
    // itself is already out of range.
    if (r.text_size < 0 || r.text_size >= TEXT_SIZE_STEPS)
        r.text_size = 0;
    in.get("high_contrast", r.high_contrast);

    // A save from before the statistics (or with a damaged value) counts
    // what its other keys still tell.
    const auto int_at = [&in](const char *key) {
        const QJsonValue *v = in.value(key);
        return v ? as_int(*v) : std::nullopt;
    };
    // Never less than the number of entries in daily_best: a stored 3 with 5 entries gives 5, a
    // stored 9 stays 9.
    r.daily_played = std::max(int_at("daily_played").value_or(0), int(r.daily_best.size()));
    in.get("daily_played_last", r.daily_played_last);
    // A stored value takes precedence over the run counted from daily_best, and the current streak
    // is the lower bound for both. With no stored value, a longest run of 3 and a streak_count of
    // 2, the result is 3; a stored 4 with a streak_count of 6 gives 6.
    r.streak_best = std::max(int_at("streak_best").value_or(longest_run(r.daily_best.keys())), r.streak_count);
    in.get("shields_used", r.shields_used);
    // An array counts as present even when it is empty, so a log with no races yet is not rebuilt
    // from the top scores.
    if (const QJsonValue *v = in.value("race_log"); v && v->isArray()) {
        for (const QJsonValue &item : v->toArray()) {
            if (const auto n = as_int(item))
                r.race_log.append(*n);
        }
    } else {
        // top_scores is ordered by score, so a copy is sorted by its date text to put the oldest
        // first, the order keep_last() relies on. Scores with the same date stay highest first.
        QList<TopScore> by_day = r.top_scores;
        std::stable_sort(by_day.begin(), by_day.end(), [](const TopScore &a, const TopScore &b) { return a.d < b.d; });
        for (const TopScore &t : by_day)
            r.race_log.append(t.s);
    }
    keep_last(r.race_log, MAX_RACE_LOG);
    return r;
}
