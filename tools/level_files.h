#pragma once
// The inputs of the play and race commands: their options, and the level,
// catalogue and word-list files they name. Every failure is a one-line reason.

#include "rules/level.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace level_files {

// A JSON file holding one level record.
bool read_level(const QString &path, Level *out, QString *error);
// A catalogue: an object whose `levels` is a list of level records.
bool read_catalogue(const QString &path, QList<Level> *out, QString *error);
// A word list: an object whose `words` is a list of texts.
bool read_words(const QString &path, QStringList *out, QString *error);

struct GameArgs
{
    QString level;     // --level FILE
    QString catalogue; // --catalogue FILE
    QString words;     // --words FILE
    std::optional<std::int64_t> seed; // --seed N, N from 0 up
    QStringList steps; // everything that is not an option, in order
};

// Reads "--NAME VALUE" options (only the names given) and collects the rest as steps.
bool parse_game_args(const QStringList &args, const QStringList &option_names, GameArgs *out, QString *error);

} // namespace level_files
