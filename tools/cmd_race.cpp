// zarnivan-tool race: runs a seeded race over a catalogue from the command
// line, with clock steps, chosen words and the autoplay bot's own race.
#include "command.h"

#include "level_files.h"
#include "rules/rush.h"
#include "rules/word_set.h"

#include <QTextStream>

#include <cmath>
#include <optional>

namespace {

// The bot's race: 4 seconds per word, at most 2000 words.
constexpr int BOT_STEPS = 2000;
constexpr double BOT_STEP_SECONDS = 4.0;
// One clock step of this size ends the bot's run when there is no target left to play.
constexpr double BOT_END_SECONDS = 1000.0;

// Two fixed decimals keep the output even: 4 is printed as 4.00.
QString seconds(double value)
{
    return QString::number(value, 'f', 2);
}

// The race may have no puzzle at hand, in which case the result is empty; callers take an empty
// string as nothing to play.
QString next_target(const Rush &rush)
{
    return rush.puzzle() ? rush.puzzle()->next_target() : QString();
}

// Plays one word and prints its result. Typed words, ?next and the bot all come through here, so
// their lines have the same form.
void submit(Rush &rush, const QString &word, QTextStream &out)
{
    const Rush::RaceResult r = rush.submit(word);
    out << word << ' ' << Puzzle::kind_name(r.kind) << " score_gain=" << r.score_gain
        << " time_gain=" << seconds(r.time_gain) << " chain=" << r.chain << " level_done=" << (r.level_done ? 1 : 0)
        << " coins=" << r.coins << '\n';
}

// Each word costs its time before it is submitted, so the clock moves first and the race is
// checked for its end right after. A word is therefore not played once time has run out. The step
// limit ends the loop even if time gains keep the race going.
void run_bot(Rush &rush, QTextStream &out)
{
    for (int i = 0; i < BOT_STEPS; ++i) {
        rush.advance(BOT_STEP_SECONDS);
        if (rush.game_over())
            return;
        const QString target = next_target(rush);
        if (target.isEmpty()) {
            rush.advance(BOT_END_SECONDS);
            return;
        }
        submit(rush, target, out);
    }
}

// "+SECONDS" with SECONDS a finite number from 0 up; nullopt otherwise.
std::optional<double> clock_step(const QString &step)
{
    bool ok = false;
    const double dt = step.mid(1).toDouble(&ok);
    if (!ok || !std::isfinite(dt) || dt < 0.0)
        return std::nullopt;
    return dt;
}

} // namespace

int cmd_race(const QStringList &args)
{
    level_files::GameArgs input;
    QString error;
    if (!level_files::parse_game_args(args, {"catalogue", "words", "seed"}, &input, &error))
        return tool_error("race: " + error);
    const QString usage = "(race --catalogue FILE [--words FILE] --seed N STEP...)";
    if (input.catalogue.isEmpty())
        return tool_error("race: --catalogue FILE is needed " + usage);
    if (!input.seed)
        return tool_error("race: --seed N is needed, so that the race can be played again " + usage);
    // Steps are checked before any file is read, so a bad one cannot stop a race midway. The loop
    // that plays them relies on this.
    for (const QString &step : std::as_const(input.steps)) {
        if (step.startsWith('+') && !clock_step(step))
            return tool_error(QString("race: '%1' is not a clock step of seconds from 0 up").arg(step));
        if (step.startsWith('?') && step != "?next" && step != "?bot")
            return tool_error(QString("race: unknown step '%1' (a word, +SECONDS, ?next or ?bot)").arg(step));
    }

    QList<Level> levels;
    if (!level_files::read_catalogue(input.catalogue, &levels, &error))
        return tool_error("race: " + error);
    QStringList word_list;
    if (!input.words.isEmpty() && !level_files::read_words(input.words, &word_list, &error))
        return tool_error("race: " + error);
    const WordSet words(word_list);

    // The seed was found present above, so it can be read directly. The word set is passed by
    // address and has to live as long as the race.
    Rush rush(levels, &words, *input.seed);
    QTextStream out(stdout);
    for (const QString &step : std::as_const(input.steps)) {
        if (step.startsWith('+')) {
            // The same parse succeeded in the check above, so there is a value to take.
            rush.advance(*clock_step(step));
        } else if (step == "?bot") {
            run_bot(rush, out);
        } else if (step == "?next") {
            // The target is asked for at this moment, so ?next follows whatever the earlier steps
            // have changed.
            const QString target = next_target(rush);
            if (target.isEmpty())
                out << "?next -\n";
            else
                submit(rush, target, out);
        } else {
            submit(rush, step, out);
        }
    }
    // The closing line is printed whether or not the race is over, so a run of a few steps can be
    // examined as well.
    out << "race score=" << rush.score() << " time_left=" << seconds(rush.time_left())
        << " completed=" << rush.completed() << " words=" << rush.words_solved() << " chain=" << rush.chain()
        << " over=" << (rush.game_over() ? 1 : 0) << '\n';
    return 0;
}
