#pragma once
// Every sound file of assets/sfx/, as the bytes the generator writes.

#include <QByteArray>
#include <QList>
#include <QString>

struct SoundFile
{
    QString name; // file name, for example "coin.wav"
    QByteArray bytes;
};

QList<SoundFile> make_sound_set();
