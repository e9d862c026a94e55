// A deterministic model of a bike ride, one sample per second, for the
// benchmark workloads: values drift slowly the way a real ride's do (efforts,
// climbs, descents, stops), so that the numbers have realistic widths and
// the smoothing sees realistic data.
#pragma once

#include <cstdint>

// A small fast generator (splitmix64) whose sequence is the same on every
// platform, unlike the standard library's distributions.
class random_source {
public:
    explicit random_source(std::uint64_t seed) : state(seed) { }

    std::uint64_t next();
    // A whole number from low to high, both included.
    int between(int low, int high);
    // True with the chance 1 in n.
    bool one_in(int n) { return between(1, n) == 1; }

private:
    std::uint64_t state;
};

// One [HRData] row in column order.
struct ride_sample {
    int heart_rate; // beats per minute
    int speed;      // tenths of km/h
    int cadence;    // revolutions per minute
    int altitude;   // metres
    int power;      // watts
    int pedalling;  // pedalling index * 256 + left-right balance
};

class ride_model {
public:
    explicit ride_model(std::uint64_t seed);

    // The next second of the ride.
    ride_sample next();

private:
    enum class effort { riding, coasting, stopped };

    void start_segment();
    int power_target() const;
    int speed_target(int power) const;
    int heart_rate_target(int power) const;

    random_source random;
    int seconds_left = 0;
    effort kind = effort::riding;
    int target_power = 0;
    int target_cadence = 0;
    int gradient = 0; // per mille

    // Fixed point with 8 fraction bits, so that the values can move by less
    // than one unit per second.
    int power_fp = 0;
    int heart_rate_fp = 0;
    int speed_fp = 0;
    int cadence_fp = 0;
    long long altitude_mm = 0;
    int balance_fp = 0;
    int pedalling_index_fp = 0;
};
