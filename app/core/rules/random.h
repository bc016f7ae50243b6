#pragma once
// The one seeded generator and the one string hash of the game. Every device
// must deal the same day's proverb, wheels and missions from the same seed, so
// both are fixed, portable algorithms: pcg32 (default stream) and XXH32 seed 0.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <random>
#include <utility>

#include <pcg_random.hpp>

#define XXH_INLINE_ALL
#include <xxhash.h>

class Rng
{
public:
    explicit Rng(std::uint64_t seed) : _gen(seed) {}

    // A seed of 0 or more is used as given; a negative one means "from a random source".
    static Rng seeded_or_random(std::int64_t seed)
    {
        if (seed >= 0)
            return Rng(static_cast<std::uint64_t>(seed));
        std::random_device device;
        const std::uint64_t s = (std::uint64_t(device()) << 32) | device();
        return Rng(s);
    }

    std::uint32_t next() { return _gen(); }

    // The next output modulo n; n must be at least 1.
    std::uint32_t below(std::uint32_t n) { return next() % n; }

    template <typename T>
    void shuffle(QList<T> &items)
    {
        for (qsizetype i = items.size() - 1; i >= 1; --i) {
            const qsizetype j = below(static_cast<std::uint32_t>(i + 1));
            std::swap(items[i], items[j]);
        }
    }

private:
    pcg32 _gen;
};

inline std::uint32_t string_hash(const QByteArray &utf8)
{
    return XXH32(utf8.constData(), static_cast<size_t>(utf8.size()), 0);
}

inline std::uint32_t string_hash(QStringView text)
{
    return string_hash(text.toUtf8());
}
