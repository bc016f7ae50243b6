/*
 * Holds the proverb catalogue and the word set, and records in the Store which proverbs are
 * collected and which days were played. The content comes in through load(), read on the spot or
 * taken from a read_ahead() future, and the accessors wait for it at first use. The grant methods
 * pick a level, add its id to the treasury and return an empty Level when there is nothing to
 * give.
 */
#include "services/masal.h"

#include "record/store.h"
#include "rules/word_list.h"

#include "platform/thread_priority.h"

#include <QFile>

#include <algorithm>

Masal::Masal(Store *store, Assets assets, QObject *parent)
    : QObject(parent), _store(store), _assets(std::move(assets))
{
}

void Masal::load()
{
    // The empty future is not valid(), which makes the other overload read on the calling thread.
    load({});
}

void Masal::load(std::future<Content> ahead)
{
    _content = ahead.valid() ? Awaited<Content>(std::move(ahead)) : Awaited<Content>(read(_assets));
}

Masal::Content Masal::read(const Assets &assets)
{
    return {Catalogue::from_json(assets.read(CATALOGUE_ASSET)),
            Awaited<WordSet>(load_words(assets.path(WORDS_ASSET)))};
}

// Both tasks capture a copy of the assets, since they may outlive the caller's reference. A future
// from std::async blocks in its destructor until its task ends, so dropping the result waits for
// the reading.
std::future<Masal::Content> Masal::read_ahead(const Assets &assets)
{
    // Only a game needs the word list: its reading gives way to the start.
    std::future<WordSet> words = std::async(std::launch::async, [assets] {
        give_way_to_other_threads();
        return load_words(assets.path(WORDS_ASSET));
    });
    // The word future is handed on unfinished, so the catalogue is ready without waiting for the
    // words; `mutable` lets the lambda move it out again.
    return std::async(std::launch::async, [assets, words = std::move(words)]() mutable {
        return Content{Catalogue::from_json(assets.read(CATALOGUE_ASSET)), Awaited<WordSet>(std::move(words))};
    });
}

WordSet Masal::load_words(const QString &path)
{
    // A mapping lasts only as long as `file`, so the returned WordSet must hold its own data.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // Mapped rather than read, so the file's bytes never sit in the heap.
    if (const uchar *mapped = file.map(0, file.size()); mapped != nullptr)
        return word_list::read(QByteArrayView(mapped, file.size()));
    return word_list::read(file.readAll());
}

Level Masal::grant_daily(const QString &day_key)
{
    if (_store->masal_last_date == day_key)
        return {};
    const QString id = daily_id(day_key);
    if (id.isEmpty())
        return {};
    // The date is set before collecting, so that the save made there includes it.
    _store->masal_last_date = day_key;
    // collect_masal saves when the id is new; an id already in the treasury still needs the date kept.
    if (!_store->collect_masal(id))
        _store->save();
    return catalogue().by_id(id);
}

void Masal::log_daily(const QString &id, int hints, int words, const QString &day)
{
    const QString d = day.isEmpty() ? _store->today_string() : day;
    auto &log = _store->daily_log;
    if (std::any_of(log.cbegin(), log.cend(), [&](const auto &entry) { return entry.d == d; }))
        return;
    log.append({id, d, hints, words});
    // Drops the oldest entries: with 401 logged, one goes from the front.
    if (log.size() > DAILY_LOG_MAX)
        log.remove(0, log.size() - DAILY_LOG_MAX);
    _store->save();
}

bool Masal::logged_today() const
{
    const QString today = _store->today_string();
    const auto &log = _store->daily_log;
    return std::any_of(log.cbegin(), log.cend(), [&](const auto &entry) { return entry.d == today; });
}

Level Masal::grant_milestone()
{
    // Catalogue order decides: the first level not yet collected is the one granted.
    for (const Level &level : levels()) {
        if (!_store->masal_collected.contains(level.id)) {
            _store->collect_masal(level.id);
            return level;
        }
    }
    return {};
}

qsizetype Masal::collected_count() const
{
    return _store->masal_collected.size();
}

bool Masal::has_uncollected() const
{
    const QList<Level> &all = levels();
    return std::any_of(all.cbegin(), all.cend(),
                       [&](const Level &level) { return !_store->masal_collected.contains(level.id); });
}

QString Masal::image_asset(const QString &id)
{
    return QStringLiteral("masal/img/%1.jpg").arg(id);
}

bool Masal::has_image(const QString &id) const
{
    return !image(id).isEmpty();
}

QString Masal::image(const QString &id) const
{
    // Ids are catalogue data; one with a path separator names no picture of ours.
    if (id.isEmpty() || id.contains(u'/') || id.contains(u'\\'))
        return {};
    return _assets.path(image_asset(id));
}
