// zarnivan-tool play: plays one level from the command line, step by step, and
// prints what the puzzle judged, so a level can be checked without the game.
#include "command.h"

#include "level_files.h"
#include "rules/puzzle.h"
#include "rules/word_set.h"

#include <QTextStream>

namespace {

// Puts the label and the wheel's entries on one line with spaces between: entries a, b, c give
// "wheel a b c".
QString wheel_line(const Puzzle &puzzle)
{
    return (QStringList{"wheel"} + puzzle.wheel()).join(' ');
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

int cmd_play(const QStringList &args)
{
    level_files::GameArgs input;
    QString error;
    if (!level_files::parse_game_args(args, {"level", "words", "seed"}, &input, &error))
        return tool_error("play: " + error);
    if (input.level.isEmpty())
        return tool_error("play: --level FILE is needed (play --level FILE [--words FILE] [--seed N] STEP...)");
    // All steps are checked before a file is read or a step is played, so a mistyped command
    // cannot end a game halfway. A leading ! is kept for commands and cannot begin a word.
    for (const QString &step : std::as_const(input.steps)) {
        if (step.startsWith('!') && step != "!hint" && step != "!shuffle")
            return tool_error(QString("play: unknown step '%1' (a word, !hint or !shuffle)").arg(step));
    }

    Level level;
    if (!level_files::read_level(input.level, &level, &error))
        return tool_error("play: " + error);
    QStringList word_list;
    if (!input.words.isEmpty() && !level_files::read_words(input.words, &word_list, &error))
        return tool_error("play: " + error);
    // Without --words this set is built from an empty list. The puzzle is handed its address, so
    // it is declared first and outlives the puzzle.
    const WordSet words(word_list);

    Puzzle puzzle(level, &words, input.seed.value_or(-1));
    QTextStream out(stdout);
    out << wheel_line(puzzle) << '\n';
    for (const QString &step : std::as_const(input.steps)) {
        // Kept to compare with the index after the step: a change means the next wheel has to be
        // shown, unless the level is done.
        const int round_before = puzzle.round_idx();
        if (step == "!shuffle") {
            puzzle.shuffle_wheel();
            out << wheel_line(puzzle) << '\n';
            // The new order has just been printed, so the check for a new round is skipped.
            continue;
        }
        if (step == "!hint") {
            // An empty hint is printed as "-", which keeps the number of fields in the line the
            // same.
            const QString word = puzzle.hint();
            out << "!hint " << (word.isEmpty() ? QStringLiteral("-") : word) << ' ' << puzzle.hints_used() << '\n';
        } else {
            // The line shows the word as the puzzle returned it, then the verdict, the round and
            // level flags and the coins.
            const Puzzle::SubmitResult r = puzzle.submit(step);
            out << r.word << ' ' << Puzzle::kind_name(r.kind) << ' ' << flag(r.round_done) << ' '
                << flag(r.level_done) << ' ' << r.coins << '\n';
        }
        // A new round was dealt.
        if (puzzle.round_idx() != round_before && !puzzle.done())
            out << wheel_line(puzzle) << '\n';
    }
    // Printed after the last step, and also when no step was given, so the end state can be read
    // from the last line.
    out << "state round=" << puzzle.round_idx() << " done=" << flag(puzzle.done())
        << " solved=" << puzzle.solved_count() << " total=" << puzzle.total_targets()
        << " bonus=" << puzzle.bonus_found().size() << " hints=" << puzzle.hints_used() << '\n';
    return 0;
}
