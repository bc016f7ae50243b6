#pragma once
// The rules of the game screen, without a window: the three modes and how
// they start and resume, judging a word and what it pays, level completion,
// the day's record, the race clock and its end, hints, the tutorial, the
// mascot's remarks and back. The view binds to the properties, calls the
// invokables and turns `effect` signals into sound and animation; the view's
// frame clock drives step(dt), so every delay here is deterministic.

#include "rules/puzzle.h"
#include "rules/rush.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class Char;
class Clock;
class Economy;
class I18n;
class Masal;
class Missions;
class Notify;
class Online;
class Share;
class Store;
struct Mission;

// The services the game screen uses. Store, Masal, I18n and the clock are
// needed; the others may be null (no missions, no mascot, no reminders, no
// sharing, no leaderboard queue).
struct GameServices
{
    // Queues a score for a leaderboard ("rush" or "daily"); Online::submit in the app.
    using ScoreQueue = std::function<void(int score, const QString &mode)>;
    // Queues a refused word the player says is a word; Online::report_word in the app.
    using WordReport = std::function<void(const QString &word, const QString &level_id)>;

    Store *store = nullptr;
    Masal *masal = nullptr;
    const I18n *i18n = nullptr;
    const Clock *clock = nullptr;
    Missions *missions = nullptr;
    Economy *economy = nullptr;
    const Char *character = nullptr;
    Notify *notify = nullptr;
    Share *share = nullptr;
    ScoreQueue queue_score;
    WordReport report_word;

    // The app's queue: the leaderboard client's own.
    static ScoreQueue queue_to(Online *online);
    static WordReport report_to(Online *online);
};

class GameSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(bool autoplay READ autoplay NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString hud_value READ hud_value NOTIFY changed)
    Q_PROPERTY(QString progress_text READ progress_text NOTIFY changed)
    Q_PROPERTY(QString level_id READ level_id NOTIFY changed)
    Q_PROPERTY(int round READ round NOTIFY changed)
    Q_PROPERTY(QStringList wheel READ wheel NOTIFY changed)
    Q_PROPERTY(QVariantList selection READ selection NOTIFY changed)
    Q_PROPERTY(QString current_word READ current_word NOTIFY changed)
    Q_PROPERTY(bool input_enabled READ input_enabled NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool has_hint_button READ has_hint_button NOTIFY changed)
    Q_PROPERTY(int hint_count READ hint_count NOTIFY changed)
    Q_PROPERTY(QString hint_text READ hint_text NOTIFY changed)
    Q_PROPERTY(double timer_fraction READ timer_fraction NOTIFY changed)
    Q_PROPERTY(bool timer_low READ timer_low NOTIFY changed)
    Q_PROPERTY(double music_intensity READ music_intensity NOTIFY changed)
    Q_PROPERTY(bool has_mascot READ has_mascot NOTIFY changed)
    Q_PROPERTY(QString picture READ picture NOTIFY changed)
    Q_PROPERTY(bool card_visible READ card_visible NOTIFY changed)
    Q_PROPERTY(QString card_heading READ card_heading NOTIFY changed)
    Q_PROPERTY(QString card_text READ card_text NOTIFY changed)
    Q_PROPERTY(QString card_meaning READ card_meaning NOTIFY changed)
    Q_PROPERTY(bool card_daily READ card_daily NOTIFY changed)
    Q_PROPERTY(bool over_visible READ over_visible NOTIFY changed)
    Q_PROPERTY(QString over_title READ over_title NOTIFY changed)
    Q_PROPERTY(QString over_score READ over_score NOTIFY changed)
    Q_PROPERTY(QString over_line READ over_line NOTIFY changed)
    Q_PROPERTY(int tutorial_page READ tutorial_page NOTIFY changed)
    Q_PROPERTY(QString tutorial_text READ tutorial_text NOTIFY changed)
    Q_PROPERTY(QString proverb_spoken READ proverb_spoken NOTIFY changed)

public:
    static constexpr int FREE_HINTS_FIRST_RUN = 3;
    static constexpr int CAMPAIGN_REWARD = 150;
    static constexpr int DAILY_REWARD = 400;
    static constexpr int DAILY_BONUS_WORD_REWARD = 50;
    static constexpr double CARD_DELAY = 0.5;
    static constexpr double SAY_PAUSE = 6.0;
    static constexpr double HURRY_BELOW = 15.0;
    static constexpr double HURRY_RESET_ABOVE = 25.0;
    static constexpr double LOW_TIME = 15.0;
    static constexpr int TUTORIAL_PAGES = 3;
    static constexpr int WRONG_REMARK = 3;
    // Combo banner colours for chains 1 to 5, and the celebration's.
    static const QStringList COMBO_COLORS;

    // `data`: the shell's record, with the optional booleans "autoplay", "daily", "rush",
    // and "resume", the snapshot of a campaign level left for the shop.
    GameSession(GameServices services, const QVariantMap &data = {}, QObject *parent = nullptr);
    // Leaving the screen keeps an unfinished day's proverb resumable.
    ~GameSession() override;

    // Screen creation: missions run, the mode, relayout, music, then the
    // first-run tutorial or the mode's rule toast.
    void start();

    // Starts the current mode afresh (daily: today's proverb, resumed when a
    // run of today is saved; rush: a random race; campaign: the level at
    // `campaign_index`). A seed of 0 or more makes the race repeatable.
    void start_mode(std::int64_t rush_seed = -1);
    // What the screen's relayout decides: the selection goes, the picture remark.
    Q_INVOKABLE void relayout();
    // One frame: pending delays, then the race clock.
    Q_INVOKABLE void step(double dt);

    // Judging of a word formed on the wheel or played by the bot.
    Q_INVOKABLE void judge(const QString &word);
    Q_INVOKABLE void hint();
    Q_INVOKABLE void shuffle();
    Q_INVOKABLE bool on_back();
    Q_INVOKABLE void next_level();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void go_menu();
    Q_INVOKABLE void share_result();
    Q_INVOKABLE void share_masal();
    Q_INVOKABLE void tutorial_next();
    // The "this is a word" control of the not_a_word toast: reports the word,
    // once, if it is the one just refused on this level, and says thanks.
    Q_INVOKABLE void report_word(const QString &word);

    // Wheel input by tile index (the view does the hit test; -1 is no tile).
    Q_INVOKABLE void press(int tile);
    Q_INVOKABLE void drag(int tile);
    Q_INVOKABLE void release();

    // Keyboard input: a letter adds the first tile, in wheel order, that
    // shows it and is not in the word yet (false when there is none); a step
    // back takes the last tile off; submitting judges a word of two or more
    // letters and drops a shorter one; clearing drops the word (false when
    // there was none). None of them acts while a finger drags.
    Q_INVOKABLE bool type_letter(const QString &letter);
    Q_INVOKABLE void step_back();
    Q_INVOKABLE void submit_word();
    Q_INVOKABLE bool clear_word();

    // The proverb's pieces as the panel draws them: per token a list of parts
    // {text, word}, a word part also with {revealed, solved, celebrate}.
    // The word just found celebrates in this drawing only.
    Q_INVOKABLE QVariantList draw_proverb();
    // The proverb as a screen reader says it: found words as themselves,
    // every other target word as "blank, N letters".
    QString proverb_spoken() const;

    // The daily score of a run.
    static int daily_score(int targets, int hints, int bonus_words);

    // The autoplay bot's hooks.
    void set_autoplay(bool on);
    void set_mode(const QString &mode);
    void clear_over_recorded() { _over_recorded = false; }
    void start_rush(std::int64_t seed);
    // Runs the race clock outside the frame step (the bot's clock steps).
    void advance_race(double dt);
    void race_over();

    // The catalogue holds at least one level to play.
    bool has_levels() const;
    QString mode() const { return _mode; }
    bool autoplay() const { return _autoplay; }
    Puzzle *puzzle() { return _puzzle; }
    const Puzzle *puzzle() const { return _puzzle; }
    Rush *rush() { return _rush.get(); }
    const QString &daily_key() const { return _daily_key; }
    const QList<bool> &daily_clean() const { return _daily_clean; }
    bool over_recorded() const { return _over_recorded; }
    int wrong_streak() const { return _wrong_streak; }
    bool hurry_said() const { return _hurry_said; }
    const QString &just_solved() const { return _just_solved; }
    Store &store() const { return *_s.store; }

    QString title() const;
    QString hud_value() const;
    QString progress_text() const;
    QString level_id() const;
    int round() const;
    QStringList wheel() const;
    QVariantList selection() const;
    QString current_word() const;
    bool input_enabled() const;
    // The tutorial, the proverb card or the race-over panel covers the board.
    bool overlay_shown() const;
    bool busy() const { return _busy; }
    bool has_hint_button() const { return _mode != QLatin1String("rush"); }
    int hint_count() const;
    QString hint_text() const;
    double timer_fraction() const;
    bool timer_low() const;
    double music_intensity() const { return _music; }
    bool has_mascot() const { return _has_mascot; }
    QString picture() const;
    bool card_visible() const { return _card_visible; }
    QString card_heading() const;
    QString card_text() const;
    QString card_meaning() const;
    bool card_daily() const { return _card_visible && _mode == QLatin1String("daily"); }
    bool card_pending() const { return _card_delay >= 0.0; }
    bool over_visible() const { return _over_visible; }
    QString over_title() const;
    QString over_score() const;
    QString over_line() const;
    int tutorial_page() const { return _tutorial_page; }
    QString tutorial_text() const;

signals:
    void changed();
    // One effect for the view to show or play: "sound" {name}, "merge"
    // {chain, value}, "vibrate" {ms}, "shake" {strength}, "float" {text,
    // color}, "coins" {coins}, "celebrate", "combo" {chain, text, color},
    // "toast" {key, text, seconds}, "say" {key, text}, "select" {tile}.
    void effect(const QString &kind, const QVariantMap &args);
    // The wheel's letters changed (new round, new race proverb, shuffle).
    void wheel_changed();
    // The proverb panel is to be drawn anew.
    void proverb_changed();
    // The shell is to show another screen, with its data record.
    void navigate(const QString &screen, const QVariantMap &data = {});

private:
    void emit_effect(const QString &kind, const QVariantMap &args = {});
    void sound(const QString &name);
    void vibrate(int ms);
    void toast(const QString &key, const QString &text, double seconds);
    void say(const QString &key, bool forced = false);
    void shake(double strength);
    void celebrate();
    void report(const QString &kind, int value);
    void try_achievement(const QString &id);
    void persist();
    void set_music(double intensity);
    void update_timer();

    void on_target(const QString &word, bool round_done, bool level_done, int chain);
    void on_bonus(int coins);
    void on_dup();
    void on_invalid(const QString &word);
    void complete_level();
    void record_daily();
    void show_card();
    void on_mission_done(const Mission &mission);
    void clear_selection();

    GameServices _s;
    QString _mode = QStringLiteral("campaign");
    bool _autoplay = false;
    bool _started = false;
    std::unique_ptr<Puzzle> _own_puzzle; // campaign and daily; in a race the race owns it
    std::unique_ptr<Rush> _rush;
    Puzzle *_puzzle = nullptr;
    QString _daily_key;
    int _campaign_number = 1; // the level being played, as the HUD names it
    QJsonObject _resume;      // a campaign level's snapshot to pick up where it was left
    QList<int> _sel;
    bool _dragging = false;
    bool _busy = false;
    bool _over_recorded = false;
    QList<bool> _daily_clean;
    double _last_say = -1e9;
    int _wrong_streak = 0;
    bool _hurry_said = false;
    QString _just_solved;
    QString _last_refused;  // the word of the latest not_a_word toast
    QSet<QString> _reported; // words reported from this screen
    bool _has_mascot = false;
    double _music = 0.15;

    double _card_delay = -1.0; // seconds until the card shows; negative when none is due
    bool _card_visible = false;
    bool _card_new = false;
    Level _card_level;
    bool _over_visible = false;
    bool _over_new_best = false;
    int _tutorial_page = 0; // 1..3 while the tutorial shows
};
