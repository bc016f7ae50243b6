/*
 * Loads two looped clips, gives each its own player and starts them as a group so that they stay
 * in step. start() must run before the rest has an effect; afterwards apply() follows the music
 * setting, while set_intensity() picks a target level that step() approaches over time.
 */
#include "sound/music.h"

#include "record/store.h"

#include "platform/audio.h"

#include <QList>

#include <algorithm>

Music::Music(const Store *store, Assets assets, Audio *audio, QObject *parent)
    : QObject(parent), _store(store), _assets(std::move(assets)), _audio(audio)
{
}

Music::~Music() = default;

std::unique_ptr<AudioClip> Music::load_looped(const QString &relative)
{
    // Without sound output no clip is made: the layers (megabytes) stay unread.
    if (!_audio->available())
        return nullptr;
    const QByteArray file = _assets.read(relative);
    if (file.isEmpty())
        return nullptr;
    std::unique_ptr<AudioClip> clip = _audio->load(file);
    // A clip without its own loop repeats from its first frame to its last. This has to happen
    // here, before start() hands the clip to a player.
    if (clip && !clip->has_loop())
        clip->set_loop(0, qint64(clip->length_seconds() * clip->sample_rate()));
    return clip;
}

void Music::start()
{
    // An existing calm player marks a finished start, so a second call changes nothing.
    if (_audio == nullptr || _calm)
        return;
    _calm_clip = load_looped(QStringLiteral("sfx/music_calm.wav"));
    _energy_clip = load_looped(QStringLiteral("sfx/music_energy.wav"));

    _calm = _audio->make_player();
    _calm->set_clip(_calm_clip.get());
    _calm->set_volume_db(CALM_DB);
    _calm->set_looping(true);

    _energy = _audio->make_player();
    _energy->set_clip(_energy_clip.get());
    _energy->set_volume_db(ENERGY_MIN_DB);
    _energy->set_looping(true);

    apply();
}

void Music::apply()
{
    if (!_calm)
        return;
    if (_store == nullptr || !_store->music_on) {
        _calm->stop();
        _energy->stop();
        return;
    }
    // Leaving while the calm layer plays keeps repeated calls from restarting the music. Without a
    // calm clip the energy layer stays silent too.
    if (_calm_clip == nullptr || _calm->playing())
        return;
    QList<AudioPlayer *> layers{_calm.get()};
    if (_energy_clip != nullptr)
        layers.append(_energy.get());
    for (AudioPlayer *layer : layers)
        layer->stop();
    _audio->play_together(layers);
}

double Music::intensity_db(double x)
{
    const double clamped = std::clamp(x, 0.0, 1.0);
    // Linear in decibels: x = 0.5 gives -60 + 57 * 0.5 = -31.5 dB.
    return ENERGY_MIN_DB + (ENERGY_MAX_DB - ENERGY_MIN_DB) * clamped;
}

void Music::set_intensity(double x)
{
    if (!_energy)
        return;
    // Starting from the level reached so far avoids a jump when a new target arrives in mid-ramp.
    _ramp_from = _energy->volume_db();
    _ramp_to = intensity_db(x);
    _ramp_elapsed = 0.0;
    _ramping = true;
}

void Music::step(double dt)
{
    if (!_ramping || dt <= 0.0)
        return;
    _ramp_elapsed += dt;
    // Frame times rarely add up to exactly 0.8 s; a sliver short counts as done.
    if (_ramp_elapsed >= RAMP_SECONDS - 1e-9) {
        _energy->set_volume_db(_ramp_to);
        _ramping = false;
        return;
    }
    _energy->set_volume_db(_ramp_from + (_ramp_to - _ramp_from) * (_ramp_elapsed / RAMP_SECONDS));
}

double Music::energy_db() const
{
    return _energy ? _energy->volume_db() : ENERGY_MIN_DB;
}

bool Music::playing() const
{
    return _calm && _calm->playing();
}
