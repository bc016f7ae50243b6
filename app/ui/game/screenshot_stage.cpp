#include "screenshot_stage.h"

#include "game/game_session.h"
#include "services/masal.h"
#include "record/store.h"
#include "rules/text_units.h"

#include <QJsonObject>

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

} // namespace

void ScreenshotStage::prepare(Store &store, const Masal &masal, const QString &stage)
{
    store.first_run = stage == QLatin1String("tutorial");
    // Each picture of the day's proverb starts its run afresh.
    store.daily_run = QJsonObject();
    if (stage == QLatin1String("play")) {
        const QList<Level> &levels = masal.levels();
        for (qsizetype i = 0; i < levels.size(); ++i) {
            if (!levels[i].rounds.isEmpty() && levels[i].rounds.first().targets.size() >= 3) {
                store.campaign_index = int(i);
                break;
            }
        }
    }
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
