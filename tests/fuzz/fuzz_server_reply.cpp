// A game-server reply body as a garbled or hostile answer may hold it: the
// record every service reads, the fields the nickname, score, account and
// board handlers take from it, and the account's cloud copy merged into a
// player's progress and written to the save file, which must read back.

#include "fuzz_entry.h"

#include "online/account.h"
#include "online/cloud_save.h"
#include "online/online.h"
#include "record/save_file.h"
#include "record/store.h"
#include "platform/fake_clock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// What the player has before the reply: the merge may add to it, never take away.
SaveRecord local_progress()
{
    SaveRecord r;
    r.coins = 1200;
    r.best_score = 340;
    r.campaign_index = 12;
    r.streak_count = 3;
    r.streak_last = QStringLiteral("2026-01-01");
    r.masal_collected = {QStringLiteral("m0001"), QStringLiteral("m0002")};
    r.achievements = {QStringLiteral("masal1")};
    r.inventory = {{QStringLiteral("hint"), 2}};
    r.daily_best = {{QStringLiteral("20260101"), 5}};
    r.daily_log = {DailyLogEntry{QStringLiteral("m0002"), QStringLiteral("2026-01-01"), 1, 6}};
    return r;
}

// One player's services, kept for the whole run: a save folder of its own,
// written without syncing to disk.
struct Player
{
    Player()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "fuzz_server_reply";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        store.writer().set_sync(false);
    }

    QTemporaryDir dir;
    FakeClock clock;
    Store store{clock, dir.path(), nullptr, nullptr};
    Online online{&store};
    Account account{&store, &online};
    CloudSave cloud{&store, &online, &account, clock};
};

Player &player()
{
    static Player *const p = new Player;
    return *p;
}

void read_fields(const Reply &reply)
{
    reply.integer(QStringLiteral("rank"));
    reply.text(QStringLiteral("nickname"));
    reply.text(QStringLiteral("token"));
    reply.text(QStringLiteral("email"));
    reply.text(QStringLiteral("error"));
    const QJsonValue you = reply.record.value(QStringLiteral("you"));
    Reply::integer_of(you.toObject().value(QStringLiteral("rank")), 0);
    for (const QJsonValue &v : reply.record.value(QStringLiteral("top")).toArray()) {
        const QJsonObject entry = v.toObject();
        entry.value(QStringLiteral("nickname")).toString();
        Reply::integer_of(entry.value(QStringLiteral("rank")));
        Reply::integer_of(entry.value(QStringLiteral("score")));
    }
}

void merge_copy(const QJsonObject &copy)
{
    Player &p = player();
    static_cast<SaveRecord &>(p.store) = local_progress();
    const SaveRecord before = p.store;
    p.cloud.apply_merge(copy);
    const Store &after = p.store;
    fuzz_check(after.coins >= before.coins && after.best_score >= before.best_score
                   && after.campaign_index >= before.campaign_index,
               "a cloud copy lowered local progress");
    for (const QString &id : before.masal_collected)
        fuzz_check(after.masal_collected.contains(id), "a cloud copy dropped a collected proverb");
    fuzz_check(after.daily_log.size() <= SaveRecord::MAX_DAILY_LOG, "a cloud copy overfilled the day log");
    fuzz_check(SaveFile::read(p.store.save_path()).ok(), "the save written after a merge does not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reply reply;
    reply.ok = true;
    reply.code = 200;
    reply.record = Reply::record_of(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    read_fields(reply);
    const QJsonValue copy = reply.record.value(QStringLiteral("save"));
    if (copy.isObject())
        merge_copy(copy.toObject());
    return 0;
}
