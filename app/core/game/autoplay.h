#pragma once
// The bot that plays the game by itself: two campaign levels, the day's
// proverb and one race, through the game session's own judging, so every
// reward and record happens as in real play. It runs one frame at a time:
// frame() does the work up to the next one-frame wait; the driver steps the
// session between frames and ends the app when frame() answers false.

#include <QSet>
#include <QString>

#include <functional>

class GameSession;

class Autoplay
{
public:
    static constexpr int CAMPAIGN_LEVELS = 2;
    static constexpr int RUSH_SEED = 424242;
    static constexpr double RUSH_STEP = 4.0;
    static constexpr int RUSH_MAX_STEPS = 2000;
    static constexpr double RUSH_END_STEP = 1000.0;
    static constexpr int RUSH_STEPS_PER_FRAME = 10;

    static constexpr int FRAME_MS = 16;

    using LineSink = std::function<void(const QString &line)>;
    // Each line to the standard output at once.
    static LineSink stdout_sink();

    Autoplay(GameSession &session, LineSink out);

    // One frame of the bot; false once it has written its last line.
    bool frame();
    bool finished() const { return _stage == Stage::DONE; }
    // 0 when every stage was played; 1 when there was nothing to play.
    int exit_code() const { return _exit_code; }

    // Plays on the event loop: the first frame now, then one every
    // `frame_ms`, the session stepped in between; `finished` gets the exit
    // code. The bot and the session must live until then.
    void run(std::function<void(int exit_code)> finished, int frame_ms = FRAME_MS);

    // The target the bot plays next: the current round's first unsolved
    // target not yet refused on this level; "" when none is left.
    QString next_target();

private:
    enum class Stage { BEGIN, CAMPAIGN, DAILY_START, DAILY, RUSH, DONE };

    // Plays one word of a campaign or daily level; false when the level's loop has ended.
    bool play_word();
    void end_level_line(const QString &line);
    void forget_refusals();
    void start_rush();
    void finish_rush();
    void tick();

    GameSession &_session;
    LineSink _out;
    Stage _stage = Stage::BEGIN;
    int _levels_done = 0;
    int _rush_steps = 0;
    QSet<QString> _refused;
    QString _refused_level;
    int _refused_completed = -1;
    bool _gave_up = false;
    std::function<void(int)> _finished;
    int _frame_ms = FRAME_MS;
    int _exit_code = 0;
};
