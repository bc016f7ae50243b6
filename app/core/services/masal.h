#pragma once
// The proverb catalogue and the word set, the day's proverb, and the player's
// treasury of collected proverbs with the log of days played.

#include "base/assets.h"
#include "base/awaited.h"
#include "rules/catalogue.h"
#include "rules/level.h"
#include "rules/word_set.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <future>

class Store;

class Masal : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype DAILY_LOG_MAX = 400;
    static inline const QString CATALOGUE_ASSET = QStringLiteral("masal/masal.json");
    static inline const QString WORDS_ASSET = QStringLiteral("masal/words_fa.json");

    Masal(Store *store, Assets assets, QObject *parent = nullptr);

    // What load() reads from the packaged data. Only a game needs the word
    // list, the longer read: it may still be reading when the catalogue is done.
    struct Content
    {
        Catalogue catalogue;
        Awaited<WordSet> word_set;
    };

    // Reads the catalogue and the word list; a missing or malformed file leaves
    // that one empty.
    void load();
    // Takes them as read ahead on other threads (see read_ahead), waiting for
    // each at its first use; without a reading under way, reads them here.
    void load(std::future<Content> ahead);

    // Reads what load() reads, on threads of their own: the reading touches
    // nothing but the assets, so it can run while the rest of the app starts.
    static std::future<Content> read_ahead(const Assets &assets);
    static Content read(const Assets &assets);

    // The word list at `path` (an object whose `words` is a list of texts);
    // empty when it is missing or malformed.
    static WordSet load_words(const QString &path);

    const QList<Level> &levels() const { return catalogue().levels(); }
    // Each waits the first time for the reading under way, if any.
    const Catalogue &catalogue() const { return _content.get().catalogue; }
    const WordSet &word_set() const { return _content.get().word_set.get(); }

    // The level with that id, or an empty record.
    Level by_id(const QString &id) const { return catalogue().by_id(id); }
    Level campaign_level(qsizetype index) const { return catalogue().campaign_level(index); }
    qsizetype campaign_size() const { return catalogue().size(); }
    QString daily_id(QStringView day_key) const { return catalogue().daily_id(day_key); }
    Level daily_level(QStringView day_key) const { return catalogue().daily_level(day_key); }
    static std::uint32_t daily_seed(QStringView day_key) { return Catalogue::daily_seed(day_key); }

    Level grant_daily(const QString &day_key);
    // Logs the day once; the day string defaults to today (a run finished after midnight names its own day).
    void log_daily(const QString &id, int hints, int words, const QString &day = {});
    bool logged_today() const;
    Level grant_milestone();
    qsizetype collected_count() const;
    // Some catalogue level is not in the treasury yet.
    bool has_uncollected() const;

    bool has_image(const QString &id) const;
    // The picture's file path (the interface keeps core free of image types), or "".
    QString image(const QString &id) const;

private:
    static QString image_asset(const QString &id);

    Store *_store;
    Assets _assets;
    Awaited<Content> _content;
};
