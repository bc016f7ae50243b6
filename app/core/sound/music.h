#pragma once
// Endless background music of two layers that run in step over the same loop:
// the calm layer at a fixed level and the energy layer, whose level follows
// the tension of play. The level moves in a short linear ramp advanced by the
// frame clock (step), so a screen can set it every frame.

#include "base/assets.h"

#include <QObject>

#include <memory>

class Audio;
class AudioClip;
class AudioPlayer;
class Store;

class Music : public QObject
{
    Q_OBJECT

public:
    static constexpr double CALM_DB = -4.0;
    static constexpr double ENERGY_MIN_DB = -60.0;
    static constexpr double ENERGY_MAX_DB = -3.0;
    static constexpr double RAMP_SECONDS = 0.8;

    // `audio` may be null: then there is no music.
    Music(const Store *store, Assets assets, Audio *audio, QObject *parent = nullptr);
    ~Music() override;

    // Makes both layers (calm first) with their levels and loops, then apply().
    void start();

    // Brings playback in line with music_on: starts both layers together from
    // the top when music is on and the calm layer is silent, stops both when off.
    Q_INVOKABLE void apply();

    // Ramps the energy layer toward the level of x (clamped into [0, 1]).
    Q_INVOKABLE void set_intensity(double x);

    // Advances the level ramp by dt seconds of the frame clock; the shell
    // calls it every frame.
    Q_INVOKABLE void step(double dt);

    // The energy layer's level for an intensity.
    static double intensity_db(double x);

    double energy_db() const;
    bool playing() const;
    bool ramping() const { return _ramping; }
    const AudioPlayer *calm() const { return _calm.get(); }
    const AudioPlayer *energy() const { return _energy.get(); }

private:
    std::unique_ptr<AudioClip> load_looped(const QString &relative);

    const Store *_store;
    Assets _assets;
    Audio *_audio;
    // Clips before players: a player lets go of its clip before the clip goes.
    std::unique_ptr<AudioClip> _calm_clip;
    std::unique_ptr<AudioClip> _energy_clip;
    std::unique_ptr<AudioPlayer> _calm;
    std::unique_ptr<AudioPlayer> _energy;
    bool _ramping = false;
    double _ramp_from = ENERGY_MIN_DB;
    double _ramp_to = ENERGY_MIN_DB;
    double _ramp_elapsed = 0.0;
};
