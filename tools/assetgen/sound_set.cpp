/*
 * Synthesises every effect and then the two music layers, encoding each as WAV bytes in memory, so
 * writing the files and checking stored ones start from the same result.
 */
#include "sound_set.h"

#include "effects.h"
#include "music.h"
#include "wav.h"

QList<SoundFile> make_sound_set()
{
    QList<SoundFile> files;
    for (const QString &name : effect_names()) {
        const Clip clip = make_effect(name);
        files.append({name + ".wav", encode_wav(clip.pcm16(), clip.rate())});
    }
    const Clip calm = make_music_calm();
    files.append({"music_calm.wav", encode_wav(calm.pcm16(), calm.rate())});
    const Clip energy = make_music_energy();
    files.append({"music_energy.wav", encode_wav(energy.pcm16(), energy.rate())});
    return files;
}
