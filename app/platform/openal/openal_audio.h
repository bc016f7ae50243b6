#pragma once
// Audio on OpenAL Soft, clips decoded by libsndfile. Opening the default
// output device may fail (a machine without sound): the backend is then
// unavailable, decodes nothing and hands out silent players.

#include "platform/audio.h"

#include <AL/alc.h>

class OpenAlAudio final : public Audio
{
public:
    OpenAlAudio();
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio &) = delete;
    OpenAlAudio &operator=(const OpenAlAudio &) = delete;

    bool available() const override { return _context != nullptr; }
    std::unique_ptr<AudioClip> load(const QByteArray &file) override;
    std::unique_ptr<AudioPlayer> make_player() override;
    void play_together(const QList<AudioPlayer *> &players) override;

private:
    ALCdevice *_device = nullptr;
    ALCcontext *_context = nullptr;
    bool _loop_points = false;
};
