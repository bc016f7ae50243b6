/*
 * Runs one game screen: a campaign level, the day's proverb or a race. _puzzle is a bare pointer
 * to the puzzle in play, owned by _own_puzzle or by _rush, and start_mode() or start_rush() sets
 * it. Wheel input gathers tile indices, which release() or submit_word() turns into a word for
 * judge(); the outcome goes to on_target(), on_bonus(), on_dup() or on_invalid(), which update the
 * store and emit effects. A finished level goes through complete_level(), a finished race through
 * race_over(). Views learn of new state by signals, so the state is changed before they are
 * emitted.
 */
#include "game/game_session.h"

#include "services/character.h"
#include "services/economy.h"
#include "base/i18n.h"
#include "services/masal.h"
#include "services/missions.h"
#include "services/notify.h"
#include "online/online.h"
#include "look/proverb_layout.h"
#include "services/share.h"
#include "record/store.h"
#include "rules/text_units.h"

#include "platform/clock.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString CAMPAIGN = QStringLiteral("campaign");
const QString DAILY = QStringLiteral("daily");
const QString RUSH = QStringLiteral("rush");
const QString HINT = QStringLiteral("hint");
const QString GOLD = QStringLiteral("f2c230");

// The clean flags of a saved run: one per word found, in the order found.
// A run saved without them, or with flags that do not fit it, shares only
// the words found from here on.
QList<bool> clean_flags_of(const QJsonValue &value, int solved)
{
    const QJsonArray list = value.toArray();
    // Only a surplus of flags is refused here; a shorter list is taken as it is.
    if (list.size() > solved)
        return {};
    QList<bool> out;
    for (const QJsonValue &v : list) {
        if (!v.isBool())
            return {};
        out.append(v.toBool());
    }
    return out;
}

} // namespace

const QStringList GameSession::COMBO_COLORS = {GOLD, QStringLiteral("ffa14e"), QStringLiteral("ff5e5e"),
                                               QStringLiteral("c96bff"), QStringLiteral("55e0ff")};

GameServices::ScoreQueue GameServices::queue_to(Online *online)
{
    // The pointer itself is captured, so a non-null `online` has to outlive the returned function;
    // with a null one the call does nothing.
    return [online](int score, const QString &mode) {
        if (online)
            online->submit(score, mode);
    };
}

GameServices::WordReport GameServices::report_to(Online *online)
{
    return [online](const QString &word, const QString &level_id) {
        if (online)
            online->report_word(word, level_id);
    };
}

GameSession::GameSession(GameServices services, const QVariantMap &data, QObject *parent)
    : QObject(parent)
    , _s(std::move(services))
{
    _autoplay = data.value(QStringLiteral("autoplay")).toBool();
    // Daily wins when both flags are set.
    if (data.value(DAILY).toBool())
        _mode = DAILY;
    else if (data.value(RUSH).toBool())
        _mode = RUSH;
    _resume = QJsonObject::fromVariantMap(data.value(QStringLiteral("resume")).toMap());
    // say() stays silent without a portrait; the answer is taken once, here.
    _has_mascot = _s.character && !_s.character->portrait(false).isEmpty();
}

GameSession::~GameSession()
{
    // Cut before anything else, so that no mission signal reaches a session half way through its
    // destruction.
    if (_s.missions)
        disconnect(_s.missions, nullptr, this, nullptr);
    // persist() acts only on an unfinished daily run, so leaving in another mode stores nothing
    // here.
    if (_started)
        persist();
}

void GameSession::start()
{
    // A second pass would connect on_mission_done() twice and deal a new puzzle over the one in
    // play.
    if (_started)
        return;
    _started = true;
    if (_s.missions) {
        _s.missions->begin_run();
        connect(_s.missions, &Missions::mission_done, this, &GameSession::on_mission_done);
    }
    start_mode();
    relayout();
    // Comes after relayout(), which in a race sets the music from the clock; this value then holds
    // until the next update_timer().
    set_music(_mode == RUSH ? 0.5 : 0.15);

    Store &st = *_s.store;
    // The last tutorial page clears first_run, so a tutorial left half way opens again with the
    // next campaign session.
    if (_mode == CAMPAIGN && st.first_run) {
        _tutorial_page = 1;
    } else if (_mode == DAILY && !_autoplay && !_s.masal->logged_today()) {
        toast(QStringLiteral("daily_rules"), _s.i18n->t(QStringLiteral("daily_rules")), 3.0);
    } else if (_mode == RUSH && !_autoplay) {
        toast(QStringLiteral("rush_rules"), _s.i18n->t(QStringLiteral("rush_rules")), 3.0);
    }
    emit changed();
}

// Closes the panels, then builds the puzzle that _mode asks for; a race is handed to start_rush()
// whole. In the other modes the old puzzle's owner is dropped or replaced before _puzzle is set
// near the end, so nothing in between may read _puzzle.
void GameSession::start_mode(std::int64_t rush_seed)
{
    _card_visible = false;
    _card_delay = -1.0;
    _over_visible = false;
    if (_mode == RUSH) {
        start_rush(rush_seed);
        return;
    }
    _rush.reset();
    if (_mode == DAILY) {
        // Today's key is read once; judging, saving and recording then use this stored copy.
        _daily_key = _s.store->today_key();
        _own_puzzle = std::make_unique<Puzzle>(_s.masal->daily_level(_daily_key), &_s.masal->word_set(),
                                               std::int64_t(Masal::daily_seed(_daily_key)));
        // The flags run parallel to the words found, so they start empty with a new puzzle and are
        // filled only when a snapshot is taken over.
        _daily_clean.clear();
        const QJsonObject &run = _s.store->daily_run;
        // A run stored under another key belongs to another day, and the fresh puzzle stands.
        if (run.value(QStringLiteral("key")).toString() == _daily_key) {
            const QJsonObject snap = run.value(QStringLiteral("snap")).toObject();
            // A run is stored only while unfinished; a snapshot of the whole
            // proverb, or of another level, is damage and is played afresh.
            if (snap.value(QStringLiteral("id")).toString() == _own_puzzle->level().id) {
                _own_puzzle->restore(snap);
                if (_own_puzzle->done())
                    _own_puzzle->start(_own_puzzle->level(), std::int64_t(Masal::daily_seed(_daily_key)));
                else
                    _daily_clean = clean_flags_of(run.value(QStringLiteral("clean")), _own_puzzle->solved_count());
            }
        }
    } else {
        // The index counts from 0 and the number shown from 1. It is kept apart from the index
        // because complete_level() raises that while the title and the card still name the
        // finished level.
        _campaign_number = _s.store->campaign_index + 1;
        _own_puzzle = std::make_unique<Puzzle>(_s.masal->campaign_level(_s.store->campaign_index),
                                               &_s.masal->word_set());
        // A level left for the shop comes back as it was; a snapshot of
        // another level, or of a finished one, is not taken.
        if (!_resume.isEmpty() && _resume.value(QStringLiteral("id")).toString() == _own_puzzle->level().id) {
            _own_puzzle->restore(_resume);
            if (_own_puzzle->done())
                _own_puzzle->start(_own_puzzle->level());
        }
        // Used up after one start; a later start in this session must not bring back the old
        // level's state.
        _resume = QJsonObject();
    }
    _puzzle = _own_puzzle.get();
    emit wheel_changed();
    emit proverb_changed();
    emit changed();
}

void GameSession::start_rush(std::int64_t seed)
{
    _mode = RUSH;
    // Leaves _puzzle without its owner until the race supplies its own puzzle two statements
    // below.
    _own_puzzle.reset();
    _rush = std::make_unique<Rush>(_s.masal->levels(), &_s.masal->word_set(), seed);
    _puzzle = _rush->puzzle();
    _hurry_said = false;
    _over_visible = false;
    _card_visible = false;
    _card_delay = -1.0;
    update_timer();
    emit wheel_changed();
    emit proverb_changed();
    emit changed();
}

void GameSession::set_autoplay(bool on)
{
    _autoplay = on;
    emit changed();
}

// Changes the name only; start_mode() has to follow to build the matching puzzle. An unknown name
// is ignored.
void GameSession::set_mode(const QString &mode)
{
    if (mode == DAILY || mode == RUSH || mode == CAMPAIGN)
        _mode = mode;
}

void GameSession::relayout()
{
    // The selection holds indices into the former wheel, which mean nothing on a new one.
    _sel.clear();
    _dragging = false;
    if (_mode == RUSH)
        update_timer();
    if (_puzzle && _s.masal->has_image(_puzzle->level().id) && !_autoplay)
        say(QStringLiteral("char_g_pic"));
    emit wheel_changed();
    emit proverb_changed();
    emit changed();
}

void GameSession::step(double dt)
{
    // A negative delay means that no card is due. The countdown stands before the race test below,
    // so it also runs outside a race and under autoplay.
    if (_card_delay >= 0.0) {
        _card_delay -= dt;
        if (_card_delay <= 0.0) {
            _card_delay = -1.0;
            show_card();
        }
    }
    if (_mode != RUSH || !_rush || _rush->game_over() || _busy || _autoplay)
        return;
    _rush->advance(dt);
    update_timer();
    const double left = _rush->time_left();
    // One remark for each spell of low time: once said, the flag is cleared only when the time
    // climbs above HURRY_RESET_ABOVE.
    if (left < HURRY_BELOW && !_hurry_said && !_rush->game_over()) {
        _hurry_said = true;
        say(QStringLiteral("char_g_hurry"), true);
    } else if (left > HURRY_RESET_ABOVE) {
        _hurry_said = false;
    }
    if (_rush->game_over())
        race_over();
    emit changed();
}

// ---- judging ----

void GameSession::judge(const QString &word)
{
    // A single letter is never a word: it is dropped, not judged wrong.
    if (_busy || !_puzzle || _puzzle->done() || text_units::code_point_count(word) < 2)
        return;
    if (_mode == RUSH && (!_rush || _rush->game_over()))
        return;
    // The handlers below emit signals, and a slot may call back into the session; while _busy is
    // set, wheel input, hints, shuffles and a second judge() are turned away. There must be no
    // early return before it is cleared, or the session would stay locked.
    _busy = true;
    // A day counts as played from its first word; the persist step saves it.
    if (_mode == DAILY)
        _s.store->note_daily_played(_daily_key);
    Puzzle::Hit kind = Puzzle::HIT_INVALID;
    int coins = 0;
    bool new_wheel = false;
    bool level_done = false;
    int chain = 1;
    if (_mode == RUSH) {
        // A copy is needed here, because submit() may replace the puzzle this wheel belongs to.
        const QStringList wheel_before = _puzzle->wheel();
        const int round_before = _puzzle->round_idx();
        const Rush::RaceResult r = _rush->submit(word);
        // The race owns its puzzles and can move on to another during submit(), so the pointer is
        // fetched again before anything reads it.
        _puzzle = _rush->puzzle();
        kind = r.kind;
        coins = r.coins;
        level_done = r.level_done;
        chain = r.chain;
        // A completed race proverb brings the next one; its wheel is not a new round.
        new_wheel = !r.level_done && (_puzzle->round_idx() != round_before || _puzzle->wheel() != wheel_before);
    } else {
        const Puzzle::SubmitResult r = _puzzle->submit(word);
        kind = r.kind;
        coins = r.coins;
        new_wheel = r.round_done;
        level_done = r.level_done;
    }
    switch (kind) {
    case Puzzle::HIT_TARGET:
        on_target(word, new_wheel, level_done, chain);
        break;
    case Puzzle::HIT_BONUS:
        on_bonus(coins);
        break;
    case Puzzle::HIT_DUP:
        on_dup();
        break;
    case Puzzle::HIT_INVALID:
        on_invalid(word);
        break;
    }
    // Cleared before the signal, so a view that asks input_enabled() in its slot gets the final
    // answer.
    _busy = false;
    emit changed();
}

// Counts and rewards the word first, then takes one of three ways: the end of a level, a new
// wheel, or a plain redraw of the proverb. Outside a race `chain` is 1 and plays no part.
void GameSession::on_target(const QString &word, bool round_done, bool level_done, int chain)
{
    Store &st = *_s.store;
    _wrong_streak = 0;
    // Kept for the next draw_proverb(), which marks this word for celebration and then forgets it.
    _just_solved = word;
    emit_effect(QStringLiteral("float"), {{QStringLiteral("text"), QStringLiteral("✔ ") + word},
                                          {QStringLiteral("color"), GOLD}});
    emit_effect(QStringLiteral("merge"), {{QStringLiteral("chain"), 2}, {QStringLiteral("value"), 64}});
    vibrate(25);

    ++st.words_total;
    report(QStringLiteral("word"), 1);
    if (st.words_total >= 500)
        try_achievement(QStringLiteral("words500"));
    else if (st.words_total >= 100)
        try_achievement(QStringLiteral("words100"));

    if (_mode == DAILY) {
        // Clean means that the puzzle notes no revealed letters for this word. The flag is
        // appended before persist(), which stores the flags and the snapshot together.
        _daily_clean.append(_puzzle->revealed().value(word, 0) == 0);
        persist();
    }
    if (_mode == RUSH) {
        update_timer();
        if (chain >= 2) {
            // The colour index is chain - 1 held within the five entries: a chain of 2 takes index
            // 1, "ffa14e", and chains from 5 up keep the last one.
            emit_effect(QStringLiteral("combo"),
                        {{QStringLiteral("chain"), chain},
                         {QStringLiteral("text"), _s.i18n->format(QStringLiteral("combo"), _s.i18n->digits(chain))},
                         {QStringLiteral("color"), COMBO_COLORS.at(std::clamp(chain - 1, 0, 4))}});
            report(QStringLiteral("chain"), chain);
            if (chain >= 3)
                say(QStringLiteral("char_g_chain"));
        }
        if (chain >= Rush::CHAIN_MAX)
            try_achievement(QStringLiteral("chain5"));
        if (level_done)
            report(QStringLiteral("level"), 1);
    }

    // A proverb finished in a race does not pass through complete_level(): the race has already
    // moved on, so there is no card, and the score is recorded once at its end.
    if (_mode != RUSH && level_done) {
        say(QStringLiteral("char_g_done"), true);
        celebrate();
        complete_level();
    } else if (_mode != RUSH && round_done) {
        say(QStringLiteral("char_g_round"));
        sound(QStringLiteral("levelup"));
        emit proverb_changed();
        emit wheel_changed();
        shake(3.0);
    } else {
        emit proverb_changed();
        if (_mode == RUSH && (round_done || level_done))
            emit wheel_changed();
    }
    if (_mode == RUSH && level_done)
        celebrate();
}

void GameSession::on_bonus(int coins)
{
    Store &st = *_s.store;
    _wrong_streak = 0;
    say(QStringLiteral("char_g_bonus"));
    emit_effect(QStringLiteral("coins"), {{QStringLiteral("coins"), coins},
                                          {QStringLiteral("text"), QStringLiteral("🪙 +") + _s.i18n->digits(coins)}});
    sound(QStringLiteral("coin"));
    ++st.bonus_total;
    st.add_coins(coins);
    report(QStringLiteral("bonus"), 1);
    if (st.bonus_total >= 50)
        try_achievement(QStringLiteral("bonus50"));
    toast(QStringLiteral("bonus_found"), _s.i18n->format(QStringLiteral("bonus_found"), _s.i18n->digits(coins)), 1.2);
    if (_mode == DAILY)
        persist();
}

void GameSession::report_word(const QString &word)
{
    // Passes on only the word refused last, and each word once; a tap on an older toast or a
    // second tap ends here.
    if (!_s.report_word || word.isEmpty() || word != _last_refused || _reported.contains(word))
        return;
    _reported.insert(word);
    _s.report_word(word, level_id());
    toast(QStringLiteral("word_reported"), _s.i18n->t(QStringLiteral("word_reported")), 1.6);
}

void GameSession::on_dup()
{
    toast(QStringLiteral("already_found"), _s.i18n->t(QStringLiteral("already_found")), 0.9);
}

void GameSession::on_invalid(const QString &word)
{
    sound(QStringLiteral("stone"));
    shake(4.0);
    // A refused word can be reported as a word: the toast carries the control, and stays long enough to tap it.
    const bool reportable = _s.report_word && !_autoplay && !_reported.contains(word);
    // report_word() compares against this, so it has to be the word the newest toast is about.
    _last_refused = word;
    QVariantMap args{{QStringLiteral("key"), QStringLiteral("not_a_word")},
                     {QStringLiteral("text"), _s.i18n->t(QStringLiteral("not_a_word"))},
                     {QStringLiteral("seconds"), reportable ? 2.2 : 0.9}};
    if (reportable) {
        args.insert(QStringLiteral("word"), word);
        args.insert(QStringLiteral("action"), _s.i18n->t(QStringLiteral("report_word")));
    }
    emit_effect(QStringLiteral("toast"), args);
    // Counts refusals in a row. A target or a bonus word sets the count back to 0; a word already
    // found leaves it alone.
    if (++_wrong_streak >= WRONG_REMARK) {
        _wrong_streak = 0;
        say(QStringLiteral("char_g_wrong3"));
    }
}

// ---- level completion and the day's record ----

void GameSession::complete_level()
{
    // The shared end of a campaign level and of the day's proverb, reached from on_target() or
    // from hint(). Rewards are booked at once, while the card follows after a delay.
    Store &st = *_s.store;
    sound(QStringLiteral("bigmerge"));
    vibrate(60);
    emit proverb_changed();
    report(QStringLiteral("level"), 1);
    _card_new = false;
    if (_mode == CAMPAIGN) {
        // Raised now and not when the next level opens, so leaving while the card is up does not
        // bring the finished level back. _puzzle still holds the finished level for the lines
        // below.
        ++st.campaign_index;
        // Each mark already reached is tried: at index 12 both masal1 and masal10 are, and
        // unlock() decides whether either is new.
        for (const auto &[id, at] : {std::pair{"masal1", 1}, {"masal10", 10}, {"masal40", 40}, {"masal100", 100}})
            if (st.campaign_index >= at)
                try_achievement(QLatin1String(id));
        // The answer picks the card's heading: true gives "masal_unlocked", false the level
        // number.
        _card_new = st.collect_masal(_puzzle->level().id);
        st.add_coins(CAMPAIGN_REWARD);
        st.save();
    } else if (_mode == DAILY) {
        record_daily();
    }
    if (st.masal_collected.size() >= 30)
        try_achievement(QStringLiteral("treasury30"));
    // The card has its own level, so its text and meaning do not depend on what _puzzle points to
    // later.
    _card_level = _puzzle->level();
    // step() counts this down and then shows the card; start_mode() cancels it when the player
    // moves on sooner.
    _card_delay = CARD_DELAY;
    emit changed();
}

void GameSession::record_daily()
{
    if (_over_recorded)
        return;
    // Set before anything is booked, so a second call returns at once and neither the score nor
    // the coins are given twice.
    _over_recorded = true;
    Store &st = *_s.store;
    // The run counts for the day it was dealt, even when it is finished after midnight.
    const QString key = _daily_key;
    _s.masal->grant_daily(key);
    // The key's eight digits are rewritten with dashes for the log; a key that is no valid date
    // gives an empty day instead.
    const QDate dealt = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
    _s.masal->log_daily(_puzzle->level().id, _puzzle->hints_used(), _puzzle->solved_count(),
                        dealt.isValid() ? dealt.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    const int bonus = int(_puzzle->bonus_found().size());
    const int score = daily_score(_puzzle->total_targets(), _puzzle->hints_used(), bonus);
    st.record_game_over(score, key);
    // The stored run is dropped, and persist() does not write it again because the puzzle is done.
    st.daily_run = QJsonObject();
    try_achievement(QStringLiteral("daily1"));
    if (st.streak_count >= 7)
        try_achievement(QStringLiteral("streak7"));
    // The amount for each bonus word comes on top of the coins on_bonus() gave when the word was
    // found.
    st.add_coins(DAILY_REWARD + DAILY_BONUS_WORD_REWARD * bonus);
    report(DAILY, 1);
    if (_s.notify)
        _s.notify->on_played();
    if (_s.queue_score)
        _s.queue_score(score, DAILY);
    st.flush();
}

// With 8 targets, 2 hints and 3 bonus words the score is 800 - 200 + 150 = 750. With 3 targets and
// 4 hints the sum is -100, and the floor makes it 50.
int GameSession::daily_score(int targets, int hints, int bonus_words)
{
    return std::max(50, 100 * targets - 100 * hints + 50 * bonus_words);
}

void GameSession::show_card()
{
    _card_visible = true;
    emit changed();
}

// Advances nothing itself: complete_level() has already raised the campaign index, and
// start_mode() reads it. On an unfinished level the same level is dealt again.
void GameSession::next_level()
{
    sound(QStringLiteral("ui"));
    _card_visible = false;
    _card_delay = -1.0;
    start_mode();
    relayout();
}

void GameSession::go_menu()
{
    emit navigate(QStringLiteral("menu"));
}

// ---- race ----

void GameSession::race_over()
{
    // Without this test a second call would record the same race and queue its score again.
    if (_over_recorded || !_rush)
        return;
    _over_recorded = true;
    Store &st = *_s.store;
    sound(QStringLiteral("gameover"));
    vibrate(120);
    set_music(0.1);
    const int score = _rush->score();
    // A race passes an empty day key, where record_daily() passes the day's; new_best is kept for
    // over_title().
    _over_new_best = st.record_game_over(score, QString()).new_best;
    report(RUSH, score);
    if (score >= 800)
        try_achievement(QStringLiteral("rush800"));
    if (_s.queue_score)
        _s.queue_score(score, RUSH);
    if (_s.notify)
        _s.notify->on_played();
    st.flush();
    _over_visible = true;
    emit changed();
}

// Moves the race clock from outside, without the tests in step() and without closing the race. The
// caller has to look at game_over() and call race_over() itself.
void GameSession::advance_race(double dt)
{
    if (!_rush)
        return;
    _rush->advance(dt);
    update_timer();
    emit changed();
}

void GameSession::retry()
{
    sound(QStringLiteral("ui"));
    // Lifted before the new race begins; left set, it would keep that race's end from being
    // recorded.
    _over_recorded = false;
    _over_visible = false;
    start_rush(-1);
    set_music(0.5);
    relayout();
}

void GameSession::update_timer()
{
    if (!_rush)
        return;
    // Intensity rises as time runs out: with START_SECONDS left 1.2 - 1 = 0.2 is lifted to 0.3,
    // with half of it left the value is 0.7, and from a fifth downwards it is 1.0.
    set_music(std::clamp(1.2 - _rush->time_left() / Rush::START_SECONDS, 0.3, 1.0));
}

double GameSession::timer_fraction() const
{
    // Measured against MAX_BANK, while the music in update_timer() is measured against
    // START_SECONDS, so the two do not move on the same scale.
    return _rush ? std::clamp(_rush->time_left() / Rush::MAX_BANK, 0.0, 1.0) : 0.0;
}

bool GameSession::timer_low() const
{
    return _rush && _rush->time_left() < LOW_TIME;
}

// ---- hints, shuffle, back, sharing, tutorial ----

void GameSession::hint()
{
    if (_busy || _mode == RUSH || !_puzzle || _puzzle->done() || overlay_shown())
        return;
    if (hint_count() <= 0) {
        // The shop says why it opened, on its items tab, and its back button
        // returns to this level: a day's proverb resumes from its saved run, a
        // campaign level from the snapshot handed along.
        QVariantMap back;
        if (_mode == DAILY)
            back.insert(DAILY, true);
        else
            back.insert(QStringLiteral("resume"), _puzzle->snapshot().toVariantMap());
        emit navigate(QStringLiteral("shop"), {{QStringLiteral("no_hints"), true},
                                               {QStringLiteral("back"), QStringLiteral("game")},
                                               {QStringLiteral("back_data"), back}});
        return;
    }
    // The state before the hint is kept, because a hint can complete a word or a round and only
    // the difference shows it.
    const int round_before = _puzzle->round_idx();
    const QStringList solved_before = _puzzle->solved();
    const QString word = _puzzle->hint();
    // Returning before use_item() means that a hint which gave nothing costs nothing.
    if (word.isEmpty())
        return;
    if (_s.economy)
        _s.economy->use_item(HINT);
    sound(QStringLiteral("coin"));
    say(QStringLiteral("char_g_hint"));
    toast(QStringLiteral("hint_used"), _s.i18n->t(QStringLiteral("hint_used")), 0.9);
    if (_mode == DAILY) {
        // A word completed by the hint needs a flag as well, and it is not clean. Without it the
        // later flags would be matched with the wrong words.
        if (_puzzle->is_solved(word) && !solved_before.contains(word))
            _daily_clean.append(false);
        persist();
    }
    // A hint can solve the last word too, so the level's end is handled here as it is in
    // on_target().
    if (_puzzle->done()) {
        complete_level();
    } else {
        emit proverb_changed();
        if (_puzzle->round_idx() != round_before)
            emit wheel_changed();
    }
    emit changed();
}

void GameSession::shuffle()
{
    if (_busy || !_puzzle || overlay_shown())
        return;
    // The chosen tile indices would stand for other letters after the shuffle.
    clear_selection();
    _puzzle->shuffle_wheel();
    sound(QStringLiteral("ui"));
    emit wheel_changed();
    emit changed();
}

bool GameSession::on_back()
{
    // Goes first, so that the open daily run is in the store before the store is written.
    persist();
    _s.store->flush();
    _s.store->save();
    emit navigate(QStringLiteral("menu"));
    return true;
}

void GameSession::share_result()
{
    if (_s.share && _puzzle)
        _s.share->share_text(_s.share->daily_text(_daily_clean, int(_puzzle->bonus_found().size()),
                                                  _s.store->streak_count, _puzzle->hints_used(),
                                                  _s.store->high_contrast));
    sound(QStringLiteral("coin"));
    toast(QStringLiteral("copied"), _s.i18n->t(QStringLiteral("copied")), 2.0);
}

void GameSession::share_masal()
{
    // While the card is up the shared proverb is the card's; otherwise it is the one in play.
    if (_s.share && _puzzle)
        _s.share->share_text(_s.share->masal_text(_card_visible ? _card_level : _puzzle->level()));
    sound(QStringLiteral("coin"));
    toast(QStringLiteral("copied"), _s.i18n->t(QStringLiteral("copied")), 2.0);
}

void GameSession::tutorial_next()
{
    // Page 0 means closed and the pages count from 1, so a call on a closed tutorial cannot hand
    // out the free hints again.
    if (_tutorial_page <= 0)
        return;
    if (_tutorial_page < TUTORIAL_PAGES) {
        ++_tutorial_page;
    } else {
        // The free hints come with the tutorial's end, so they are given once
        // however often the tutorial is opened and left.
        _tutorial_page = 0;
        Store &st = *_s.store;
        st.first_run = false;
        st.inventory[HINT] = st.inventory.value(HINT) + FREE_HINTS_FIRST_RUN;
        st.save();
    }
    emit changed();
}

QString GameSession::tutorial_text() const
{
    return _tutorial_page > 0 ? _s.i18n->t(QStringLiteral("tutorial_%1").arg(_tutorial_page)) : QString();
}

void GameSession::on_mission_done(const Mission &mission)
{
    sound(QStringLiteral("coin"));
    toast(QStringLiteral("mission_done"),
          _s.i18n->format(QStringLiteral("mission_done"), _s.i18n->digits(mission.reward)), 1.6);
}

// ---- wheel input ----

bool GameSession::overlay_shown() const
{
    // While one of these panels is up, wheel input, hints and shuffles are refused.
    return _tutorial_page > 0 || _card_visible || _over_visible;
}

bool GameSession::input_enabled() const
{
    return !_busy && !_autoplay && _puzzle && !_puzzle->done() && !(_rush && _rush->game_over())
        && !overlay_shown();
}

void GameSession::press(int tile)
{
    if (!input_enabled())
        return;
    // The drag begins even if `tile` lies outside the wheel: drag() drops the bad index, and a
    // later move can still pick the first tile.
    _dragging = true;
    drag(tile);
}

void GameSession::drag(int tile)
{
    if (!input_enabled() || !_dragging || tile < 0 || tile >= _puzzle->wheel().size())
        return;
    const qsizetype at = _sel.indexOf(tile);
    // Going back to the tile before the last takes the last one off: with 4, 1, 6 chosen, touching
    // 1 leaves 4, 1. Another tile already chosen changes nothing, so each tile serves once in a
    // word.
    if (at >= 0) {
        if (_sel.size() >= 2 && at == _sel.size() - 2) {
            _sel.removeLast();
            emit changed();
        }
        return;
    }
    _sel.append(tile);
    emit_effect(QStringLiteral("select"), {{QStringLiteral("tile"), tile}});
    sound(QStringLiteral("ui"));
    emit changed();
}

void GameSession::release()
{
    if (!input_enabled() || !_dragging)
        return;
    _dragging = false;
    if (_sel.size() >= 2) {
        // The word is read before the selection is emptied, and the selection is emptied before
        // judging, because judge() may change the wheel its indices refer to.
        const QString word = current_word();
        clear_selection();
        judge(word);
    } else {
        clear_selection();
    }
}

bool GameSession::type_letter(const QString &letter)
{
    // Typing and dragging share one selection, so letters are refused while a drag is under way.
    if (!input_enabled() || _dragging)
        return false;
    const QStringList &wheel = _puzzle->wheel();
    for (int i = 0; i < wheel.size(); ++i) {
        // Takes the first free tile with this letter. A letter found on two tiles can be typed
        // twice; a third time the answer is false.
        if (wheel[i] == letter && !_sel.contains(i)) {
            _sel.append(i);
            emit_effect(QStringLiteral("select"), {{QStringLiteral("tile"), i}});
            sound(QStringLiteral("ui"));
            emit changed();
            return true;
        }
    }
    return false;
}

void GameSession::step_back()
{
    if (!input_enabled() || _dragging || _sel.isEmpty())
        return;
    _sel.removeLast();
    emit changed();
}

void GameSession::submit_word()
{
    if (!input_enabled() || _dragging)
        return;
    // Measured before clearing; a single chosen tile is cleared without being judged.
    const bool whole = _sel.size() >= 2;
    const QString word = current_word();
    clear_selection();
    if (whole)
        judge(word);
}

bool GameSession::clear_word()
{
    // input_enabled() is not asked, so a typed selection can be dropped even while input is shut
    // off. False means that nothing was cleared.
    if (_dragging || _sel.isEmpty())
        return false;
    clear_selection();
    return true;
}

void GameSession::clear_selection()
{
    _sel.clear();
    _dragging = false;
    emit changed();
}

QVariantList GameSession::selection() const
{
    QVariantList out;
    for (int i : _sel)
        out.append(i);
    return out;
}

QString GameSession::current_word() const
{
    QString word;
    if (!_puzzle)
        return word;
    const QStringList &letters = _puzzle->wheel();
    // An index beyond the current wheel is left out instead of being read.
    for (int i : _sel)
        if (i < letters.size())
            word += letters.at(i);
    return word;
}

// ---- the proverb panel's content ----

QVariantList GameSession::draw_proverb()
{
    // The result is a list of tokens, each a list of parts. Word parts carry their solved and
    // revealed state; the other parts have only their text.
    QVariantList out;
    if (!_puzzle)
        return out;
    for (const Puzzle::DisplayToken &token : _puzzle->display_tokens()) {
        QVariantList parts;
        for (const ProverbLayout::Part &part : ProverbLayout::parts(token)) {
            QVariantMap entry{{QStringLiteral("text"), part.text}, {QStringLiteral("word"), part.word}};
            if (part.word) {
                const bool solved = _puzzle->is_solved(part.text);
                entry.insert(QStringLiteral("revealed"), _puzzle->revealed().value(part.text, 0));
                entry.insert(QStringLiteral("solved"), solved);
                entry.insert(QStringLiteral("celebrate"), solved && part.text == _just_solved);
            }
            parts.append(entry);
        }
        out.append(QVariant(parts));
    }
    // Each call uses up the mark, so a second drawing without a new word celebrates nothing.
    _just_solved.clear();
    return out;
}

QString GameSession::proverb_spoken() const
{
    if (!_puzzle)
        return {};
    // An unsolved word is spoken as a blank with its number of letters, so the answer is not given
    // away. The spaces set around the blank may double up, and simplified() folds them.
    QStringList tokens;
    for (const Puzzle::DisplayToken &token : _puzzle->display_tokens()) {
        QString spoken;
        for (const ProverbLayout::Part &part : ProverbLayout::parts(token)) {
            if (!part.word || _puzzle->is_solved(part.text))
                spoken += part.text;
            else
                spoken += u' '
                          + _s.i18n->format(QStringLiteral("a11y_blank"),
                                            _s.i18n->digits(text_units::code_point_count(part.text)))
                          + u' ';
        }
        tokens.append(spoken.simplified());
    }
    return tokens.join(u' ');
}

// ---- HUD and panels ----

QString GameSession::title() const
{
    if (_mode == DAILY)
        return _s.i18n->t(DAILY);
    if (_mode == RUSH)
        return _s.i18n->t(RUSH);
    return _s.i18n->format(QStringLiteral("level_n"), _s.i18n->digits(_campaign_number));
}

QString GameSession::hud_value() const
{
    const Store &st = *_s.store;
    if (_mode == RUSH)
        return _s.i18n->digits(_rush ? _rush->score() : 0);
    // A daily run without a streak falls through to the coins.
    if (_mode == DAILY && st.streak_count > 0)
        return QStringLiteral("🔥 ") + _s.i18n->digits(st.streak_count);
    return QStringLiteral("🪙 ") + _s.i18n->digits(st.coins);
}

QString GameSession::progress_text() const
{
    if (_mode == RUSH || !_puzzle)
        return QString();
    return _s.i18n->format(QStringLiteral("words_found"), _s.i18n->digits(_puzzle->solved_count()),
                           _s.i18n->digits(_puzzle->total_targets()));
}

bool GameSession::has_levels() const
{
    return !_s.masal->levels().isEmpty();
}

QString GameSession::level_id() const
{
    return _puzzle ? _puzzle->level().id : QString();
}

int GameSession::round() const
{
    return _puzzle ? _puzzle->round_idx() : 0;
}

QStringList GameSession::wheel() const
{
    return _puzzle ? _puzzle->wheel() : QStringList();
}

int GameSession::hint_count() const
{
    // Without the economy service the store's inventory is read directly, and a missing entry
    // counts as 0.
    return _s.economy ? _s.economy->count(HINT) : _s.store->inventory.value(HINT);
}

QString GameSession::hint_text() const
{
    return QStringLiteral("💡 ") + _s.i18n->digits(hint_count());
}

QString GameSession::picture() const
{
    return _puzzle ? _s.masal->image(_puzzle->level().id) : QString();
}

QString GameSession::card_heading() const
{
    if (_mode == DAILY)
        return _s.i18n->t(QStringLiteral("daily_done_title"));
    if (_card_new)
        return _s.i18n->t(QStringLiteral("masal_unlocked"));
    return _s.i18n->format(QStringLiteral("level_n"), _s.i18n->digits(_campaign_number));
}

QString GameSession::card_text() const
{
    return QStringLiteral("«") + _card_level.text + QStringLiteral("»");
}

QString GameSession::card_meaning() const
{
    return _card_level.meaning_for(_s.i18n->locale());
}

QString GameSession::over_title() const
{
    return _s.i18n->t(_over_new_best ? QStringLiteral("new_best") : QStringLiteral("game_over"));
}

QString GameSession::over_score() const
{
    return _s.i18n->digits(_rush ? _rush->score() : 0);
}

QString GameSession::over_line() const
{
    return QStringLiteral("%1: %2   ⛓ ×%3")
        .arg(_s.i18n->t(QStringLiteral("best")), _s.i18n->digits(_s.store->best_score),
             _s.i18n->digits(_rush ? _rush->chain() : 1));
}

// ---- effects and bookkeeping ----

void GameSession::emit_effect(const QString &kind, const QVariantMap &args)
{
    // Sounds, vibration, toasts and the mascot's words leave through this one signal; the receiver
    // tells them apart by `kind`.
    emit effect(kind, args);
}

void GameSession::sound(const QString &name)
{
    emit_effect(QStringLiteral("sound"), {{QStringLiteral("name"), name}});
}

void GameSession::vibrate(int ms)
{
    emit_effect(QStringLiteral("vibrate"), {{QStringLiteral("ms"), ms}});
}

void GameSession::toast(const QString &key, const QString &text, double seconds)
{
    emit_effect(QStringLiteral("toast"),
                {{QStringLiteral("key"), key}, {QStringLiteral("text"), text}, {QStringLiteral("seconds"), seconds}});
}

void GameSession::say(const QString &key, bool forced)
{
    if (!_has_mascot || _autoplay)
        return;
    const double now = _s.clock->monotonic_seconds();
    // Unforced remarks keep at least SAY_PAUSE between them and are dropped, not queued. A forced
    // one skips the wait but restarts it for those that follow.
    if (!forced && now - _last_say < SAY_PAUSE)
        return;
    _last_say = now;
    emit_effect(QStringLiteral("say"), {{QStringLiteral("key"), key}, {QStringLiteral("text"), _s.i18n->t(key)}});
}

void GameSession::shake(double strength)
{
    emit_effect(QStringLiteral("shake"), {{QStringLiteral("strength"), strength}});
}

void GameSession::celebrate()
{
    emit_effect(QStringLiteral("celebrate"));
    shake(6.0);
    vibrate(45);
}

void GameSession::report(const QString &kind, int value)
{
    if (_s.missions)
        _s.missions->report(kind, value);
}

void GameSession::try_achievement(const QString &id)
{
    // Callers ask again each time a mark is met or passed; the sound and the toast follow only
    // when unlock() answers true.
    if (!_s.store->unlock(id))
        return;
    sound(QStringLiteral("coin"));
    toast(QStringLiteral("ach_unlocked"),
          _s.i18n->format(QStringLiteral("ach_unlocked"), _s.i18n->t(QStringLiteral("ach_") + id)), 1.6);
}

void GameSession::persist()
{
    // A finished run must not be stored again after record_daily() has emptied it.
    if (_mode != DAILY || !_puzzle || _puzzle->done())
        return;
    QJsonArray clean;
    for (bool c : _daily_clean)
        clean.append(c);
    // start_mode() reads these three fields back by name and compares the key and the snapshot's
    // id before taking the run over.
    _s.store->daily_run = QJsonObject{{QStringLiteral("key"), _daily_key},
                                      {QStringLiteral("snap"), _puzzle->snapshot()},
                                      {QStringLiteral("clean"), clean}};
    _s.store->save_soon();
}

void GameSession::set_music(double intensity)
{
    // Sends no signal of its own; the callers' changed() lets a view pick up the new value.
    _music = intensity;
}
