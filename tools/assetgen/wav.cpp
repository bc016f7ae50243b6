/*
 * Builds a complete WAV file in memory: a 44-byte header followed by the samples, with numbers
 * stored little-endian whatever the host's byte order.
 */
#include "wav.h"

#include <QtEndian>

namespace {

void put_u32(QByteArray &out, std::uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put_u16(QByteArray &out, std::uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

} // namespace

QByteArray encode_wav(const std::vector<std::int16_t> &samples, int rate)
{
    const auto data_bytes = std::uint32_t(samples.size() * 2);
    QByteArray out;
    out.reserve(int(44 + data_bytes));
    out.append("RIFF", 4);
    // This size leaves out the 8 bytes of the RIFF tag and the size itself: 44 - 8 = 36, plus the
    // samples.
    put_u32(out, 36 + data_bytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, 1); // mono
    put_u32(out, std::uint32_t(rate));
    // Bytes per second at two bytes a sample: 44100 Hz gives 88200.
    put_u32(out, std::uint32_t(rate) * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out.append("data", 4);
    put_u32(out, data_bytes);
    for (std::int16_t s : samples)
        put_u16(out, std::uint16_t(s));
    return out;
}
