#pragma once
// Audio on OpenAL Soft, clips decoded by libsndfile. Opening the default
// output device may fail (a machine without sound): the backend is then
// unavailable, decodes nothing and hands out silent players. The device
// opens on a thread of its own while the app goes on starting; the first
// call that needs it waits for it.

#include "platform/audio.h"

#include <AL/alc.h>

#include <future>

class OpenAlAudio final : public Audio
{
public:
    OpenAlAudio();
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio &) = delete;
    OpenAlAudio &operator=(const OpenAlAudio &) = delete;

    bool available() const override;
    std::unique_ptr<AudioClip> load(const QByteArray &file) override;
    std::unique_ptr<AudioPlayer> make_player() override;
    void play_together(const QList<AudioPlayer *> &players) override;

private:
    void open();
    void wait_open() const;

    std::future<void> _opening;
    ALCdevice *_device = nullptr;
    ALCcontext *_context = nullptr;
    bool _loop_points = false;
};
