#include "screenshot_stage.h"

#include "game/game_session.h"
#include "services/masal.h"
#include "record/store.h"
#include "rules/text_units.h"

#include <QJsonObject>

#include <algorithm>

namespace {

// The unsolved targets of the current round, in the round's order.
QStringList open_targets(const Puzzle &puzzle)
{
    QStringList out;
    for (const QString &target : puzzle.current_round().targets) {
        if (!puzzle.is_solved(target))
            out.append(target);
    }
    return out;
}

// The index of the first level whose first round passes `fits`, or -1.
template <typename Fits>
int first_level(const Masal &masal, Fits fits)
{
    const QList<Level> &levels = masal.levels();
    for (qsizetype i = 0; i < levels.size(); ++i) {
        if (!levels[i].rounds.isEmpty() && fits(levels[i].rounds.first()))
            return int(i);
    }
    return -1;
}

// Presses the wheel's tiles that spell `letters`, in order, and holds them.
void form(GameSession &session, const QStringList &letters)
{
    const QStringList &wheel = session.puzzle()->wheel();
    QList<int> used;
    for (const QString &letter : letters) {
        int tile = -1;
        for (int i = 0; i < wheel.size() && tile < 0; ++i) {
            if (wheel[i] == letter && !used.contains(i))
                tile = i;
        }
        if (tile < 0)
            return;
        if (used.isEmpty())
            session.press(tile);
        else
            session.drag(tile);
        used.append(tile);
    }
}

QStringList letters_of(const QString &word)
{
    QStringList out;
    text_units::for_each_code_point(word, [&out](char32_t c) { out.append(QString::fromUcs4(&c, 1)); });
    return out;
}

} // namespace

void ScreenshotStage::prepare(Store &store, const Masal &masal, const QString &stage)
{
    store.first_run = stage == QLatin1String("tutorial");
    // Each picture of the day's proverb starts its run afresh.
    store.daily_run = QJsonObject();
    int level = -1;
    if (stage == QLatin1String("play") || stage == QLatin1String("toasts"))
        level = first_level(masal, [](const Round &round) { return round.targets.size() >= 3; });
    else if (stage == QLatin1String("word"))
        level = first_level(masal, [](const Round &round) {
            return std::any_of(round.targets.begin(), round.targets.end(),
                               [](const QString &t) { return text_units::code_point_count(t) >= 5; });
        });
    if (level >= 0)
        store.campaign_index = level;
    store.inventory[QStringLiteral("hint")] = 2;
    if (stage == QLatin1String("tutorial"))
        store.campaign_index = 0;
}

void ScreenshotStage::apply(GameSession &session, const QString &stage)
{
    if (stage == QLatin1String("over")) {
        // A few words first, so the race ends with a score and a chain.
        for (int words = 0; words < 3 && session.puzzle(); ++words) {
            const QStringList open = open_targets(*session.puzzle());
            if (open.isEmpty())
                break;
            session.judge(open.first());
        }
        session.advance_race(1e6);
        session.race_over();
        return;
    }
    if (stage == QLatin1String("card")) {
        // Every target of every round, then the card's short wait.
        for (int guard = 0; guard < 200 && session.puzzle() && !session.puzzle()->done(); ++guard) {
            const QStringList open = open_targets(*session.puzzle());
            if (open.isEmpty())
                break;
            session.judge(open.first());
        }
        session.step(GameSession::CARD_DELAY);
        return;
    }
    if (stage == QLatin1String("toasts") && session.puzzle()) {
        const QStringList open = open_targets(*session.puzzle());
        if (!open.isEmpty())
            session.judge(open.first());
        return;
    }
    if (stage != QLatin1String("play") || !session.puzzle())
        return;
    // Some words found, then a hint on a word of three letters or more (a
    // hint on a shorter one finishes it): two found when the round allows.
    const QStringList open = open_targets(*session.puzzle());
    // The first word of three letters or more with at least `least` before it.
    const auto long_word_after = [&open](qsizetype least) -> qsizetype {
        for (qsizetype k = least; k < open.size(); ++k) {
            if (text_units::code_point_count(open[k]) >= 3)
                return k;
        }
        return -1;
    };
    qsizetype found = long_word_after(2);
    if (found < 0)
        found = long_word_after(1);
    if (found < 0)
        found = std::min<qsizetype>(2, open.size() - 1);
    for (qsizetype i = 0; i < found; ++i)
        session.judge(open[i]);
    session.hint();
}

void ScreenshotStage::show(GameSession &session, const QString &stage)
{
    if (!session.puzzle())
        return;
    if (stage == QLatin1String("word")) {
        // The longest open word, held one letter short of its end.
        QString longest;
        for (const QString &target : open_targets(*session.puzzle())) {
            if (text_units::code_point_count(target) > text_units::code_point_count(longest))
                longest = target;
        }
        QStringList letters = letters_of(longest);
        if (letters.size() > 2)
            letters.removeLast();
        form(session, letters);
        return;
    }
    if (stage == QLatin1String("toasts")) {
        // Oldest first: a hint, a word found before, a word that is none.
        const QStringList found = session.puzzle()->solved();
        session.hint();
        if (!found.isEmpty())
            session.judge(found.first());
        session.judge(QStringLiteral("ءءء"));
    }
}
