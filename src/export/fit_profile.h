// The facts of FIT that the workout file needs: how raw values are stored,
// the numbers of the messages and fields it writes, their scales, offsets and
// units, and the values of the enumerations it uses.
#pragma once

#include <cstdint>

// A base type: how a field stores its raw value, and which raw value means
// that the field holds nothing.
struct fit_base_type {
    // The byte that names the type in a definition message; types of more
    // than one byte carry the flag 0x80, since their byte order matters.
    std::uint8_t number;
    std::uint8_t size; // bytes
    // The smallest and largest raw values that are values, the invalid one
    // left out.
    std::int64_t lowest;
    std::int64_t highest;
    // The raw bits that mean "no value", as many bytes as size.
    std::uint32_t invalid;
};

constexpr fit_base_type fit_enum{0x00, 1, 0, 0xFE, 0xFF};
constexpr fit_base_type fit_sint8{0x01, 1, -0x80, 0x7E, 0x7F};
constexpr fit_base_type fit_uint8{0x02, 1, 0, 0xFE, 0xFF};
constexpr fit_base_type fit_sint16{0x83, 2, -0x8000, 0x7FFE, 0x7FFF};
constexpr fit_base_type fit_uint16{0x84, 2, 0, 0xFFFE, 0xFFFF};
constexpr fit_base_type fit_sint32{0x85, 4, -0x80000000LL, 0x7FFFFFFE, 0x7FFFFFFF};
constexpr fit_base_type fit_uint32{0x86, 4, 0, 0xFFFFFFFE, 0xFFFFFFFF};
// The "z" types use 0 as their invalid value and may use their top value.
constexpr fit_base_type fit_uint8z{0x0A, 1, 1, 0xFF, 0};
constexpr fit_base_type fit_uint16z{0x8B, 2, 1, 0xFFFF, 0};
constexpr fit_base_type fit_uint32z{0x8C, 4, 1, 0xFFFFFFFF, 0};

// A field of a message: a value is stored as the raw number
// (value - offset) * scale, so value = raw / scale + offset.
struct fit_field {
    std::uint8_t number;
    fit_base_type type;
    double scale;
    double offset;
};

// The profile version a file names in its header, times 100: 21.00. Every
// message and field written here is older than it; readers take it as
// information, not as a condition.
constexpr std::uint16_t fit_profile_version = 2100;

// Times are whole seconds since 1989-12-31T00:00:00Z, the FIT epoch, here in
// seconds since the Unix epoch.
constexpr std::int64_t fit_epoch_unix_seconds = 631065600;
// A smaller time value is no date: it counts the seconds since the device
// was switched on. So no date before 1998-07-03T21:24:16Z can be written.
constexpr std::int64_t fit_first_date = 0x10000000;

// Identifies the file: what it holds, who made it and when.
namespace fit_file_id {
constexpr std::uint16_t message = 0;
constexpr fit_field type{0, fit_enum, 1, 0};           // a fit_file_* value
constexpr fit_field manufacturer{1, fit_uint16, 1, 0}; // a fit_manufacturer_* value
constexpr fit_field product{2, fit_uint16, 1, 0};      // the maker's own number for its product
constexpr fit_field time_created{4, fit_uint32, 1, 0}; // s since the FIT epoch
}

// A timer event: the timer starting, or stopping during a pause.
namespace fit_event {
constexpr std::uint16_t message = 21;
constexpr fit_field timestamp{253, fit_uint32, 1, 0}; // s since the FIT epoch
constexpr fit_field event{0, fit_enum, 1, 0};         // a fit_event_* value
constexpr fit_field event_type{1, fit_enum, 1, 0};    // a fit_event_type_* value
}

// One sample.
namespace fit_record {
constexpr std::uint16_t message = 20;
constexpr fit_field timestamp{253, fit_uint32, 1, 0};           // s since the FIT epoch
constexpr fit_field heart_rate{3, fit_uint8, 1, 0};             // bpm
constexpr fit_field cadence{4, fit_uint8, 1, 0};                // rpm
constexpr fit_field speed{6, fit_uint16, 1000, 0};              // m/s
constexpr fit_field enhanced_speed{73, fit_uint32, 1000, 0};    // m/s
constexpr fit_field altitude{2, fit_uint16, 5, -500};           // m
constexpr fit_field enhanced_altitude{78, fit_uint32, 5, -500}; // m
constexpr fit_field power{7, fit_uint16, 1, 0};                 // W
constexpr fit_field distance{5, fit_uint32, 100, 0};            // m
}

// One lap: its time, distance and heart rate.
namespace fit_lap {
constexpr std::uint16_t message = 19;
constexpr fit_field message_index{254, fit_uint16, 1, 0};       // the lap's number, from 0
constexpr fit_field timestamp{253, fit_uint32, 1, 0};           // s since the FIT epoch, at its end
constexpr fit_field event{0, fit_enum, 1, 0};                   // fit_event_lap
constexpr fit_field event_type{1, fit_enum, 1, 0};              // fit_event_type_stop
constexpr fit_field start_time{2, fit_uint32, 1, 0};            // s since the FIT epoch
constexpr fit_field total_elapsed_time{7, fit_uint32, 1000, 0}; // s
constexpr fit_field total_timer_time{8, fit_uint32, 1000, 0};   // s, pauses left out
constexpr fit_field total_distance{9, fit_uint32, 100, 0};      // m
constexpr fit_field avg_heart_rate{15, fit_uint8, 1, 0};        // bpm
constexpr fit_field max_heart_rate{16, fit_uint8, 1, 0};        // bpm
}

// The workout as a whole, for one sport.
namespace fit_session {
constexpr std::uint16_t message = 18;
constexpr fit_field message_index{254, fit_uint16, 1, 0};         // the session's number, from 0
constexpr fit_field timestamp{253, fit_uint32, 1, 0};             // s since the FIT epoch, at its end
constexpr fit_field event{0, fit_enum, 1, 0};                     // fit_event_session
constexpr fit_field event_type{1, fit_enum, 1, 0};                // fit_event_type_stop
constexpr fit_field start_time{2, fit_uint32, 1, 0};              // s since the FIT epoch
constexpr fit_field sport{5, fit_enum, 1, 0};                     // a fit_sport_* value
constexpr fit_field total_elapsed_time{7, fit_uint32, 1000, 0};   // s
constexpr fit_field total_timer_time{8, fit_uint32, 1000, 0};     // s, pauses left out
constexpr fit_field total_distance{9, fit_uint32, 100, 0};        // m
constexpr fit_field avg_speed{14, fit_uint16, 1000, 0};           // m/s
constexpr fit_field max_speed{15, fit_uint16, 1000, 0};           // m/s
constexpr fit_field enhanced_avg_speed{124, fit_uint32, 1000, 0}; // m/s
constexpr fit_field enhanced_max_speed{125, fit_uint32, 1000, 0}; // m/s
constexpr fit_field avg_heart_rate{16, fit_uint8, 1, 0};          // bpm
constexpr fit_field max_heart_rate{17, fit_uint8, 1, 0};          // bpm
constexpr fit_field avg_cadence{18, fit_uint8, 1, 0};             // rpm
constexpr fit_field max_cadence{19, fit_uint8, 1, 0};             // rpm
constexpr fit_field avg_power{20, fit_uint16, 1, 0};              // W
constexpr fit_field max_power{21, fit_uint16, 1, 0};              // W
constexpr fit_field first_lap_index{25, fit_uint16, 1, 0};        // the message_index of its first lap
constexpr fit_field num_laps{26, fit_uint16, 1, 0};
}

// The file's activity, made of its sessions.
namespace fit_activity {
constexpr std::uint16_t message = 34;
constexpr fit_field timestamp{253, fit_uint32, 1, 0};         // s since the FIT epoch, at its end
constexpr fit_field total_timer_time{0, fit_uint32, 1000, 0}; // s, pauses left out
constexpr fit_field num_sessions{1, fit_uint16, 1, 0};
constexpr fit_field type{2, fit_enum, 1, 0};       // a fit_activity_* value
constexpr fit_field event{3, fit_enum, 1, 0};      // fit_event_activity
constexpr fit_field event_type{4, fit_enum, 1, 0}; // fit_event_type_stop
// The timestamp on the local clock: s since the FIT epoch as if the local
// time were UTC.
constexpr fit_field local_timestamp{5, fit_uint32, 1, 0};
}

// What a file holds (file_id type).
constexpr std::uint8_t fit_file_activity = 4;

// Who made the file (file_id manufacturer): a maker without a number of its own.
constexpr std::uint16_t fit_manufacturer_development = 255;

// Sports (session sport).
constexpr std::uint8_t fit_sport_generic = 0;
constexpr std::uint8_t fit_sport_running = 1;
constexpr std::uint8_t fit_sport_cycling = 2;

// What an event is about (event, and the closing event of a lap, a session
// and the activity).
constexpr std::uint8_t fit_event_timer = 0;
constexpr std::uint8_t fit_event_session = 8;
constexpr std::uint8_t fit_event_lap = 9;
constexpr std::uint8_t fit_event_activity = 26;

// What happened (event_type).
constexpr std::uint8_t fit_event_type_start = 0;
constexpr std::uint8_t fit_event_type_stop = 1;
constexpr std::uint8_t fit_event_type_stop_all = 4;

// How the activity was started and ended (activity type).
constexpr std::uint8_t fit_activity_manual = 0;
