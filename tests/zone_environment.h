// The time zone the export tests run in: Central European time, with
// daylight saving from the last Sunday of March, 02:00, to the last Sunday
// of October, 03:00. CTest sets it in the environment before the tests
// start, since a Windows program takes its zone from the system when it
// starts; a run by hand without it skips the tests that depend on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline constexpr const char* test_time_zone = "CET-1CEST,M3.5.0,M10.5.0/3";

inline bool runs_in_test_time_zone()
{
    const char* zone = std::getenv("TZ");
    return zone != nullptr && std::strcmp(zone, test_time_zone) == 0;
}

#define SKIP_UNLESS_IN_TEST_TIME_ZONE()                                                                                \
    if (!runs_in_test_time_zone())                                                                                     \
    GTEST_SKIP() << "TZ is not " << test_time_zone

// Seconds from 1970-01-01 00:00 to these days at 00:00.
constexpr long long day_2024_01_16 = 1705363200;
constexpr long long day_2024_03_16 = 1710547200;
constexpr long long day_2024_03_31 = 1711843200;
constexpr long long day_2024_07_16 = 1721088000;
constexpr long long day_2024_10_27 = 1729987200;
constexpr long long hour = 3600;
