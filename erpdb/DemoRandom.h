#pragma once

#include <QList>
#include <cstdint>
#include <random>

namespace r209 {

// The demo data's random source: the same seed gives the same database on
// every platform (the engine is fully specified; the mapping to ranges is
// our own instead of the library's implementation-defined distributions).
class DemoRandom
{
public:
    explicit DemoRandom(std::uint64_t seed)
        : m_engine(seed)
    {
    }

    // A whole number in [low, high].
    int between(int low, int high) { return low + int(m_engine() % std::uint64_t(high - low + 1)); }
    // A number in [0, 1).
    double unit() { return double(m_engine() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    bool chance(double probability) { return unit() < probability; }

    template<typename T>
    const T &pick(const QList<T> &list)
    {
        return list.at(between(0, int(list.size()) - 1));
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace r209
