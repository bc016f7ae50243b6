#pragma once
// Reading and writing the content tool's files, and where they live by
// default (relative to the folder the tool runs in, normally the repository).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace content_files {

// Debian's myspell-fa, installed by scripts/install-deps.sh (content/README.md records its version and checksum).
inline const QString DEFAULT_DICTIONARY = QStringLiteral("/usr/share/hunspell/fa_IR.dic");
inline const QString DEFAULT_RUNNING_TEXT = QStringLiteral("content/fa_generic_words.txt");
inline const QString DEFAULT_CORPUS = QStringLiteral("content/fa_freq_opensubtitles2018_50k.txt");
inline const QString DEFAULT_WORDS_ADD = QStringLiteral("content/words_add.tsv");
inline const QString DEFAULT_WORDS_DROP = QStringLiteral("content/words_drop.tsv");
inline const QString DEFAULT_EVERYDAY = QStringLiteral("content/everyday_words.txt");
inline const QString DEFAULT_SCHEDULE = QStringLiteral("content/daily_schedule.tsv");
inline const QString DEFAULT_WITHDRAWN = QStringLiteral("content/withdrawn.tsv");
inline const QString DEFAULT_PROVERBS = QStringLiteral("content/proverbs.tsv");
inline const QString DEFAULT_OVERRIDES = QStringLiteral("content/overrides.json");
inline const QString DEFAULT_CATALOGUE = QStringLiteral("assets/masal/masal.json");
inline const QString DEFAULT_WORDS = QStringLiteral("assets/masal/words_fa.json");

bool read(const QString &path, QByteArray *out, QString *error);
// Whole or not at all: a failed write leaves the old file in place.
bool write(const QString &path, const QByteArray &bytes, QString *error);

// The `words` of a word-list file; false and a reason when it is not one.
bool read_words(const QString &path, QStringList *out, QString *error);

// Options of the form "--name VALUE": fills the named slots, false and a
// reason on an unknown option or a missing value.
struct Option
{
    const char *name;
    QString *value;
};
bool parse_options(const QStringList &args, std::initializer_list<Option> options, QString *error);

} // namespace content_files
