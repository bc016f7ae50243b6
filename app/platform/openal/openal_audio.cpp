/*
 * Decodes whole clips into OpenAL buffers and plays them through sources, one for each player. The
 * constructor opens the device and context on another thread; available, load and make_player wait
 * for that, and without a context they give false, null and a SilentPlayer. Clips and players make
 * their OpenAL calls on the current context, so they must be destroyed before the OpenAlAudio that
 * made them. A player only points at its clip and does not own it.
 */
#include "platform/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// libsndfile reads the clip straight from memory, so the same code serves
// files, compiled-in resources and an Android package.
struct MemoryFile
{
    // A reference, not a copy: the bytes must stay alive until the sound is closed.
    const QByteArray &bytes;
    sf_count_t position = 0;
};

sf_count_t memory_length(void *user)
{
    return static_cast<MemoryFile *>(user)->bytes.size();
}

sf_count_t memory_seek(sf_count_t offset, int whence, void *user)
{
    auto *file = static_cast<MemoryFile *>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->bytes.size();
    // Clamping keeps position within the bytes, which memory_read relies on. In a file of 100
    // bytes, SEEK_END with -10 gives 90 and with 20 gives 100.
    file->position = std::clamp<sf_count_t>(base + offset, 0, file->bytes.size());
    return file->position;
}

sf_count_t memory_read(void *out, sf_count_t count, void *user)
{
    auto *file = static_cast<MemoryFile *>(user);
    // A read past the end is cut short: at position 90 of 100, a request for 16 bytes copies 10,
    // and the next one returns 0.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file->bytes.size() - file->position);
    std::memcpy(out, file->bytes.constData() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t memory_write(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t memory_tell(void *user)
{
    return static_cast<MemoryFile *>(user)->position;
}

class OpenAlClip final : public AudioClip
{
public:
    OpenAlClip(ALuint buffer, qint64 frames, int rate, bool loop_points)
        : _buffer(buffer), _frames(frames), _rate(rate), _loop_points(loop_points) {}
    // OpenAL refuses to delete a buffer that is attached to a source, so players must let go of
    // the clip first.
    ~OpenAlClip() override { alDeleteBuffers(1, &_buffer); }

    ALuint buffer() const { return _buffer; }

    int sample_rate() const override { return _rate; }
    qint64 frames() const override { return _frames; }
    bool has_loop() const override { return _has_loop; }
    qint64 loop_start() const override { return _loop_start; }
    qint64 loop_end() const override { return _loop_end; }

    void set_loop(qint64 start, qint64 end) override
    {
        // With 1000 frames, a loop of 200 to 5000 becomes 200 to 1000, while 1000 to 2000
        // collapses to an empty range and leaves the old loop.
        start = std::clamp<qint64>(start, 0, _frames);
        end = std::clamp<qint64>(end, 0, _frames);
        if (start >= end)
            return;
        // Without the loop-point extension a looping source repeats the whole
        // buffer, which is the default loop anyway.
        if (_loop_points) {
            // Clears any earlier error, which the check below would otherwise take for a refusal
            // of these points.
            alGetError();
            const ALint points[2] = {ALint(start), ALint(end)};
            alBufferiv(_buffer, AL_LOOP_POINTS_SOFT, points);
            if (alGetError() != AL_NO_ERROR)
                return; // the buffer is in use: the old loop stays
        }
        _has_loop = true;
        _loop_start = start;
        _loop_end = end;
    }

private:
    ALuint _buffer;
    qint64 _frames;
    int _rate;
    bool _loop_points;
    bool _has_loop = false;
    qint64 _loop_start = 0;
    qint64 _loop_end = 0;
};

class OpenAlPlayer final : public AudioPlayer
{
public:
    OpenAlPlayer() { alGenSources(1, &_source); }
    ~OpenAlPlayer() override
    {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
    }

    ALuint source() const { return _source; }

    void set_clip(AudioClip *clip) override
    {
        // The source must be stopped first, because OpenAL does not change the buffer of a playing
        // or paused source.
        alSourceStop(_source);
        // A null clip or one of another type gives null here: the source is then left without a
        // buffer and play does nothing.
        auto *own = dynamic_cast<OpenAlClip *>(clip);
        alSourcei(_source, AL_BUFFER, own != nullptr ? ALint(own->buffer()) : 0);
        _clip = own;
    }
    AudioClip *clip() const override { return _clip; }

    // OpenAL accepts only a positive pitch, so zero and negative factors become 0.01.
    void set_pitch(double factor) override { alSourcef(_source, AL_PITCH, ALfloat(std::max(factor, 0.01))); }
    void set_volume_db(double db) override
    {
        _volume_db = db;
        alSourcef(_source, AL_GAIN, ALfloat(db_to_gain(db)));
    }
    double volume_db() const override { return _volume_db; }
    void set_looping(bool looping) override { alSourcei(_source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE); }

    void play() override
    {
        if (_clip == nullptr)
            return;
        alSourceRewind(_source);
        alSourcePlay(_source);
    }
    void stop() override
    {
        alSourceStop(_source);
        alSourceRewind(_source);
    }
    bool playing() const override
    {
        // If the query fails this value stands, and the answer is false.
        ALint state = AL_INITIAL;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

private:
    ALuint _source = 0;
    OpenAlClip *_clip = nullptr;
    double _volume_db = 0.0;
};

// The player of a backend without an output device.
class SilentPlayer final : public AudioPlayer
{
public:
    // Clip and volume are kept so that callers read back what they set, although nothing sounds.
    void set_clip(AudioClip *clip) override { _clip = clip; }
    AudioClip *clip() const override { return _clip; }
    void set_pitch(double) override {}
    void set_volume_db(double db) override { _volume_db = db; }
    double volume_db() const override { return _volume_db; }
    void set_looping(bool) override {}
    void play() override {}
    void stop() override {}
    bool playing() const override { return false; }

private:
    AudioClip *_clip = nullptr;
    double _volume_db = 0.0;
};

} // namespace

OpenAlAudio::OpenAlAudio()
{
    // Nothing the first frame needs waits for the device. This thread keeps
    // its priority: the device's mixing thread, made while it opens, would
    // inherit a lowered one and stutter whenever the game is busy.
    _opening = std::async(std::launch::async, [this] { open(); });
}

void OpenAlAudio::wait_open() const
{
    // Waiting does not use up the future, so later calls pass straight through once open has
    // finished.
    if (_opening.valid())
        _opening.wait();
}

bool OpenAlAudio::available() const
{
    wait_open();
    return _context != nullptr;
}

void OpenAlAudio::open()
{
    _device = alcOpenDevice(nullptr);
    if (_device == nullptr)
        return;
    _context = alcCreateContext(_device, nullptr);
    // The current context holds for the whole process, so clips and players can be used from
    // threads other than this one. On failure both pointers go back to null, which available and
    // the destructor test.
    if (_context == nullptr || alcMakeContextCurrent(_context) != ALC_TRUE) {
        if (_context != nullptr)
            alcDestroyContext(_context);
        _context = nullptr;
        alcCloseDevice(_device);
        _device = nullptr;
        return;
    }
    // Needs a current context, so it comes last.
    _loop_points = alIsExtensionPresent("AL_SOFT_loop_points") == AL_TRUE;
}

OpenAlAudio::~OpenAlAudio()
{
    // The opening thread writes to members of this object, so it must end before they are torn
    // down.
    wait_open();
    if (_context != nullptr) {
        // A context must not be current when it is destroyed, and it must be gone before its
        // device closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
    }
    if (_device != nullptr)
        alcCloseDevice(_device);
}

std::unique_ptr<AudioClip> OpenAlAudio::load(const QByteArray &file)
{
    if (!available() || file.isEmpty())
        return nullptr;

    SF_VIRTUAL_IO io{memory_length, memory_seek, memory_read, memory_write, memory_tell};
    MemoryFile memory{file};
    SF_INFO info{};
    SNDFILE *sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (sound == nullptr)
        return nullptr;
    if (info.frames <= 0 || info.samplerate <= 0 || (info.channels != 1 && info.channels != 2)) {
        sf_close(sound);
        return nullptr;
    }

    // Samples are interleaved: 44100 stereo frames need 88200 shorts.
    std::vector<short> samples(static_cast<size_t>(info.frames * info.channels));
    // The decoder may deliver fewer frames than the header announces; the count it returns sizes
    // the buffer and bounds the loop.
    const sf_count_t frames = sf_readf_short(sound, samples.data(), info.frames);
    SF_INSTRUMENT instrument{};
    const bool has_instrument =
        sf_command(sound, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) == SF_TRUE;
    sf_close(sound);
    if (frames <= 0)
        return nullptr;

    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // OpenAL copies the samples, so the vector may go when load returns. 1000 stereo frames make
    // 1000 * 2 * 2 = 4000 bytes.
    alBufferData(buffer, format, samples.data(), ALsizei(frames * info.channels * ALsizei(sizeof(short))),
                 info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }

    auto clip = std::make_unique<OpenAlClip>(buffer, frames, info.samplerate, _loop_points);
    // Only the file's first loop is used, and only if it runs forward; otherwise the clip reports
    // no loop.
    if (has_instrument && instrument.loop_count > 0 && instrument.loops[0].mode == SF_LOOP_FORWARD)
        clip->set_loop(instrument.loops[0].start, instrument.loops[0].end);
    return clip;
}

std::unique_ptr<AudioPlayer> OpenAlAudio::make_player()
{
    if (!available())
        return std::make_unique<SilentPlayer>();
    return std::make_unique<OpenAlPlayer>();
}

void OpenAlAudio::play_together(const QList<AudioPlayer *> &players)
{
    std::vector<ALuint> sources;
    for (AudioPlayer *player : players) {
        // Null entries, silent players and players without a clip are left out.
        auto *own = dynamic_cast<OpenAlPlayer *>(player);
        if (own != nullptr && own->clip() != nullptr)
            sources.push_back(own->source());
    }
    if (sources.empty())
        return;
    alSourceRewindv(ALsizei(sources.size()), sources.data());
    // One call for all the sources starts them at the same moment, which separate play calls would
    // not ensure.
    alSourcePlayv(ALsizei(sources.size()), sources.data());
}
