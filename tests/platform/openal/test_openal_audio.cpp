// The OpenAL backend with and without an output device (CTest runs it once on
// OpenAL Soft's null output and once with no usable driver): with a device the
// packaged clips decode with their lengths and loops and players run; without
// one every call is harmless and nothing plays.
#include "platform/openal/openal_audio.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

namespace {

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A mono 16-bit WAV of `frames` samples, with a forward loop in a smpl chunk
// when asked (the chunk names the loop's last sample, not the one after it).
QByteArray wav(int frames, int rate, int loop_start = -1, int loop_end = -1)
{
    QByteArray fmt;
    put16(fmt, 1);
    put16(fmt, 1);
    put32(fmt, quint32(rate));
    put32(fmt, quint32(rate * 2));
    put16(fmt, 2);
    put16(fmt, 16);
    QByteArray data;
    for (int i = 0; i < frames; ++i)
        put16(data, quint16((i % 64) * 256));
    QByteArray smpl;
    if (loop_start >= 0) {
        for (int i = 0; i < 7; ++i)
            put32(smpl, i == 2 ? quint32(1000000000 / rate) : (i == 3 ? 60u : 0u));
        put32(smpl, 1); // loops
        put32(smpl, 0); // sampler data
        put32(smpl, 0); // cue id
        put32(smpl, 0); // forward
        put32(smpl, quint32(loop_start));
        put32(smpl, quint32(loop_end - 1));
        put32(smpl, 0);
        put32(smpl, 0);
    }
    QByteArray body = "WAVE";
    body += "fmt ";
    put32(body, quint32(fmt.size()));
    body += fmt;
    if (!smpl.isEmpty()) {
        body += "smpl";
        put32(body, quint32(smpl.size()));
        body += smpl;
    }
    body += "data";
    put32(body, quint32(data.size()));
    body += data;
    QByteArray out = "RIFF";
    put32(out, quint32(body.size()));
    return out + body;
}

QByteArray packaged(const char *name)
{
    QFile file(QStringLiteral(ZARNIVAN_SOURCE_DIR "/assets/sfx/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestOpenAlAudio : public QObject
{
    Q_OBJECT
private slots:
    void silent_without_device();
    void decodes_packaged_clips();
    void refuses_what_is_not_sound();
    void keeps_a_clip_s_own_loop();
    void players_run_and_stop();
};

void TestOpenAlAudio::silent_without_device()
{
    OpenAlAudio audio;
    if (audio.available())
        QSKIP("this machine has a sound output");
    QVERIFY(audio.load(packaged("drop.wav")) == nullptr);
    std::unique_ptr<AudioPlayer> player = audio.make_player();
    QVERIFY(player != nullptr);
    player->set_volume_db(-12.0);
    QCOMPARE(player->volume_db(), -12.0);
    player->set_pitch(1.2);
    player->set_looping(true);
    player->play();
    audio.play_together({player.get()});
    QVERIFY(!player->playing());
    player->stop();
}

void TestOpenAlAudio::decodes_packaged_clips()
{
    OpenAlAudio audio;
    if (!audio.available())
        QSKIP("no sound output on this machine");
    std::unique_ptr<AudioClip> calm = audio.load(packaged("music_calm.wav"));
    QVERIFY(calm != nullptr);
    QCOMPARE(calm->sample_rate(), 22050);
    QCOMPARE(calm->frames(), qint64(32 * 22050));
    QCOMPARE(calm->length_seconds(), 32.0);
    QVERIFY(!calm->has_loop());
    std::unique_ptr<AudioClip> ui = audio.load(packaged("ui.wav"));
    QVERIFY(ui != nullptr);
    QCOMPARE(ui->sample_rate(), 44100);
    QCOMPARE(ui->frames(), qint64(2205));
}

void TestOpenAlAudio::refuses_what_is_not_sound()
{
    OpenAlAudio audio;
    if (!audio.available())
        QSKIP("no sound output on this machine");
    QVERIFY(audio.load(QByteArray()) == nullptr);
    QVERIFY(audio.load("RIFF not really a wave file at all") == nullptr);
    QByteArray cut = wav(4000, 22050).left(30);
    QVERIFY(audio.load(cut) == nullptr);
}

void TestOpenAlAudio::keeps_a_clip_s_own_loop()
{
    OpenAlAudio audio;
    if (!audio.available())
        QSKIP("no sound output on this machine");
    std::unique_ptr<AudioClip> looped = audio.load(wav(4000, 22050, 100, 3000));
    QVERIFY(looped != nullptr);
    QVERIFY(looped->has_loop());
    QCOMPARE(looped->loop_start(), qint64(100));
    QCOMPARE(looped->loop_end(), qint64(3000));

    std::unique_ptr<AudioClip> plain = audio.load(wav(4000, 22050));
    QVERIFY(plain != nullptr);
    QVERIFY(!plain->has_loop());
    plain->set_loop(0, 4000);
    QVERIFY(plain->has_loop());
    QCOMPARE(plain->loop_end(), qint64(4000));
    // A loop beyond the clip is cut to it; an empty one is refused.
    plain->set_loop(10, 9000);
    QCOMPARE(plain->loop_end(), qint64(4000));
    plain->set_loop(500, 500);
    QCOMPARE(plain->loop_start(), qint64(10));
}

void TestOpenAlAudio::players_run_and_stop()
{
    OpenAlAudio audio;
    if (!audio.available())
        QSKIP("no sound output on this machine");
    std::unique_ptr<AudioClip> clip = audio.load(wav(22050, 22050));
    QVERIFY(clip != nullptr);
    std::unique_ptr<AudioPlayer> a = audio.make_player();
    std::unique_ptr<AudioPlayer> b = audio.make_player();
    a->play();
    QVERIFY(!a->playing()); // no clip yet
    a->set_clip(clip.get());
    b->set_clip(clip.get());
    a->set_volume_db(-60.0);
    b->set_volume_db(-60.0);
    a->set_looping(true);
    audio.play_together({a.get(), b.get()});
    QVERIFY(a->playing());
    QVERIFY(b->playing());
    a->stop();
    QVERIFY(!a->playing());
    b->set_clip(nullptr);
    QVERIFY(!b->playing());
}

QTEST_GUILESS_MAIN(TestOpenAlAudio)
#include "test_openal_audio.moc"
