/*
 * Makes pink noise from a running sum of held random rows, so a sample costs at most two draws
 * however many rows there are.
 */
#include "platform/audio/PinkNoise.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

constexpr double uniformVariance = 1.0 / 3.0; // of a uniform value on -1..1

} // namespace

PinkNoise::PinkNoise(PinkNoiseConfig config)
    : m_state(config.seed)
{
    if (config.rows < 1 || config.rows > 63)
        throw std::invalid_argument("Pink noise needs 1 to 63 rows");
    m_rows.resize(static_cast<std::size_t>(config.rows));
    for (double& row : m_rows) {
        row = Uniform();
        m_rowSum += row;
    }
    // The variances of rows + 1 independent terms add up: with 2 rows the sum is 3 * 1/3 = 1 and
    // the scale 1.
    m_scale = 1.0 / std::sqrt((config.rows + 1) * uniformVariance);
}

double PinkNoise::Uniform()
{
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits are scaled by 2^-52 and shifted down by 1, so -1 can occur and 1 cannot.
    return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

float PinkNoise::Next()
{
    ++m_counter;
    // Trailing zeros of the counter pick the row: 1, 3 and 5 pick row 0, 2 and 6 row 1, 4 row 2. A
    // row past the last one redraws nothing.
    const auto row = static_cast<std::size_t>(std::countr_zero(m_counter));
    if (row < m_rows.size()) {
        m_rowSum -= m_rows[row];
        m_rows[row] = Uniform();
        m_rowSum += m_rows[row];
    }
    return static_cast<float>((m_rowSum + Uniform()) * m_scale);
}

} // namespace platform
