#pragma once
// RIFF/WAVE encoding of mono 16-bit PCM.

#include <QByteArray>

#include <cstdint>
#include <vector>

QByteArray encode_wav(const std::vector<std::int16_t> &samples, int rate);
