#pragma once
// The hand-written sources of the catalogue: content/proverbs.tsv (one proverb
// a line: id, text, meaning, meaning_en) and content/overrides.json (hand choices of
// targets, rounds and wheels, keyed by proverb id).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct Proverb
{
    QString id;
    QString text;
    QString meaning;
    QString meaning_en; // the meaning explained in English, for English players
    int line = 0; // in the source file, for messages
};

// Hand choices for one proverb; whatever is given wins over the automatic choice.
struct LevelOverride
{
    QStringList targets;       // the level's targets, split into rounds automatically
    QList<QStringList> rounds; // the split itself, in play order
    QStringList wheels;        // per round of `rounds`: its letters as one text, "" for automatic

    bool is_empty() const { return targets.isEmpty() && rounds.isEmpty() && wheels.isEmpty(); }
};

namespace proverb_source {

// Tab-separated with a header line. Every malformed line adds one message to *errors.
QList<Proverb> read_proverbs(const QByteArray &tsv, QStringList *errors);

// {"ID": {"targets": [...]} | {"rounds": [[...], ...], "wheels": ["...", ...]}, ...}
bool read_overrides(const QByteArray &json, QMap<QString, LevelOverride> *out, QString *error);

// content/withdrawn.tsv: `id<TAB>reason` lines under the header `id<TAB>reason`,
// the proverbs taken out of the catalogue, whose ids saves may still hold.
bool read_withdrawn(const QByteArray &tsv, QMap<QString, QString> *out, QString *error);

} // namespace proverb_source
