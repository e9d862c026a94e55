// Benchmarks of the joined workout that the writers of other formats share:
// building it (its one pass over the samples) and walking its samples with
// a cursor, beside writing the same samples as an HRM file, on a join of
// ten parts of a million samples each.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console.h"
#include "csv_writer.h"
#include "fit_writer.h"
#include "joined_part.h"
#include "recording.h"
#include "ride_model.h"
#include "worker_threads.h"
#include "workout.h"
#include "workout_cursor.h"
#include "write_recording.h"

namespace {

constexpr int part_count = 10;
constexpr int samples_a_part = 1000000;
constexpr long long all_samples = static_cast<long long>(part_count) * samples_a_part;

// Ten rides of a million seconds each, a day apart, with four laps each, as
// the join leaves them: a marker lap before each later part.
struct big_join {
    recording joined;
    std::vector<joined_part> parts;

    big_join()
    {
        std::strcpy(joined.params.smode, "11111110");
        joined.params.interval = 1;
        joined.hrd_cols = sample_columns;
        ride_model ride(42);
        for (int p = 0; p < part_count; ++p)
            add_part(ride, p);
    }

    void add_part(ride_model& ride, int index)
    {
        joined_part part;
        part.path = "ride-" + std::to_string(index) + ".hrm";
        part.date = "20240316";
        part.start_tenths = index * (samples_a_part + 86400) * 10;
        part.interval = 1;
        part.length = samples_a_part * 10;
        part.first_sample = joined.hrdata.size();
        part.sample_count = samples_a_part;
        part.first_lap = joined.lap_count;
        if (index > 0)
            joined.laps[joined.lap_count++].time = joined.params.length;
        for (int lap = 1; lap <= 4; ++lap)
            joined.laps[joined.lap_count++].time = joined.params.length + lap * samples_a_part * 2;
        part.lap_count = joined.lap_count - part.first_lap;
        for (int i = 0; i < samples_a_part; ++i) {
            const ride_sample s = ride.next();
            const int values[sample_columns] = {s.heart_rate, s.speed, s.cadence, s.altitude, s.power, s.pedalling};
            joined.hrdata.append(values);
        }
        joined.params.length += part.length;
        parts.push_back(part);
    }
};

const big_join& the_join()
{
    static const big_join join;
    return join;
}

workout_options in_utc()
{
    workout_options options;
    options.zone = time_zone::fixed_offset(0);
    return options;
}

// Its pass over the samples on one thread, or on as many as a run would use.
void build_workout(benchmark::State& state)
{
    const big_join& join = the_join();
    workout_options options = in_utc();
    options.threads = state.range(0) == 0 ? 1 : worker_threads();
    for (auto _ : state) {
        const workout w(join.joined, join.parts, options);
        benchmark::DoNotOptimize(w.session().distance);
    }
    state.SetItemsProcessed(state.iterations() * all_samples);
}
BENCHMARK(build_workout)->ArgName("threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void walk_workout(benchmark::State& state)
{
    const big_join& join = the_join();
    const workout w(join.joined, join.parts, state.range(0) == 0 ? in_utc() : workout_options{});
    for (auto _ : state) {
        double checksum = 0;
        for (workout_cursor cursor(w, 0); !cursor.at_end(); cursor.next())
            checksum += cursor.sample().distance + cursor.sample().local_offset;
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * all_samples);
}
BENCHMARK(walk_workout)->ArgName("machine_zone")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void write_same_samples_as_hrm(benchmark::State& state)
{
    const big_join& join = the_join();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pulsemeld-workout-bench";
    std::filesystem::create_directories(folder);
    const std::string target = (folder / "total.hrm").string();
    console said;
    for (auto _ : state) {
        if (!write_recording(join.joined, target.c_str(), worker_threads(), said)) {
            state.SkipWithError("writing failed");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.SetItemsProcessed(state.iterations() * all_samples);
}
BENCHMARK(write_same_samples_as_hrm)->Unit(benchmark::kMillisecond);

// Takes the bytes and drops them, so that only the writer is timed.
class dropping_sink final : public output_sink {
public:
    bool take(const char*, std::size_t size) override
    {
        taken += size;
        return true;
    }
    std::size_t taken = 0;
};

// The workout written by a writer that make_writer makes, on one thread or
// on as many as the run would use, into memory that is dropped.
template <typename writer_maker>
void write_workout_as(benchmark::State& state, writer_maker make_writer)
{
    const big_join& join = the_join();
    const workout w(join.joined, join.parts, in_utc());
    const unsigned threads = state.range(0) == 0 ? 1 : worker_threads();
    const std::unique_ptr<workout_writer> writer = make_writer(w, threads);
    dropping_sink sink;
    output_buffer out(sink, 1 << 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(writer->write(out));
        out.flush();
    }
    state.SetItemsProcessed(state.iterations() * all_samples);
    state.SetBytesProcessed(static_cast<long long>(sink.taken));
}
BENCHMARK_CAPTURE(write_workout_as, fit, make_fit_writer)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_workout_as, csv, make_csv_writer)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
