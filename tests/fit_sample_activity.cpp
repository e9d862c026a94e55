/*
 * Writes the sample activity through the encoder into a string, checking each call with test
 * expectations. Each message kind gets one fit_layout whose field order fixes the order of the
 * values passed for it, and each local type is defined before its first write.
 * sample_activity_bytes announces the data size, writes the file's identity, then events and
 * records interleaved, then the laps, the session and the activity, and finishes and flushes.
 * data_size must count exactly the messages the writers emit.
 */
#include "fit_sample_activity.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "fit_encoder.h"

namespace {

// The local types of the messages, one each.
enum local_type { file_id_type, event_type, record_type, lap_type, session_type, activity_type };

// Fields are added in the order given, and every values array written with the layout must follow
// that order.
fit_layout layout_of(std::uint16_t message, std::initializer_list<fit_field> fields)
{
    fit_layout layout(message);
    for (const fit_field& field : fields)
        layout.add(field);
    return layout;
}

const fit_layout file_id_layout = layout_of(fit_file_id::message,
    {fit_file_id::type, fit_file_id::manufacturer, fit_file_id::product, fit_file_id::time_created});
const fit_layout event_layout =
    layout_of(fit_event::message, {fit_event::timestamp, fit_event::event, fit_event::event_type});
const fit_layout record_layout = layout_of(fit_record::message,
    {fit_record::timestamp, fit_record::heart_rate, fit_record::cadence, fit_record::enhanced_speed, fit_record::speed,
        fit_record::enhanced_altitude, fit_record::altitude, fit_record::power, fit_record::distance});
const fit_layout lap_layout = layout_of(fit_lap::message,
    {fit_lap::message_index, fit_lap::timestamp, fit_lap::event, fit_lap::event_type, fit_lap::start_time,
        fit_lap::total_elapsed_time, fit_lap::total_timer_time, fit_lap::total_distance, fit_lap::avg_heart_rate,
        fit_lap::max_heart_rate});
const fit_layout session_layout = layout_of(fit_session::message,
    {fit_session::message_index, fit_session::timestamp, fit_session::event, fit_session::event_type,
        fit_session::start_time, fit_session::sport, fit_session::total_elapsed_time, fit_session::total_timer_time,
        fit_session::total_distance, fit_session::avg_speed, fit_session::max_speed, fit_session::enhanced_avg_speed,
        fit_session::enhanced_max_speed, fit_session::avg_heart_rate, fit_session::max_heart_rate,
        fit_session::avg_cadence, fit_session::max_cadence, fit_session::avg_power, fit_session::max_power,
        fit_session::first_lap_index, fit_session::num_laps});
const fit_layout activity_layout = layout_of(fit_activity::message,
    {fit_activity::timestamp, fit_activity::total_timer_time, fit_activity::num_sessions, fit_activity::type,
        fit_activity::event, fit_activity::event_type, fit_activity::local_timestamp});

// The encoder takes doubles, so times are given as FIT seconds in double form.
const double start = static_cast<double>(sample_activity_start);

// Seconds after the start, heart rate, speed, cadence, altitude, power and
// the distance before the sample, in the units of the record's fields.
const double samples[][7] = {
    {0, 120, 8.333, 90, 112.4, 250, 0},
    {1, 125, 8.611, 91, 112.6, 260, 8.33},
    {2, 130, 9.0, 92, 113.0, 270, 16.94},
    {62, fit_no_value, 6.25, 80, 113.2, 0, 25.94},
    {63, 128, 7.5, 85, 112.0, 200, 32.19},
    {64, 131, 7.777, 88, 111.8, 210, 39.69},
};

// Seconds after the start, and whether the timer starts or stops then.
const double events[][2] = {
    {0, fit_event_type_start},
    {2, fit_event_type_stop_all},
    {62, fit_event_type_start},
};

// Every definition once, plus each data message: one file_id, 3 events, 6 records, 2 laps, a
// session and an activity; a message added elsewhere must be counted here too or the announced
// size no longer matches.
std::size_t data_size()
{
    const fit_layout* layouts[] = {
        &file_id_layout, &event_layout, &record_layout, &lap_layout, &session_layout, &activity_layout};
    std::size_t size = 0;
    for (const fit_layout* layout : layouts)
        size += layout->definition_size();
    return size + file_id_layout.data_size() + std::size(events) * event_layout.data_size()
        + std::size(samples) * record_layout.data_size() + 2 * lap_layout.data_size() + session_layout.data_size()
        + activity_layout.data_size();
}

void write_event(fit_encoder& encoder, const double* event)
{
    const double values[] = {start + event[0], fit_event_timer, event[1]};
    EXPECT_EQ(encoder.write(event_type, values), 0);
}

// Reorders a sample row into record_layout's order, with speed and altitude each given twice for
// their enhanced and plain fields; samples[0] gives {start, 120, 90, 8.333, 8.333, 112.4, 112.4,
// 250, 0}.
void write_record(fit_encoder& encoder, const double* sample)
{
    const double values[] = {
        start + sample[0], sample[1], sample[3], sample[2], sample[2], sample[4], sample[4], sample[5], sample[6]};
    EXPECT_EQ(encoder.write(record_type, values), 0);
}

// Each definition comes before its first message; the stop at 2 s and the start at 62 s fall
// between the third and fourth records, so the timer excludes the minute of pause.
void write_samples_and_events(fit_encoder& encoder)
{
    encoder.define(event_type, event_layout);
    write_event(encoder, events[0]);
    encoder.define(record_type, record_layout);
    for (int i = 0; i < 3; ++i)
        write_record(encoder, samples[i]);
    write_event(encoder, events[1]);
    write_event(encoder, events[2]);
    for (int i = 3; i < 6; ++i)
        write_record(encoder, samples[i]);
}

void write_laps(fit_encoder& encoder)
{
    encoder.define(lap_type, lap_layout);
    // The first lap's distance is the distance before the fourth sample, 25.94; the second's is
    // 47.47 - 25.94 = 21.53.
    const double first[] = {0, start + 3, fit_event_lap, fit_event_type_stop, start, 3, 3, 25.94, 125, 130};
    const double second[] = {1, start + 65, fit_event_lap, fit_event_type_stop, start + 62, 3, 3, 21.53, 130, 131};
    EXPECT_EQ(encoder.write(lap_type, first), 0);
    EXPECT_EQ(encoder.write(lap_type, second), 0);
}

void write_session_and_activity(fit_encoder& encoder)
{
    encoder.define(session_type, session_layout);
    // Elapsed 65 s but timer 6 s, the two laps' 3 s each; the average speed 7.912 is 47.47 m over
    // 6 s; the heart-rate average 127 is 634 / 5, the sample without a reading left out.
    const double session[] = {0, start + 65, fit_event_session, fit_event_type_stop, start, fit_sport_cycling, 65, 6,
        47.47, 7.912, 9.0, 7.912, 9.0, 127, 131, 89, 92, 238, 270, 0, 2};
    EXPECT_EQ(encoder.write(session_type, session), 0);
    encoder.define(activity_type, activity_layout);
    const double activity[] = {start + 65, 6, 1, fit_activity_manual, fit_event_activity, fit_event_type_stop,
        start + 65 + sample_activity_utc_offset};
    EXPECT_EQ(encoder.write(activity_type, activity), 0);
}

} // namespace

std::string sample_activity_bytes()
{
    std::string bytes;
    text_sink sink(bytes);
    {
        output_buffer out(sink, 4096);
        fit_encoder encoder(out);
        // The announced size must be known before any message is written, so it comes from the
        // layouts rather than from the bytes.
        EXPECT_TRUE(encoder.begin(data_size()));
        encoder.define(file_id_type, file_id_layout);
        const double file_id[] = {fit_file_activity, fit_manufacturer_development, 1, start};
        EXPECT_EQ(encoder.write(file_id_type, file_id), 0);
        write_samples_and_events(encoder);
        write_laps(encoder);
        write_session_and_activity(encoder);
        EXPECT_TRUE(encoder.finish());
        EXPECT_TRUE(out.flush());
    }
    return bytes;
}
