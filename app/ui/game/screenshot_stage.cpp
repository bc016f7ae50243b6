#include "screenshot_stage.h"

#include "game_session.h"
#include "masal.h"
#include "store.h"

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
    if (stage == QLatin1String("play")) {
        const QList<Level> &levels = masal.levels();
        for (qsizetype i = 0; i < levels.size(); ++i) {
            if (!levels[i].rounds.isEmpty() && levels[i].rounds.first().targets.size() >= 3) {
                store.campaign_index = int(i);
                break;
            }
        }
    }
    const QString hint = QStringLiteral("hint");
    store.inventory[hint] = std::max(store.inventory.value(hint), 2);
}

void ScreenshotStage::apply(GameSession &session, const QString &stage)
{
    if (stage == QLatin1String("over")) {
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
    // Two words found (one in a round of two, so the round stays open), then a hint.
    const QStringList open = open_targets(*session.puzzle());
    for (qsizetype i = 0; i < std::min<qsizetype>(2, open.size() - 1); ++i)
        session.judge(open[i]);
    session.hint();
}
