// Background music on a fake audio backend: the two layers start and stop in
// step as music_on says, keep their loops, and the energy layer's level ramps
// linearly in decibels as the frame clock steps.
#include "sound/music.h"
#include "service_fixture.h"
#include "services.h"
#include "sound/sfx.h"

#include "platform/fake_audio.h"
#include "platform/fake_clock.h"
#include "platform/fake_vibration.h"

#include <QTest>

namespace {

// 705600 frames, written as the first number in the fake clips. The loop test expects the same
// value as the loop end.
constexpr qint64 FRAMES = 32 * 22050;

// The clips are written in the constructor body, after the music member has been built, so Music
// has to read them no earlier than start(). The audio member is declared before music, which holds
// a pointer to it, and so outlives it.
struct MusicFixture : ServiceFixture
{
    FakeAudio audio;
    Music music{&store, assets(), &audio};

    // Passing false leaves that clip out of the assets, which is how the missing-layer rows are
    // made.
    MusicFixture(bool calm = true, bool energy = true)
    {
        if (calm)
            write_asset(QStringLiteral("sfx/music_calm.wav"), QByteArray::number(FRAMES) + " 22050");
        if (energy)
            write_asset(QStringLiteral("sfx/music_energy.wav"), QByteArray::number(FRAMES) + " 22050");
    }

    // Players are found by the order of their creation, calm first and energy second. QList::value
    // gives null when there is no such entry, so neither may be dereferenced before start().
    FakeAudioPlayer *calm() const { return audio.players.value(0); }
    FakeAudioPlayer *energy() const { return audio.players.value(1); }

    // Steps the music by hand, so no real time passes. The small margin keeps rounding in the
    // running sum from adding a frame: run(0.8) takes 48 steps of 1/60 s.
    void run(double seconds, double dt = 1.0 / 60.0)
    {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            music.step(dt);
    }
};

} // namespace

class TestMusic : public QObject
{
    Q_OBJECT
private slots:
    void starts_both_layers_in_step();
    void loops_cover_the_whole_clip();
    void apply_follows_music_on();
    void stays_silent_when_off_at_start();
    void missing_layers_data();
    void missing_layers();
    void intensity_levels_data();
    void intensity_levels();
    void ramp_is_linear_in_decibels();
    void later_call_takes_over();
    void without_audio();
    void services_start_it_from_the_loaded_save_data();
    void services_start_it_from_the_loaded_save();
};

void TestMusic::starts_both_layers_in_step()
{
    MusicFixture f;
    f.music.start();
    QCOMPARE(f.audio.players.size(), 2);
    QCOMPARE(f.audio.together.size(), 1);
    // Both players go into a single joint start. Two separate starts could leave the layers out of
    // step.
    QCOMPARE(f.audio.together[0], QList<AudioPlayer *>({f.calm(), f.energy()}));
    QVERIFY(f.calm()->playing() && f.energy()->playing());
    QVERIFY(f.calm()->looping && f.energy()->looping);
    QCOMPARE(f.calm()->volume_db(), -4.0);
    // The energy layer plays from the beginning at the level for intensity 0. Raising it later is
    // just a change of volume, so it never has to catch up with the calm layer.
    QCOMPARE(f.energy()->volume_db(), -60.0);
    QVERIFY(f.music.playing());
}

void TestMusic::loops_cover_the_whole_clip()
{
    MusicFixture f;
    // The energy clip brings its own loop and keeps it.
    f.write_asset(QStringLiteral("sfx/music_energy.wav"), QByteArray::number(FRAMES) + " 22050 100 700000");
    // The energy clip was replaced after the fixture was built, so this start has to pick up the
    // new contents.
    f.music.start();
    const AudioClip *calm = f.calm()->clip();
    const AudioClip *energy = f.energy()->clip();
    QVERIFY(calm != nullptr && energy != nullptr);
    QVERIFY(calm->has_loop());
    // The calm clip names no loop of its own, so it is given one from frame 0 to its full length.
    QCOMPARE(calm->loop_start(), qint64(0));
    QCOMPARE(calm->loop_end(), FRAMES);
    QCOMPARE(energy->loop_start(), qint64(100));
    QCOMPARE(energy->loop_end(), qint64(700000));
}

void TestMusic::apply_follows_music_on()
{
    MusicFixture f;
    f.music.start();
    // A position other than 0 makes a restart visible, since starting again puts it back to 0.
    f.calm()->position = f.energy()->position = 5000;

    // Already playing: nothing restarts.
    f.music.apply();
    QCOMPARE(f.calm()->starts, 1);
    QCOMPARE(f.calm()->position, qint64(5000));

    // apply() takes no argument and reads this flag from the store, so the flag has to be set
    // before the call.
    f.store.music_on = false;
    f.music.apply();
    QVERIFY(!f.calm()->playing() && !f.energy()->playing());
    QVERIFY(!f.music.playing());

    // On again: both from the top, together.
    f.store.music_on = true;
    f.music.apply();
    QCOMPARE(f.audio.together.size(), 2);
    QCOMPARE(f.audio.together[1], QList<AudioPlayer *>({f.calm(), f.energy()}));
    QCOMPARE(f.calm()->starts, 2);
    QCOMPARE(f.energy()->starts, 2);
    QCOMPARE(f.calm()->position, qint64(0));
    QCOMPARE(f.energy()->position, qint64(0));
}

void TestMusic::stays_silent_when_off_at_start()
{
    MusicFixture f;
    f.store.music_on = false;
    f.music.start();
    // Both players are made even when music is off; just the joint start is held back. A later
    // apply() can then start them.
    QCOMPARE(f.audio.players.size(), 2);
    QVERIFY(f.audio.together.isEmpty());
    QVERIFY(!f.music.playing());
    // The level still follows the screens while the music is off.
    f.music.set_intensity(1.0);
    f.run(1.0);
    // One second is longer than the 0.8 s ramp, so the level has arrived at full intensity
    // although nothing plays.
    QCOMPARE(f.music.energy_db(), -3.0);
}

// The calm layer is required and the energy layer is optional: energy without calm starts nothing,
// while calm without energy plays alone.
void TestMusic::missing_layers_data()
{
    QTest::addColumn<bool>("calm");
    QTest::addColumn<bool>("energy");
    QTest::addColumn<int>("layers_started");

    QTest::newRow("no calm clip: no music") << false << true << 0;
    QTest::newRow("no energy clip: calm alone") << true << false << 1;
    QTest::newRow("neither") << false << false << 0;
}

void TestMusic::missing_layers()
{
    QFETCH(bool, calm);
    QFETCH(bool, energy);
    QFETCH(int, layers_started);
    MusicFixture f(calm, energy);
    f.music.start();
    // Calling apply() after start() must not bring in a layer whose clip is missing.
    f.music.apply();
    QCOMPARE(f.audio.together.isEmpty(), layers_started == 0);
    if (layers_started > 0)
        QCOMPARE(f.audio.together[0].size(), layers_started);
    // The player is dereferenced without a check, which relies on start() making both players even
    // when a clip is missing.
    QCOMPARE(f.calm()->playing(), calm);
    QVERIFY(!f.energy()->playing());
}

// The level is -60 + 57 * x decibels with x held between 0 and 1. For 0.15 that is -60 + 8.55 =
// -51.45.
void TestMusic::intensity_levels_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("db");

    QTest::newRow("menu") << 0.0 << -60.0;
    QTest::newRow("journey") << 0.15 << -51.45;
    QTest::newRow("race start") << 0.5 << -31.5;
    QTest::newRow("race end") << 0.1 << -54.3;
    QTest::newRow("full") << 1.0 << -3.0;
    QTest::newRow("above one acts as one") << 1.7 << -3.0;
    QTest::newRow("below zero acts as zero") << -2.0 << -60.0;
}

void TestMusic::intensity_levels()
{
    QFETCH(double, x);
    QFETCH(double, db);
    QCOMPARE(Music::intensity_db(x), db);

    MusicFixture f;
    f.music.start();
    // 0.7 gives -20.1 dB, which is none of the expected levels.
    f.music.set_intensity(0.7); // somewhere else first, so every row moves
    f.run(1.0);
    f.music.set_intensity(x);
    // Exactly one ramp length, so the level must have arrived and the ramp must have ended on the
    // last of these frames.
    f.run(0.8);
    // QCOMPARE allows a tiny relative difference between doubles, which absorbs the rounding from
    // many small steps.
    QCOMPARE(f.music.energy_db(), db);
    QVERIFY(!f.music.ramping());
    QCOMPARE(f.calm()->volume_db(), -4.0);
}

void TestMusic::ramp_is_linear_in_decibels()
{
    MusicFixture f;
    f.music.start();
    f.music.set_intensity(1.0);
    QCOMPARE(f.music.energy_db(), -60.0); // nothing moves before the next frame
    f.music.step(0.2);
    // 0.2 s of the 0.8 s ramp is a quarter of the way: -60 + 14.25 = -45.75 dB.
    QCOMPARE(f.music.energy_db(), -60.0 + 57.0 * 0.25);
    f.music.step(0.2);
    QCOMPARE(f.music.energy_db(), -31.5);
    // This brings the total to 0.79 s, just short of the end, where the level is about -3.71 dB.
    f.music.step(0.39);
    QVERIFY(f.music.energy_db() < -3.0);
    // A long frame lands on the target, never past it.
    f.music.step(5.0);
    QCOMPARE(f.music.energy_db(), -3.0);
    f.music.step(0.1);
    QCOMPARE(f.music.energy_db(), -3.0);
}

void TestMusic::later_call_takes_over()
{
    MusicFixture f;
    f.music.start();
    f.music.set_intensity(1.0);
    f.music.step(0.1);
    // An eighth of the ramp, which leaves the level at -52.875 dB when the next call comes.
    const double after_first = -60.0 + 57.0 * (0.1 / 0.8);
    QCOMPARE(f.music.energy_db(), after_first);

    // From where the first ramp stood, toward the second level, over a full 0.8 s.
    f.music.set_intensity(0.5);
    f.music.step(0.4);
    // Halfway from -52.875 to -31.5 is -42.1875 dB. Starting from -60 or from the first target
    // would give another value.
    QCOMPARE(f.music.energy_db(), after_first + (-31.5 - after_first) * 0.5);
    f.music.step(0.3);
    // 0.7 s after the second call the ramp must still be running, about 2.7 dB short. Had it kept
    // the 0.7 s left of the first ramp, it would be finished here.
    QVERIFY(f.music.ramping());
    QVERIFY(qAbs(f.music.energy_db() - -31.5) > 0.1);
    f.music.step(0.1);
    QCOMPARE(f.music.energy_db(), -31.5);
    QVERIFY(!f.music.ramping());
}

// With a null backend the calls must do no harm and the level stays at -60 dB, unlike music that
// is merely switched off, where the level still moves.
void TestMusic::without_audio()
{
    ServiceFixture f;
    Music music(&f.store, f.assets(), nullptr);
    music.start();
    music.apply();
    music.set_intensity(1.0);
    music.step(1.0);
    QVERIFY(!music.playing());
    QCOMPARE(music.energy_db(), -60.0);

    // The second case has a backend object, built with false, and start() must still leave the
    // music not playing.
    FakeAudio deaf(false);
    Music quiet(&f.store, f.assets(), &deaf);
    quiet.start();
    QVERIFY(!quiet.playing());
}

void TestMusic::services_start_it_from_the_loaded_save_data()
{
    QTest::addColumn<QByteArray>("save");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("sound_later");

    // An empty array means that no save file is written, and music is then on by default.
    QTest::newRow("no save yet") << QByteArray() << true << false;
    QTest::newRow("music on") << QByteArray("[game]\nmusic_on=true\n") << true << false;
    // Vibration is switched off together with music, so the one playing column can also give the
    // expected number of vibrations.
    QTest::newRow("music off") << QByteArray("[game]\nmusic_on=false\nvibrate_on=false\n") << false << false;
    // As the app starts: the sound once the first frame is out.
    QTest::newRow("music on, sound later") << QByteArray("[game]\nmusic_on=true\n") << true << true;
}

void TestMusic::services_start_it_from_the_loaded_save()
{
    QFETCH(QByteArray, save);
    QFETCH(bool, playing);
    QFETCH(bool, sound_later);
    MusicFixture f; // for its packaged clips
    f.write_asset(QStringLiteral("sfx/coin.wav"), "4410 44100");
    QTemporaryDir data;
    // QVERIFY returns from the lambda alone: a failed open is recorded as a failure, but the test
    // function carries on.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(data.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("server.txt"), "http://127.0.0.1:9");
    if (!save.isEmpty())
        write(QStringLiteral("save.cfg"), save);

    // A backend of its own, apart from the one in the fixture, so the counts below belong to
    // services alone. The fakes are declared before services, which gets pointers to them, and so
    // outlive it.
    FakeAudio audio;
    FakeVibration vibration;
    FakeClock clock;
    Platform platform;
    platform.clock = &clock;
    platform.data_dir = data.path();
    platform.audio = &audio;
    platform.vibration = &vibration;
    Services services(platform, f.assets());
    QVERIFY(services.music() != nullptr && services.sfx() != nullptr && services.ui() != nullptr);
    QVERIFY(audio.players.isEmpty()); // nothing is made before the start
    if (sound_later) {
        // A start with LATER must make no players and play nothing; the sound waits for
        // start_sound().
        services.start({}, Services::Sound::LATER);
        QVERIFY(audio.players.isEmpty());
        QVERIFY(!services.music()->playing());
        services.start_sound();
    } else {
        services.start();
    }

    QCOMPARE(services.music()->playing(), playing);
    // One joint start at most on either path, so the delayed start does not start the layers
    // twice.
    QCOMPARE(audio.together.size(), playing ? 1 : 0);
    // The coin is expected to sound in all rows, also with music off: music_on does not silence
    // the effects.
    services.sfx()->play(QStringLiteral("coin"));
    services.sfx()->vibrate(60);
    int starts = 0;
    // Music and effects share one list of players, so the coin's player is found by its clip
    // pointer. The null check keeps players without a clip from matching if the coin clip were
    // null as well.
    for (FakeAudioPlayer *player : audio.players)
        starts += player->clip() != nullptr && player->clip() == services.sfx()->clip(QStringLiteral("coin")) ? player->starts : 0;
    QCOMPARE(starts, 1);
    // The off row saved vibrate_on=false, so no request may reach the device, which shows that the
    // loaded save also governs vibration.
    QCOMPARE(vibration.requests.size(), playing ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestMusic)
#include "test_music.moc"
