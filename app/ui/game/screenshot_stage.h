#pragma once
// Puts a fresh game screen into the state a screenshot pictures, through the
// session's own judging: "play" (a few words found and one letter revealed),
// "word" (a word being formed on a wide wheel), "toasts" (three toasts shown
// at once), "card" (the level finished, its card shown), "over" (the race run
// out) or "tutorial" (a new player's first level). Used only by the
// screenshot command, which runs on a throwaway save.

#include <QString>

class GameSession;
class Masal;
class Store;

struct ScreenshotStage
{
    // The data record's key that names the stage.
    static inline const QString KEY = QStringLiteral("screenshot");

    // Before the session starts: the save as the stage needs it. A Journey
    // in play shows the first level whose first wheel has three targets or
    // more, so that some are found and some still open; a word being formed,
    // the first with a word of five letters or more.
    static void prepare(Store &store, const Masal &masal, const QString &stage);
    // After it started, with the screen's effects held back.
    static void apply(GameSession &session, const QString &stage);
    // Then what the picture shows as it happens, with its effects.
    static void show(GameSession &session, const QString &stage);
};
