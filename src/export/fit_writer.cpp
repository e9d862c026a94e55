#include "fit_writer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <vector>

#include "fit_encoder.h"
#include "ordered_text.h"
#include "workout_cursor.h"

namespace {

constexpr std::size_t block_samples = fit_block_records;
// The file is written, and its CRC taken, on one thread; more than a few
// encoding threads could not keep ahead of it.
constexpr unsigned most_encoding_threads = 4;

// One local type for each kind of message: every layout stays defined from
// its definition to the end of the file, so a pause's events can be written
// among the records without defining either again.
enum local_type : int { file_id_type, event_type, record_type, lap_type, session_type, activity_type };

// Seconds since the FIT epoch. A time that no FIT date can hold is beyond
// every time field, so that it is left out and counted.
long long fit_time(long long utc_seconds)
{
    const long long since_epoch = utc_seconds - fit_epoch_unix_seconds;
    return since_epoch < fit_first_date ? fit_beyond : since_epoch;
}

long long heart_rate_or_none(bool has_reading, int heart_rate)
{
    return has_reading ? heart_rate : fit_absent;
}

// Gathers the fields that a message's put function names into a layout.
struct field_gatherer {
    fit_layout& layout;
    void operator()(const fit_field& field, double) { layout.add(field); }
    void whole(const fit_field& field, long long)
    {
        assert(field.scale == 1 && field.offset == 0);
        layout.add(field);
    }
    void narrower(const fit_field& field) { layout.add_narrower(field); }
};

// Encodes the values that a message's put function names straight into the
// message's bytes, after its header byte, and counts those that cannot be
// held. The put functions name their fields as constants, so that each
// store is compiled for its field.
struct byte_gatherer {
    unsigned char* at;
    int cannot_be_held = 0;
    std::int64_t last = fit_absent;

    void operator()(const fit_field& field, double value) { put_scaled(field, fit_scaled(field, value)); }
    void whole(const fit_field& field, long long value) { put_scaled(field, value); }
    void narrower(const fit_field& field)
    {
        at = fit_put_scaled(fit_encoding_of(field, true), last, at, cannot_be_held);
    }

    void put_scaled(const fit_field& field, std::int64_t scaled)
    {
        last = scaled;
        at = fit_put_scaled(fit_encoding_of(field), scaled, at, cannot_be_held);
    }
};

// Each put function below names a message's fields with their values, in
// the order in which they are written, to a field_gatherer for its layout or
// to a byte_gatherer for its data. A whole value of a field without scale
// or offset is put with whole, which spares it a conversion; fit_absent is
// none. A series that the workout does not carry has no field. A value that
// two fields carry (speed and enhanced_speed) is put once, and the narrower
// field after the wider one with narrower: the value is then counted once
// when neither can hold it, and not at all when the wider one can.

template <typename putter>
void put_file_id(const workout& source, putter& put)
{
    put.whole(fit_file_id::type, fit_file_activity);
    put.whole(fit_file_id::manufacturer, fit_manufacturer_development);
    put.whole(fit_file_id::time_created, fit_time(source.time_of(0)));
}

template <typename putter>
void put_timer_event(long long time, std::uint8_t type, putter& put)
{
    put.whole(fit_event::timestamp, fit_time(time));
    put.whole(fit_event::event, fit_event_timer);
    put.whole(fit_event::event_type, type);
}

// Some readers take only the low 16 bits of an enhanced field, and the last
// valid one of a pair: the plain field comes after the enhanced one, so
// that what they show is right whenever the plain field holds the value.
template <typename putter>
void put_record(const workout_series& series, const workout_sample& sample, putter& put)
{
    put.whole(fit_record::timestamp, fit_time(sample.time));
    put.whole(fit_record::heart_rate, heart_rate_or_none(sample.heart_rate != 0, sample.heart_rate));
    if (series.cadence)
        put.whole(fit_record::cadence, sample.cadence);
    if (series.speed) {
        put(fit_record::enhanced_speed, sample.speed);
        put.narrower(fit_record::speed);
    }
    if (series.altitude) {
        put(fit_record::enhanced_altitude, sample.altitude);
        put.narrower(fit_record::altitude);
    }
    if (series.power)
        put.whole(fit_record::power, sample.power);
    if (series.speed)
        put(fit_record::distance, sample.distance);
}

// A lap's timestamp is its end: one interval after its last sample.
template <typename putter>
void put_lap(const workout_series& series, const workout_figures& lap, int index, putter& put)
{
    put.whole(fit_lap::message_index, index);
    put.whole(fit_lap::timestamp, fit_time(lap.start_time + lap.elapsed));
    put.whole(fit_lap::event, fit_event_lap);
    put.whole(fit_lap::event_type, fit_event_type_stop);
    put.whole(fit_lap::start_time, fit_time(lap.start_time));
    put(fit_lap::total_elapsed_time, static_cast<double>(lap.elapsed));
    put(fit_lap::total_timer_time, static_cast<double>(lap.timer));
    if (series.speed)
        put(fit_lap::total_distance, lap.distance);
    put.whole(fit_lap::avg_heart_rate, heart_rate_or_none(lap.has_heart_rate, lap.heart_rate_average));
    put.whole(fit_lap::max_heart_rate, heart_rate_or_none(lap.has_heart_rate, lap.heart_rate_max));
}

std::uint8_t fit_sport_of(sport kind)
{
    switch (kind) {
    case sport::cycling:
        return fit_sport_cycling;
    case sport::running:
        return fit_sport_running;
    case sport::other:
        break;
    }
    return fit_sport_generic;
}

template <typename putter>
void put_session_speeds(const workout_figures& session, putter& put)
{
    put(fit_session::enhanced_avg_speed, session.speed_average);
    put.narrower(fit_session::avg_speed);
    put(fit_session::enhanced_max_speed, session.speed_max);
    put.narrower(fit_session::max_speed);
}

template <typename putter>
void put_session(const workout& source, putter& put)
{
    const workout_figures& session = source.session();
    const workout_series& series = source.series();
    put.whole(fit_session::message_index, 0);
    put.whole(fit_session::timestamp, fit_time(session.start_time + session.elapsed));
    put.whole(fit_session::event, fit_event_session);
    put.whole(fit_session::event_type, fit_event_type_stop);
    put.whole(fit_session::start_time, fit_time(session.start_time));
    put.whole(fit_session::sport, fit_sport_of(source.sport()));
    put(fit_session::total_elapsed_time, static_cast<double>(session.elapsed));
    put(fit_session::total_timer_time, static_cast<double>(session.timer));
    if (series.speed) {
        put(fit_session::total_distance, session.distance);
        put_session_speeds(session, put);
    }
    put.whole(fit_session::avg_heart_rate, heart_rate_or_none(session.has_heart_rate, session.heart_rate_average));
    put.whole(fit_session::max_heart_rate, heart_rate_or_none(session.has_heart_rate, session.heart_rate_max));
    if (series.cadence) {
        put(fit_session::avg_cadence, session.cadence_average);
        put.whole(fit_session::max_cadence, session.cadence_max);
    }
    if (series.power) {
        put(fit_session::avg_power, session.power_average);
        put.whole(fit_session::max_power, session.power_max);
    }
    put.whole(fit_session::first_lap_index, 0);
    put.whole(fit_session::num_laps, static_cast<long long>(source.laps().size()));
}

// The activity ends with its session; its local timestamp is that end on
// the clock of the workout's zone.
template <typename putter>
void put_activity(const workout& source, putter& put)
{
    const workout_figures& session = source.session();
    const long long end = session.start_time + session.elapsed;
    put.whole(fit_activity::timestamp, fit_time(end));
    put(fit_activity::total_timer_time, static_cast<double>(session.timer));
    put.whole(fit_activity::num_sessions, 1);
    put.whole(fit_activity::type, fit_activity_manual);
    put.whole(fit_activity::event, fit_event_activity);
    put.whole(fit_activity::event_type, fit_event_type_stop);
    put.whole(fit_activity::local_timestamp, fit_time(end + source.local_offset_at(end)));
}

template <typename put_function>
fit_layout layout_of(std::uint16_t message, put_function put_fields)
{
    fit_layout layout(message);
    field_gatherer gather{layout};
    put_fields(gather);
    return layout;
}

class fit_writer final : public workout_writer {
public:
    fit_writer(const workout& workout_source, unsigned thread_count);

    long long write(output_buffer& out) override;
    bool wrote_whole_workout() const override { return whole; }

private:
    std::size_t block_count() const { return (source.sample_count() + block_samples - 1) / block_samples; }
    std::uint64_t data_size() const;
    void write_start(fit_encoder& encoder);
    void write_records(fit_encoder& encoder);
    std::size_t encode_block(std::size_t block, unsigned char* bytes);
    unsigned char* encode_pause(const workout_sample& first_after, unsigned char* at, long long& left_out) const;
    void write_laps(fit_encoder& encoder);
    void write_session_and_activity(fit_encoder& encoder);

    // Writes a message of a defined local type with the values put names.
    template <typename put_function>
    void write_message(fit_encoder& encoder, int type, put_function put_values)
    {
        unsigned char message[1 + 4 * most_fit_fields];
        message[0] = static_cast<unsigned char>(type);
        byte_gatherer gather{message + 1};
        put_values(gather);
        encoder.write_encoded(message, static_cast<std::size_t>(gather.at - message));
        left_out += gather.cannot_be_held;
    }

    const workout& source;
    const workout_series& series;
    const fit_layout file_id_layout;
    const fit_layout event_layout;
    const fit_layout record_layout;
    const fit_layout lap_layout;
    const fit_layout session_layout;
    const fit_layout activity_layout;
    ordered_text blocks;
    // The CRC of each block's bytes, taken by the thread that encodes it.
    std::vector<std::uint16_t> block_crcs;
    // Added to by the encoding threads.
    std::atomic<long long> left_out{0};
    bool whole = true;
};

fit_writer::fit_writer(const workout& workout_source, unsigned thread_count)
    : source(workout_source)
    , series(workout_source.series())
    , file_id_layout(layout_of(fit_file_id::message, [this](auto& put) { put_file_id(source, put); }))
    , event_layout(layout_of(fit_event::message, [](auto& put) { put_timer_event(0, fit_event_type_start, put); }))
    , record_layout(layout_of(fit_record::message, [this](auto& put) { put_record(series, workout_sample{}, put); }))
    , lap_layout(layout_of(fit_lap::message, [this](auto& put) { put_lap(series, workout_figures{}, 0, put); }))
    , session_layout(layout_of(fit_session::message, [this](auto& put) { put_session(source, put); }))
    , activity_layout(layout_of(fit_activity::message, [this](auto& put) { put_activity(source, put); }))
    // A block holds its records and, at most, a stop and a start before each.
    , blocks(std::min(thread_count, most_encoding_threads),
          block_samples * (record_layout.data_size() + 2 * event_layout.data_size()))
    , block_crcs(block_count())
{
}

// The output cannot be sought back, so the size of the messages is worked
// out from the layouts before the header announces it.
std::uint64_t fit_writer::data_size() const
{
    const fit_layout* layouts[] = {
        &file_id_layout, &event_layout, &record_layout, &lap_layout, &session_layout, &activity_layout};
    std::uint64_t size = 0;
    for (const fit_layout* layout : layouts)
        size += layout->definition_size();
    const std::uint64_t events = 1 + 2 * std::uint64_t{source.pauses().size()};
    return size + file_id_layout.data_size() + events * event_layout.data_size()
        + source.sample_count() * std::uint64_t{record_layout.data_size()}
    + source.laps().size() * std::uint64_t{lap_layout.data_size()} + session_layout.data_size()
        + activity_layout.data_size();
}

long long fit_writer::write(output_buffer& out)
{
    fit_encoder encoder(out);
    left_out = 0;
    whole = encoder.begin(data_size());
    if (!whole)
        return 0;
    write_start(encoder);
    write_records(encoder);
    write_laps(encoder);
    write_session_and_activity(encoder);
    whole = encoder.finish();
    return left_out;
}

void fit_writer::write_start(fit_encoder& encoder)
{
    encoder.define(file_id_type, file_id_layout);
    write_message(encoder, file_id_type, [this](auto& put) { put_file_id(source, put); });
    encoder.define(event_type, event_layout);
    const long long first_time = source.time_of(0);
    write_message(
        encoder, event_type, [first_time](auto& put) { put_timer_event(first_time, fit_event_type_start, put); });
    encoder.define(record_type, record_layout);
}

void fit_writer::write_records(fit_encoder& encoder)
{
    auto encode = [this](std::size_t block, char* bytes) {
        return encode_block(block, reinterpret_cast<unsigned char*>(bytes));
    };
    std::size_t next_block = 0;
    auto take = [this, &encoder, &next_block](const char* bytes, std::size_t size) {
        encoder.write_encoded(reinterpret_cast<const unsigned char*>(bytes), size, block_crcs[next_block++]);
    };
    blocks.write(block_count(), encode, take);
}

// Runs on the encoding threads: it writes only its own block's bytes and
// CRC, and adds what it left out once. The CRCs are taken here, apart, so
// that the thread that writes the file need not read every byte again.
std::size_t fit_writer::encode_block(std::size_t block, unsigned char* bytes)
{
    const std::size_t first = block * block_samples;
    const std::size_t end = std::min(first + block_samples, source.sample_count());
    unsigned char* at = bytes;
    long long block_left_out = 0;
    for (workout_cursor cursor(source, first); !cursor.at_end() && cursor.sample().index < end; cursor.next()) {
        const workout_sample& sample = cursor.sample();
        if (sample.after_pause)
            at = encode_pause(sample, at, block_left_out);
        *at = static_cast<unsigned char>(record_type);
        byte_gatherer gather{at + 1};
        put_record(series, sample, gather);
        at = gather.at;
        block_left_out += gather.cannot_be_held;
    }
    left_out += block_left_out;
    const auto size = static_cast<std::size_t>(at - bytes);
    block_crcs[block] = fit_crc(0, bytes, size);
    return size;
}

// The timer stops at the last sample before the pause and starts again at
// the first after it, so that readers leave the pause out of the timer.
unsigned char* fit_writer::encode_pause(
    const workout_sample& first_after, unsigned char* at, long long& block_left_out) const
{
    const long long stopped = source.time_of(first_after.index - 1);
    const long long times[] = {stopped, first_after.time};
    const std::uint8_t types[] = {fit_event_type_stop_all, fit_event_type_start};
    for (int i = 0; i < 2; ++i) {
        *at = static_cast<unsigned char>(event_type);
        byte_gatherer gather{at + 1};
        put_timer_event(times[i], types[i], gather);
        at = gather.at;
        block_left_out += gather.cannot_be_held;
    }
    return at;
}

void fit_writer::write_laps(fit_encoder& encoder)
{
    encoder.define(lap_type, lap_layout);
    int index = 0;
    for (const workout_lap& lap : source.laps()) {
        write_message(encoder, lap_type, [this, &lap, index](auto& put) { put_lap(series, lap.figures, index, put); });
        ++index;
    }
}

void fit_writer::write_session_and_activity(fit_encoder& encoder)
{
    encoder.define(session_type, session_layout);
    write_message(encoder, session_type, [this](auto& put) { put_session(source, put); });
    encoder.define(activity_type, activity_layout);
    write_message(encoder, activity_type, [this](auto& put) { put_activity(source, put); });
}

} // namespace

std::unique_ptr<workout_writer> make_fit_writer(const workout& source, unsigned thread_count)
{
    return std::make_unique<fit_writer>(source, thread_count);
}
