// Sound effects on a fake audio backend: the pool of players, the variant
// pickers, the settings that gate effects and vibration, and missing clips.
#include "service_fixture.h"
#include "sound/sfx.h"

#include "platform/fake_audio.h"
#include "platform/fake_vibration.h"

#include <QTest>

namespace {

// Members are built in the order they are declared, so both fakes exist before sfx takes their
// addresses and are destroyed after it. Sfx is built before the constructor body writes the clips,
// so a test can still change settings or files until it calls start().
struct SfxFixture : ServiceFixture
{
    FakeAudio audio;
    FakeVibration vibration;
    Sfx sfx{&store, assets(), &audio, &vibration, 7};

    // Every effect of the table as a fake clip, except those named.
    explicit SfxFixture(const QStringList &missing = {})
    {
        for (const QString &name : Sfx::NAMES) {
            if (!missing.contains(name))
                write_asset(QStringLiteral("sfx/%1.wav").arg(name), "4410 44100");
        }
    }

    // Players that have started at least once, finished or not. A player used twice appears once
    // here but counts twice in total_starts().
    QList<FakeAudioPlayer *> started() const
    {
        QList<FakeAudioPlayer *> out;
        for (FakeAudioPlayer *player : audio.players) {
            if (player->starts > 0)
                out.append(player);
        }
        return out;
    }

    int total_starts() const
    {
        int n = 0;
        for (FakeAudioPlayer *player : audio.players)
            n += player->starts;
        return n;
    }

    // Tells clips apart by address, comparing each named clip that Sfx holds with the one on the
    // player. The null check matters: without it a missing clip would match a player that has no
    // clip yet. An empty name means no match.
    QString clip_name(const FakeAudioPlayer *player) const
    {
        for (const QString &name : Sfx::NAMES) {
            if (sfx.clip(name) != nullptr && sfx.clip(name) == player->clip())
                return name;
        }
        return {};
    }

    // Frees the whole pool, so the next effect lands on players[0] again.
    void finish_all()
    {
        for (FakeAudioPlayer *player : audio.players)
            player->finish();
    }
};

} // namespace

class TestSfx : public QObject
{
    Q_OBJECT
private slots:
    void plays_on_the_first_free_player();
    void full_pool_drops_the_new_effect();
    void settings_gate_data();
    void settings_gate();
    void missing_clips_are_silent();
    void no_sound_output();
    void merge_choice_data();
    void merge_choice();
    void merge_pitch_carries_the_random_factor();
    void drop_picks_each_variant();
};

void TestSfx::plays_on_the_first_free_player()
{
    SfxFixture f;
    f.sfx.start();
    QCOMPARE(f.audio.players.size(), Sfx::POOL_SIZE);
    QCOMPARE(f.audio.loads, Sfx::NAMES.size());

    f.sfx.play(QStringLiteral("coin"));
    f.sfx.play(QStringLiteral("ui"), 2.0);
    QCOMPARE(f.clip_name(f.audio.players[0]), QStringLiteral("coin"));
    QCOMPARE(f.clip_name(f.audio.players[1]), QStringLiteral("ui"));
    // The random factor lies between 0.96 and 1.04 and multiplies the pitch asked for: 1.0 by
    // default for the coin, and 2.0 for the ui effect, which gives 1.92 to 2.08.
    QVERIFY(f.audio.players[0]->pitch >= 0.96 && f.audio.players[0]->pitch <= 1.04);
    QVERIFY(f.audio.players[1]->pitch >= 1.92 && f.audio.players[1]->pitch <= 2.08);
    QVERIFY(!f.audio.players[0]->looping);

    // The first player is free again: the next effect takes it, not the third.
    f.audio.players[0]->finish();
    f.sfx.play(QStringLiteral("stone"));
    QCOMPARE(f.clip_name(f.audio.players[0]), QStringLiteral("stone"));
    // Two starts, coin and then stone, show that the player was reused.
    QCOMPARE(f.audio.players[0]->starts, 2);
    QCOMPARE(f.audio.players[2]->starts, 0);
}

void TestSfx::full_pool_drops_the_new_effect()
{
    SfxFixture f;
    f.sfx.start();
    // Nothing finishes inside the loop, so each call has to take another player until none is
    // free.
    for (int i = 0; i < Sfx::POOL_SIZE; ++i)
        f.sfx.play(QStringLiteral("levelup"));
    QCOMPARE(f.started().size(), Sfx::POOL_SIZE);

    f.sfx.play(QStringLiteral("gameover"));
    // The count stays at the pool size, so the extra effect neither restarts a busy player nor
    // cuts off a sound.
    QCOMPARE(f.total_starts(), Sfx::POOL_SIZE);
    for (FakeAudioPlayer *player : f.audio.players) {
        QVERIFY(player->playing());
        QCOMPARE(f.clip_name(player), QStringLiteral("levelup"));
    }

    // Freeing a player in the middle shows that the search passes the busy ones before it. The
    // index needs a pool of at least seven.
    f.audio.players[6]->finish();
    f.sfx.play(QStringLiteral("gameover"));
    QCOMPARE(f.clip_name(f.audio.players[6]), QStringLiteral("gameover"));
}

void TestSfx::settings_gate_data()
{
    QTest::addColumn<bool>("sound_on");
    QTest::addColumn<bool>("vibrate_on");

    QTest::newRow("both on") << true << true;
    QTest::newRow("sound off, vibration on") << false << true;
    QTest::newRow("sound on, vibration off") << true << false;
    QTest::newRow("both off") << false << false;
}

void TestSfx::settings_gate()
{
    QFETCH(bool, sound_on);
    QFETCH(bool, vibrate_on);
    SfxFixture f;
    f.store.sound_on = sound_on;
    f.store.vibrate_on = vibrate_on;
    f.sfx.start();

    f.sfx.play(QStringLiteral("coin"));
    f.sfx.play_drop();
    f.sfx.play_merge(2, 64);
    f.sfx.vibrate(60);
    f.sfx.vibrate();

    // One start each for play, play_drop and play_merge.
    QCOMPARE(f.total_starts(), sound_on ? 3 : 0);
    // The two settings act independently. With vibration on, the explicit 60 comes first and then
    // the 25 that vibrate() uses when given no length.
    QCOMPARE(f.vibration.requests, vibrate_on ? QList<int>({60, 25}) : QList<int>());
}

void TestSfx::missing_clips_are_silent()
{
    SfxFixture f({QStringLiteral("stone")});
    // Replaces the good clip written by the fixture, and must come before start() so that the bad
    // bytes are the ones read.
    f.write_asset(QStringLiteral("sfx/coin.wav"), "not a clip");
    // Holds the same bytes as the clips that load, yet play("other") must stay silent: a file in
    // the folder is not enough to make an effect.
    f.write_asset(QStringLiteral("sfx/other.wav"), "4410 44100");
    f.sfx.start();

    QVERIFY(!f.sfx.has_clip(QStringLiteral("stone")));
    QVERIFY(!f.sfx.has_clip(QStringLiteral("coin")));
    QVERIFY(f.sfx.has_clip(QStringLiteral("ui")));

    f.sfx.play(QStringLiteral("stone"));
    f.sfx.play(QStringLiteral("coin"));
    f.sfx.play(QStringLiteral("other"));
    f.sfx.play(QString());
    QCOMPARE(f.total_starts(), 0);

    f.sfx.play(QStringLiteral("ui"));
    // Four silent requests leave the pool usable for a clip that did load.
    QCOMPARE(f.total_starts(), 1);
}

void TestSfx::no_sound_output()
{
    SfxFixture f;
    FakeAudio deaf(false);
    Sfx sfx(&f.store, f.assets(), &deaf, &f.vibration, 1);
    sfx.start();
    QVERIFY(!sfx.has_clip(QStringLiteral("coin")));
    sfx.play(QStringLiteral("coin"));
    sfx.play_drop();
    // Passes both for an empty pool and for one whose players never started.
    for (FakeAudioPlayer *player : deaf.players)
        QCOMPARE(player->starts, 0);
    // Vibration does not depend on sound output, so the request still arrives.
    sfx.vibrate(40);
    QCOMPARE(f.vibration.requests, QList<int>({40}));

    // No backend and no motor at all.
    Sfx bare(&f.store, f.assets(), nullptr, nullptr, 1);
    // With null pointers for both devices, these calls pass simply by returning.
    bare.start();
    bare.play(QStringLiteral("coin"));
    bare.vibrate(40);
    QVERIFY(!bare.has_clip(QStringLiteral("coin")));
}

void TestSfx::merge_choice_data()
{
    QTest::addColumn<int>("chain");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("pitch");

    // The value decides first: 256 gives bigmerge even for a chain of one, while 255 leaves the
    // choice to the chain length, as the rows below show on either side of that limit.
    QTest::newRow("high value wins over a short chain") << 1 << 256 << "bigmerge" << 1.0;
    QTest::newRow("chain of four") << 4 << 0 << "bigmerge" << 1.0;
    QTest::newRow("chain of three") << 3 << 10 << "merge3" << 1.15;
    QTest::newRow("chain of three at 255") << 3 << 255 << "merge3" << 1.15;
    QTest::newRow("chain of two") << 2 << 64 << "merge2" << 1.0;
    QTest::newRow("chain of one below 256") << 1 << 255 << "merge" << 1.0;
    QTest::newRow("nothing") << 0 << 0 << "merge" << 1.0;
    // Chains below one fall back to the plain merge.
    QTest::newRow("negative chain") << -3 << 0 << "merge" << 1.0;
}

void TestSfx::merge_choice()
{
    QFETCH(int, chain);
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(double, pitch);
    const MergeChoice choice = Sfx::merge_choice(chain, value);
    QCOMPARE(choice.name, name);
    // The choice holds the bare pitch; the random factor is only applied when the effect is
    // played.
    QCOMPARE(choice.pitch, pitch);
}

void TestSfx::merge_pitch_carries_the_random_factor()
{
    SfxFixture f;
    f.sfx.start();
    f.sfx.play_merge(3, 10);
    FakeAudioPlayer *player = f.audio.players[0];
    QCOMPARE(f.clip_name(player), QStringLiteral("merge3"));
    // The factor multiplies the chain's own pitch, so the range is 1.104 to 1.196. A failure
    // prints the pitch found.
    QVERIFY2(player->pitch >= 1.15 * 0.96 && player->pitch <= 1.15 * 1.04, qPrintable(QString::number(player->pitch)));
}

void TestSfx::drop_picks_each_variant()
{
    SfxFixture f;
    f.sfx.start();
    QHash<QString, int> seen;
    QList<double> pitches;
    for (int i = 0; i < 90; ++i) {
        f.sfx.play_drop();
        FakeAudioPlayer *player = f.audio.players[0];
        // A missing key starts at zero. A drop that played nothing known would be counted under
        // the empty name and break the count of three below.
        seen[f.clip_name(player)] += 1;
        pitches.append(player->pitch);
        // Without this the next drop would go to another player, and players[0] would be read
        // again with its old clip and pitch.
        f.finish_all();
    }
    QCOMPARE(seen.keys().size(), 3);
    // An even split of 90 drops gives 30 each, so 15 leaves room for chance while still catching a
    // variant that is hardly picked.
    for (const QString &name : {QStringLiteral("drop"), QStringLiteral("drop2"), QStringLiteral("drop3")})
        QVERIFY2(seen.value(name) >= 15, qPrintable(name));
    for (double p : pitches)
        QVERIFY(p >= 0.96 && p <= 1.04);
    // The factor is drawn afresh for every effect.
    std::sort(pitches.begin(), pitches.end());
    // Once sorted, the ends are the lowest and highest pitch. The allowed range is 0.08 wide, and
    // the draws must cover more than half of it.
    QVERIFY(pitches.last() - pitches.first() > 0.04);
}

QTEST_GUILESS_MAIN(TestSfx)
#include "test_sfx.moc"
