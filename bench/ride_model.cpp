#include "ride_model.h"

#include <algorithm>

namespace {

constexpr int one = 256; // 1.0 in the model's fixed point

// Moves value a share 1/rate of the way towards target each second, which
// gives the lag of a heart rate behind the effort, or of speed behind power.
int approach(int value, int target, int rate)
{
    return value + (target - value) / rate;
}

int whole(int fixed_point)
{
    return fixed_point / one;
}

} // namespace

std::uint64_t random_source::next()
{
    state += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int random_source::between(int low, int high)
{
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
}

ride_model::ride_model(std::uint64_t seed) : random(seed)
{
    heart_rate_fp = random.between(60, 80) * one;
    altitude_mm = random.between(100, 900) * 1000LL;
    balance_fp = random.between(47, 53) * one;
    pedalling_index_fp = random.between(20, 35) * one;
}

void ride_model::start_segment()
{
    const int pick = random.between(1, 20);
    if (pick == 1) {
        kind = effort::stopped; // lights, a café, a puncture
        seconds_left = random.between(20, 240);
        gradient = 0;
        return;
    }
    kind = pick <= 4 ? effort::coasting : effort::riding;
    seconds_left = kind == effort::coasting ? random.between(15, 120) : random.between(60, 900);
    target_power = random.between(110, 330);
    target_cadence = random.between(78, 98);
    gradient = kind == effort::coasting ? random.between(-60, -10) : random.between(-30, 70);
    // Never ride below sea level: what went down goes up again.
    if (altitude_mm < 50 * 1000LL && gradient < 0)
        gradient = -gradient;
}

int ride_model::power_target() const
{
    return kind == effort::riding ? target_power : 0;
}

int ride_model::speed_target(int power) const
{
    if (kind == effort::stopped)
        return 0;
    return std::clamp(140 + power * 7 / 10 - gradient * 3, 40, 650);
}

int ride_model::heart_rate_target(int power) const
{
    return std::min(188, 72 + power * 3 / 10 + std::max(gradient, 0) / 4);
}

ride_sample ride_model::next()
{
    if (--seconds_left <= 0)
        start_segment();

    power_fp = approach(power_fp, power_target() * one, 6) + random.between(-6, 6) * one;
    power_fp = std::max(power_fp, 0);
    const int power = whole(power_fp);

    speed_fp = approach(speed_fp, speed_target(power) * one, 12);
    heart_rate_fp = approach(heart_rate_fp, heart_rate_target(power) * one, 25) + random.between(-1, 1) * one / 2;
    const int cadence_target = power > 20 ? target_cadence : 0;
    cadence_fp = approach(cadence_fp, cadence_target * one, 4) + (power > 20 ? random.between(-1, 1) * one : 0);
    cadence_fp = std::max(cadence_fp, 0);

    // Speed in tenths of km/h is speed / 36 metres per second; the gradient
    // in per mille turns that into millimetres of height.
    altitude_mm = std::max(0LL, altitude_mm + static_cast<long long>(whole(speed_fp)) * gradient / 36);

    balance_fp = std::clamp(balance_fp + random.between(-8, 8), 44 * one, 56 * one);
    pedalling_index_fp = std::clamp(pedalling_index_fp + random.between(-12, 12), 12 * one, 45 * one);

    ride_sample sample{};
    sample.heart_rate = whole(heart_rate_fp);
    sample.speed = whole(speed_fp);
    sample.cadence = whole(cadence_fp);
    sample.altitude = static_cast<int>(altitude_mm / 1000);
    sample.power = power;
    sample.pedalling = whole(pedalling_index_fp) * 256 + whole(balance_fp);
    return sample;
}
