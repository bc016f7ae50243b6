// The save file as a damaged or hand-edited file may hold it: the text form,
// the record read from it, and the parts of the record the game feeds on
// (the unfinished day's puzzle, today's missions). Whatever the record is,
// writing it must give a file that reads back to the same text.

#include "fuzz_entry.h"

#include "record/save_file.h"
#include "record/save_record.h"
#include "rules/puzzle.h"
#include "services/mission.h"

namespace {

// A two-round level, for the day's saved puzzle to be restored into.
const Level &fixture_level()
{
    static const Level level = [] {
        Level l;
        l.id = QStringLiteral("m0001");
        l.text = QStringLiteral("دست بالای دست بسیار است");
        l.rounds = {Round{{QStringLiteral("دست"), QStringLiteral("است")}, QStringList{"د", "س", "ت", "ا"}},
                    Round{{QStringLiteral("بسیار")}, QStringList{"ب", "س", "ی", "ا", "ر"}}};
        return l;
    }();
    return level;
}

void play_saved_day(const QJsonObject &daily_run)
{
    const QJsonValue snap = daily_run.value(QLatin1String("snap"));
    if (!snap.isObject())
        return;
    Puzzle puzzle(fixture_level(), nullptr, 7);
    puzzle.restore(snap.toObject());
    fuzz_check(puzzle.solved_count() <= puzzle.total_targets(), "restored more targets than the level has");
    puzzle.display_tokens();
    puzzle.hint();
    puzzle.submit(puzzle.next_target());
    puzzle.snapshot();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const SaveFile::Read read = SaveFile::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!read.ok())
        return 0;
    const SaveRecord record = SaveRecord::from_section(read.section);
    fuzz_check(record.top_scores.size() <= SaveRecord::MAX_TOP_SCORES, "top_scores over its limit");
    fuzz_check(record.daily_log.size() <= SaveRecord::MAX_DAILY_LOG, "daily_log over its limit");
    fuzz_check(record.pending_receipts.size() <= SaveRecord::MAX_RECEIPTS, "pending_receipts over its limit");
    fuzz_check(record.pending_reports.size() <= SaveRecord::MAX_REPORTS, "pending_reports over its limit");
    fuzz_check(record.race_log.size() <= SaveRecord::MAX_RACE_LOG, "race_log over its limit");
    fuzz_check(record.text_size >= 0 && record.text_size < SaveRecord::TEXT_SIZE_STEPS, "text_size out of range");

    const QByteArray written = record.to_cfg();
    const SaveFile::Read again = SaveFile::parse(written);
    fuzz_check(again.ok(), "a written record does not read back");
    fuzz_check(SaveRecord::from_section(again.section).to_cfg() == written, "a written record reads back changed");

    play_saved_day(record.daily_run);
    for (const QJsonValue &v : record.missions.value(QLatin1String("list")).toArray())
        Mission::from_json(v.toObject()).in_range();
    return 0;
}
