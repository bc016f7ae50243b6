/*
 * Drives a game session through a fixed sequence of stages without a player. frame() is a state
 * machine over _stage: a call plays at most one campaign or daily word, or a batch of race words,
 * and answers false at the end. run() and tick() repeat it through single-shot timers.
 * next_target() picks the words, and _refused holds those the session did not accept, so that a
 * refused word cannot stall the run.
 */
#include "game/autoplay.h"

#include "game/game_session.h"
#include "services/masal.h"
#include "record/store.h"

#include <QTextStream>
#include <QTimer>

#include <cstdio>

Autoplay::Autoplay(GameSession &session, LineSink out)
    : _session(session)
    , _out(std::move(out))
{
}

Autoplay::LineSink Autoplay::stdout_sink()
{
    return [](const QString &line) {
        // Qt::endl flushes, so a line is out before the next frame begins.
        QTextStream out(stdout);
        out << line << Qt::endl;
    };
}

void Autoplay::run(std::function<void(int)> finished, int frame_ms)
{
    _finished = std::move(finished);
    _frame_ms = frame_ms;
    tick();
}

void Autoplay::tick()
{
    // The callback is called straight from here; with an empty catalogue that happens inside run()
    // itself.
    if (!frame()) {
        if (_finished)
            _finished(exit_code());
        return;
    }
    // With the session as the timer's context, a pending shot is dropped if the session is
    // destroyed first.
    QTimer::singleShot(_frame_ms, &_session, [this] {
        _session.step(_frame_ms / 1000.0);
        tick();
    });
}

void Autoplay::forget_refusals()
{
    _refused.clear();
    _gave_up = false;
}

QString Autoplay::next_target()
{
    const Puzzle *puzzle = _session.puzzle();
    if (!puzzle)
        return {};
    // A new level (in a race, the next proverb) may be spelled again.
    const int completed = _session.rush() ? _session.rush()->completed() : -1;
    // The completed count is compared as well as the id, so a race that deals the same proverb
    // again still starts with no refusals. Outside a race it stays -1.
    if (puzzle->level().id != _refused_level || completed != _refused_completed) {
        _refused_level = puzzle->level().id;
        _refused_completed = completed;
        forget_refusals();
    }
    bool unsolved = false;
    for (const QString &target : puzzle->current_round().targets) {
        if (puzzle->is_solved(target))
            continue;
        unsolved = true;
        if (!_refused.contains(target))
            return target;
    }
    // Reached when each target is solved or refused; an unsolved one among them means the level is
    // given up.
    _gave_up = unsolved;
    return {};
}

bool Autoplay::play_word()
{
    const Puzzle *puzzle = _session.puzzle();
    if (!puzzle || puzzle->done())
        return false;
    const QString word = next_target();
    if (word.isEmpty())
        return false;
    _session.judge(word);
    // Judging may have replaced the puzzle, so the pointer is fetched again and compared before
    // use. Without the note in _refused, next_target() would return the same word in the next
    // frame.
    if (const Puzzle *now = _session.puzzle(); now && now == puzzle && !now->is_solved(word))
        _refused.insert(word);
    return true;
}

void Autoplay::end_level_line(const QString &line)
{
    _out(line);
    if (_gave_up)
        _out(QStringLiteral("AUTOPLAY skipped level id=%1").arg(_session.level_id()));
}

bool Autoplay::frame()
{
    Store &store = _session.store();
    switch (_stage) {
    case Stage::BEGIN:
        // An empty or unreadable catalogue has nothing to play: no stage can
        // be reported done, and the run must not pass for a good one.
        if (!_session.has_levels()) {
            _out(QStringLiteral("AUTOPLAY failed: the catalogue holds no level to play"));
            _exit_code = 1;
            _stage = Stage::DONE;
            return false;
        }
        _session.set_autoplay(true);
        store.first_run = false;
        _stage = Stage::CAMPAIGN;
        return true;

    case Stage::CAMPAIGN:
        if (play_word())
            return true;
        end_level_line(QStringLiteral("AUTOPLAY campaign level done idx=%1 coins=%2")
                           .arg(store.campaign_index)
                           .arg(store.coins));
        // A level given up is not done and stays loaded, yet _levels_done still rises below, so
        // the stage ends either way.
        if (_session.puzzle() && _session.puzzle()->done())
            _session.next_level();
        if (++_levels_done >= CAMPAIGN_LEVELS)
            _stage = Stage::DAILY_START;
        return true;

    case Stage::DAILY_START:
        _session.set_mode(QStringLiteral("daily"));
        // With the mark still set, record_daily() would return at once and book nothing.
        _session.clear_over_recorded();
        _session.start_mode();
        _session.relayout();
        _stage = Stage::DAILY;
        return true;

    case Stage::DAILY:
        if (play_word())
            return true;
        end_level_line(QStringLiteral("AUTOPLAY daily done streak=%1 collected=%2")
                           .arg(store.streak_count)
                           .arg(store.masal_collected.size()));
        start_rush();
        return true;

    case Stage::RUSH: {
        Rush *rush = _session.rush();
        while (rush && _rush_steps < RUSH_MAX_STEPS) {
            // The bot moves the race clock itself, RUSH_STEP for each word, because
            // GameSession::step() leaves the race alone under autoplay.
            _session.advance_race(RUSH_STEP);
            if (rush->game_over())
                break;
            const QString word = next_target();
            if (word.isEmpty()) {
                _session.advance_race(RUSH_END_STEP);
                break;
            }
            const Puzzle *before = _session.puzzle();
            const int completed = rush->completed();
            _session.judge(word);
            // The order of the tests matters: `before` is read only once the session is known to
            // hold the same puzzle.
            if (_session.puzzle() == before && rush->completed() == completed && !before->is_solved(word))
                _refused.insert(word);
            // Steps 10, 20 and so on end the frame; _stage stays RUSH, so the next frame takes up
            // the loop again.
            if (++_rush_steps % RUSH_STEPS_PER_FRAME == 0)
                return true;
        }
        finish_rush();
        return false;
    }

    case Stage::DONE:
        return false;
    }
    return false;
}

void Autoplay::start_rush()
{
    _session.set_mode(QStringLiteral("rush"));
    _session.clear_over_recorded();
    _session.start_rush(RUSH_SEED);
    _session.relayout();
    _rush_steps = 0;
    _stage = Stage::RUSH;
}

void Autoplay::finish_rush()
{
    // step() does not close a race under autoplay, so it is closed here, also when the step limit
    // cut it short.
    _session.race_over();
    const Rush *rush = _session.rush();
    const Store &store = _session.store();
    _out(QStringLiteral("AUTOPLAY rush over score=%1 completed=%2 words=%3")
             .arg(rush ? rush->score() : 0)
             .arg(rush ? rush->completed() : 0)
             .arg(rush ? rush->words_solved() : 0));
    _out(QStringLiteral("AUTOPLAY_DONE collected=%1 coins=%2 words_total=%3")
             .arg(store.masal_collected.size())
             .arg(store.coins)
             .arg(store.words_total));
    _stage = Stage::DONE;
}
