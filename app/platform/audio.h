#pragma once
// Playing sound: decoded clips and players that play one clip at a time, with
// pitch, volume in decibels and looping. A device without sound output (a
// server, a test machine) still hands out clips and players that stay silent,
// or no clips at all; nothing here ever reports an error to the caller.

#include <QByteArray>
#include <QList>

#include <memory>

class AudioClip
{
public:
    virtual ~AudioClip() = default;

    virtual int sample_rate() const = 0;
    virtual qint64 frames() const = 0;
    double length_seconds() const { return sample_rate() > 0 ? double(frames()) / sample_rate() : 0.0; }

    // A forward loop between two sample frames (end exclusive). A file may
    // bring its own; set_loop replaces it and must be called while no player
    // holds the clip.
    virtual bool has_loop() const = 0;
    virtual qint64 loop_start() const = 0;
    virtual qint64 loop_end() const = 0;
    virtual void set_loop(qint64 start, qint64 end) = 0;
};

class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;

    // Stops the player and gives it another clip (or none).
    virtual void set_clip(AudioClip *clip) = 0;
    virtual AudioClip *clip() const = 0;

    // Speed and pitch together; 1 is the clip as recorded.
    virtual void set_pitch(double factor) = 0;
    virtual void set_volume_db(double db) = 0;
    virtual double volume_db() const = 0;
    // When looping, the player repeats the clip's loop for ever.
    virtual void set_looping(bool looping) = 0;

    // From the start of the clip; nothing happens without one.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
};

class Audio
{
public:
    virtual ~Audio() = default;

    // False when there is no sound output: then nothing is ever heard.
    virtual bool available() const = 0;

    // Decodes a sound file held in memory; null when it cannot be decoded or
    // there is nowhere to play it.
    virtual std::unique_ptr<AudioClip> load(const QByteArray &file) = 0;

    // Never null; without sound output the player is silent and never playing.
    virtual std::unique_ptr<AudioPlayer> make_player() = 0;

    // Starts the players from their beginnings at the same sample, so layers
    // of one piece stay in step.
    virtual void play_together(const QList<AudioPlayer *> &players) = 0;
};

// Decibels to the linear gain factor (0 dB is 1).
double db_to_gain(double db);
