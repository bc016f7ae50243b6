// The proverb catalogue (masal.json) as a malformed file may hold it: the
// levels, the day schedule and the day's pick, and each level played as the
// game plays it, its own targets standing in for the word list.

#include "fuzz_entry.h"

#include "rules/catalogue.h"
#include "rules/puzzle.h"

namespace {

constexpr int LEVELS_PLAYED = 4;
constexpr int MOVES_PER_LEVEL = 64;

void play(const Level &level)
{
    QStringList targets;
    for (const Round &round : level.rounds)
        targets += round.targets;
    const WordSet words(targets);
    Puzzle puzzle(level, &words, 11);
    for (int move = 0; move < MOVES_PER_LEVEL && !puzzle.done(); ++move) {
        puzzle.display_tokens();
        const QString target = puzzle.next_target();
        if (move % 3 == 2)
            puzzle.hint();
        else
            puzzle.submit(target);
        puzzle.shuffle_wheel();
    }
    fuzz_check(puzzle.solved_count() <= puzzle.total_targets(), "solved more targets than the level has");
    Puzzle restored(level, &words, 11);
    restored.restore(puzzle.snapshot());
    fuzz_check(restored.solved() == puzzle.solved(), "a snapshot restores other solved words");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Catalogue catalogue =
        Catalogue::from_json(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &key : {QStringLiteral("20260101"), QStringLiteral("20261230"), QStringLiteral("19700101"),
                              QStringLiteral("99991231"), QStringLiteral("2026")}) {
        const QString id = catalogue.daily_id(key);
        fuzz_check(id.isEmpty() == catalogue.is_empty(), "no day's proverb from a catalogue with levels");
        fuzz_check(catalogue.is_empty() || catalogue.contains(id), "the day's proverb is not in the catalogue");
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(catalogue.size(), LEVELS_PLAYED); ++i)
        play(catalogue.campaign_level(i));
    catalogue.campaign_level(-1);
    catalogue.campaign_level(catalogue.size());
    return 0;
}
