/*
 * Loads one clip per known name and plays each request on the first idle player of a fixed pool,
 * with a slightly random pitch. The drop and merge calls choose a name and then go through play(),
 * where the sound setting is checked; vibration takes a separate path with its own setting. Until
 * start() has run, no effect is heard.
 */
#include "sound/sfx.h"

#include "rules/random_real.h"
#include "record/store.h"

#include "platform/audio.h"
#include "platform/vibration.h"

const QStringList Sfx::NAMES = {
    QStringLiteral("drop"),     QStringLiteral("drop2"), QStringLiteral("drop3"),   QStringLiteral("merge"),
    QStringLiteral("merge2"),   QStringLiteral("merge3"), QStringLiteral("bigmerge"), QStringLiteral("stone"),
    QStringLiteral("levelup"),  QStringLiteral("coin"),   QStringLiteral("ui"),       QStringLiteral("gameover"),
};

Sfx::Sfx(const Store *store, Assets assets, Audio *audio, Vibration *vibration, qint64 seed, QObject *parent)
    : QObject(parent)
    , _store(store)
    , _assets(std::move(assets))
    , _audio(audio)
    , _vibration(vibration)
    , _rng(Rng::seeded_or_random(seed))
{
}

Sfx::~Sfx() = default;

void Sfx::start()
{
    // A filled pool marks a finished start. It is filled even without sound output, when the clip
    // table stays empty.
    if (_audio == nullptr || !_pool.empty())
        return;
    // Without sound output no clip is made, so none is read.
    const QStringList names = _audio->available() ? NAMES : QStringList();
    for (const QString &name : names) {
        const QByteArray file = _assets.read(QStringLiteral("sfx/%1.wav").arg(name));
        // A missing or undecodable file leaves its name out of the table, and play() then ignores
        // that name.
        if (file.isEmpty())
            continue;
        std::unique_ptr<AudioClip> clip = _audio->load(file);
        if (clip)
            _clips.insert(name, std::move(clip));
    }
    _pool.reserve(POOL_SIZE);
    for (int i = 0; i < POOL_SIZE; ++i)
        _pool.push_back(_audio->make_player());
}

const AudioClip *Sfx::clip(const QString &name) const
{
    const auto found = _clips.constFind(name);
    return found == _clips.constEnd() ? nullptr : found->get();
}

void Sfx::play(const QString &name, double pitch)
{
    if (_store == nullptr || !_store->sound_on)
        return;
    const auto found = _clips.constFind(name);
    if (found == _clips.constEnd())
        return;
    // The first idle player takes the effect. When all ten are busy the new effect is dropped and
    // the running ones play on.
    for (const std::unique_ptr<AudioPlayer> &player : _pool) {
        if (player->playing())
            continue;
        player->set_clip(found->get());
        // With a pitch of 1.15 the result lies between 1.15 * 0.96 = 1.104 and 1.15 * 1.04 =
        // 1.196.
        player->set_pitch(pitch * draw_between(_rng, 1.0 - PITCH_SPREAD, 1.0 + PITCH_SPREAD));
        player->play();
        return;
    }
}

void Sfx::play_drop()
{
    static const QString DROPS[] = {QStringLiteral("drop"), QStringLiteral("drop2"), QStringLiteral("drop3")};
    // This draw comes from the same generator as the pitch and happens even with sound off, so a
    // seeded sequence depends on the order of calls.
    play(DROPS[_rng.below(3)]);
}

MergeChoice Sfx::merge_choice(int chain, int value)
{
    // Tested first, so a merge reaching 256 gets the big sound even at chain 1.
    if (value >= 256 || chain >= 4)
        return {QStringLiteral("bigmerge"), 1.0};
    // Longer chains have already returned, so chain is 3 here and the pitch 1.0 + 0.05 * 3 = 1.15.
    if (chain >= 3)
        return {QStringLiteral("merge3"), 1.0 + 0.05 * chain};
    if (chain == 2)
        return {QStringLiteral("merge2"), 1.0};
    return {QStringLiteral("merge"), 1.0};
}

void Sfx::play_merge(int chain, int value)
{
    const MergeChoice choice = merge_choice(chain, value);
    play(choice.name, choice.pitch);
}

void Sfx::vibrate(int ms)
{
    if (_store == nullptr || !_store->vibrate_on || _vibration == nullptr)
        return;
    _vibration->vibrate(ms);
}
