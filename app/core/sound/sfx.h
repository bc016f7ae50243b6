#pragma once
// Short sound effects from a fixed table of names, played on a small pool of
// players, and the handset's vibration. The player's settings gate both:
// sound_on the effects, vibrate_on the vibration.

#include "base/assets.h"
#include "rules/random.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Audio;
class AudioClip;
class AudioPlayer;
class Store;
class Vibration;

// The effect a merge plays and its pitch before the random factor.
struct MergeChoice
{
    QString name;
    double pitch = 1.0;
};

class Sfx : public QObject
{
    Q_OBJECT

public:
    static const QStringList NAMES;
    static constexpr int POOL_SIZE = 10;
    // Every effect's pitch is scaled by a factor drawn from [1 − spread, 1 + spread].
    static constexpr double PITCH_SPREAD = 0.04;
    static constexpr int DEFAULT_VIBRATION_MS = 25;

    // `audio` and `vibration` may be null (nothing is heard or felt). A seed
    // of 0 or more fixes the random draws (tests); a negative one is random.
    Sfx(const Store *store, Assets assets, Audio *audio, Vibration *vibration, qint64 seed = -1,
        QObject *parent = nullptr);
    ~Sfx() override;

    // Loads the clip of every name whose asset exists and makes the player pool.
    void start();

    Q_INVOKABLE void play(const QString &name, double pitch = 1.0);
    Q_INVOKABLE void play_drop();
    Q_INVOKABLE void play_merge(int chain, int value);
    Q_INVOKABLE void vibrate(int ms = DEFAULT_VIBRATION_MS);

    static MergeChoice merge_choice(int chain, int value);

    bool has_clip(const QString &name) const { return _clips.contains(name); }
    const AudioClip *clip(const QString &name) const;

private:
    const Store *_store;
    Assets _assets;
    Audio *_audio;
    Vibration *_vibration;
    Rng _rng;
    // Clips before players: a player lets go of its clip before the clip goes.
    QHash<QString, std::shared_ptr<AudioClip>> _clips;
    std::vector<std::unique_ptr<AudioPlayer>> _pool;
};
