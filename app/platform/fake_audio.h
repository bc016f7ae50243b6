#pragma once
// Audio for tests: nothing is heard; clips and players keep what was asked of
// them. A fake clip file is text: "<frames> <sample rate>", optionally followed
// by "<loop start> <loop end>" when the clip brings its own loop.

#include "platform/audio.h"

#include <QList>

class FakeAudioClip final : public AudioClip
{
public:
    FakeAudioClip(qint64 frames, int rate) : _frames(frames), _rate(rate) {}

    int sample_rate() const override { return _rate; }
    qint64 frames() const override { return _frames; }
    bool has_loop() const override { return _has_loop; }
    qint64 loop_start() const override { return _loop_start; }
    qint64 loop_end() const override { return _loop_end; }
    void set_loop(qint64 start, qint64 end) override
    {
        _has_loop = true;
        _loop_start = start;
        _loop_end = end;
    }

private:
    qint64 _frames;
    int _rate;
    bool _has_loop = false;
    qint64 _loop_start = 0;
    qint64 _loop_end = 0;
};

class FakeAudioPlayer final : public AudioPlayer
{
public:
    explicit FakeAudioPlayer(bool audible) : _audible(audible) {}

    void set_clip(AudioClip *clip) override
    {
        stop();
        _clip = clip;
    }
    AudioClip *clip() const override { return _clip; }
    void set_pitch(double factor) override { pitch = factor; }
    void set_volume_db(double db) override { _volume_db = db; }
    double volume_db() const override { return _volume_db; }
    void set_looping(bool on) override { looping = on; }
    void play() override
    {
        if (_clip == nullptr || !_audible)
            return;
        _playing = true;
        position = 0;
        ++starts;
    }
    void stop() override
    {
        _playing = false;
        position = 0;
    }
    bool playing() const override { return _playing; }

    // The clip ran to its end (a looping player never does).
    void finish()
    {
        if (!looping)
            _playing = false;
    }

    double pitch = 1.0;
    bool looping = false;
    int starts = 0;
    qint64 position = 0; // frames played since the last start; tests move it

private:
    bool _audible;
    AudioClip *_clip = nullptr;
    double _volume_db = 0.0;
    bool _playing = false;
};

class FakeAudio final : public Audio
{
public:
    explicit FakeAudio(bool has_device = true) : _has_device(has_device) {}

    bool available() const override { return _has_device; }

    std::unique_ptr<AudioClip> load(const QByteArray &file) override
    {
        ++loads;
        if (!_has_device)
            return nullptr;
        const QList<QByteArray> parts = file.simplified().split(' ');
        if (parts.size() != 2 && parts.size() != 4)
            return nullptr;
        bool ok_frames = false;
        bool ok_rate = false;
        const qint64 frames = parts[0].toLongLong(&ok_frames);
        const int rate = parts[1].toInt(&ok_rate);
        if (!ok_frames || !ok_rate || frames <= 0 || rate <= 0)
            return nullptr;
        auto clip = std::make_unique<FakeAudioClip>(frames, rate);
        if (parts.size() == 4)
            clip->set_loop(parts[2].toLongLong(), parts[3].toLongLong());
        return clip;
    }

    std::unique_ptr<AudioPlayer> make_player() override
    {
        auto player = std::make_unique<FakeAudioPlayer>(_has_device);
        players.append(player.get());
        return player;
    }

    void play_together(const QList<AudioPlayer *> &group) override
    {
        together.append(group);
        for (AudioPlayer *player : group)
            player->play();
    }

    // Every player made, in order of creation (owned by whoever asked).
    QList<FakeAudioPlayer *> players;
    // Each play_together call with its players.
    QList<QList<AudioPlayer *>> together;
    int loads = 0;

private:
    bool _has_device;
};
