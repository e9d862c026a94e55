// Micro benchmarks of the paths that every sample of a join goes through:
// reading an [HRData] row, writing one, the power smoothing, and encoding a
// FIT record. Each reports its cost per row or sample beside the time of a
// whole iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console.h"
#include "fit_encoder.h"
#include "hrm_reader.h"
#include "output_buffer.h"
#include "recording.h"
#include "ride_model.h"
#include "smoothing.h"
#include "worker_threads.h"
#include "write_recording.h"

namespace {

constexpr int rows_per_record = 4096;

std::vector<ride_sample> ride_samples(int count)
{
    ride_model ride(42);
    std::vector<ride_sample> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(ride.next());
    return samples;
}

// An [HRData] section of count rows, as a monitor writes them.
std::string hrdata_section(int count)
{
    std::string text = "[HRData]\n";
    for (const ride_sample& s : ride_samples(count)) {
        const char* separator = "";
        for (int value : {s.heart_rate, s.speed, s.cadence, s.altitude, s.power, s.pedalling}) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, value);
            text += separator;
            text.append(digits, end.ptr);
            separator = "\t";
        }
        text += '\n';
    }
    return text;
}

void fill_record(recording& record, int count)
{
    for (const ride_sample& s : ride_samples(count)) {
        const int values[sample_columns] = {s.heart_rate, s.speed, s.cadence, s.altitude, s.power, s.pedalling};
        record.hrdata.append(values);
    }
    record.hrd_cols = sample_columns;
}

benchmark::Counter per_item(long long items_per_iteration)
{
    return benchmark::Counter(static_cast<double>(items_per_iteration),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A fresh recording per iteration, so that memory stays bounded however
// long the benchmark runs; its construction and the copy of the text the
// reader takes are a small share of 4096 rows.
void parse_hrdata_row(benchmark::State& state)
{
    const std::string text = hrdata_section(rows_per_record);
    console said;
    for (auto _ : state) {
        recording record;
        read_hrm_text(text, record, said);
        benchmark::DoNotOptimize(record.hrd_cols);
    }
    state.SetItemsProcessed(state.iterations() * rows_per_record);
    state.counters["per_row"] = per_item(rows_per_record);
}
BENCHMARK(parse_hrdata_row);

class scratch_directory {
public:
    scratch_directory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pulsemeld-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~scratch_directory()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;

    std::filesystem::path path;
};

// The whole file, header sections included, is written each iteration; with
// this many samples the rows are nearly all of it.
void write_sample_row(benchmark::State& state)
{
    const auto samples = static_cast<int>(state.range(0));
    recording record;
    fill_record(record, samples);
    scratch_directory scratch;
    if (scratch.path.empty()) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const std::string target = (scratch.path / "total.hrm").string();
    console said;
    for (auto _ : state) {
        if (!write_recording(record, target.c_str(), worker_threads(), said)) {
            state.SkipWithError("writing failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(target)));
    state.counters["per_sample"] = per_item(samples);
}
BENCHMARK(write_sample_row)->Arg(200000)->ArgName("samples")->Unit(benchmark::kMillisecond);

// Smoothing the same record again smooths already smoothed values, which
// costs the same.
void smooth_power(benchmark::State& state)
{
    const auto samples = static_cast<int>(state.range(0));
    const auto window = static_cast<int>(state.range(1));
    recording record;
    fill_record(record, samples);
    for (auto _ : state)
        smooth_column(record.hrdata, window, power_column);
    benchmark::DoNotOptimize((*record.hrdata.begin()).col[power_column]);
    state.counters["per_sample"] = per_item(samples);
}
BENCHMARK(smooth_power)
    ->ArgNames({"samples", "window"})
    ->Args({1 << 20, 5})
    ->Args({1 << 20, 50000})
    ->Args({1 << 20, 2000000000})
    ->Unit(benchmark::kMillisecond);

// Takes every piece and keeps nothing, so that only the encoding is timed.
class discarding_sink final : public output_sink {
public:
    bool take(const char*, std::size_t) override { return true; }
};

// A record of every series per sample, as a workout file holds them, with
// the values in the units of the fields.
void encode_fit_record(benchmark::State& state)
{
    fit_layout record(fit_record::message);
    for (const fit_field& field : {fit_record::timestamp, fit_record::heart_rate, fit_record::cadence,
             fit_record::enhanced_speed, fit_record::speed, fit_record::enhanced_altitude, fit_record::altitude,
             fit_record::power, fit_record::distance})
        record.add(field);
    std::vector<std::array<double, 9>> values;
    double distance = 0;
    for (const ride_sample& s : ride_samples(rows_per_record)) {
        const double speed = s.speed / 36.0;
        values.push_back({1e9 + static_cast<double>(values.size()), static_cast<double>(s.heart_rate),
            static_cast<double>(s.cadence), speed, speed, static_cast<double>(s.altitude),
            static_cast<double>(s.altitude), static_cast<double>(s.power), distance});
        distance += speed;
    }
    discarding_sink sink;
    output_buffer out(sink, 1 << 16);
    fit_encoder encoder(out);
    encoder.define(0, record);
    int cannot_be_held = 0;
    for (auto _ : state) {
        for (const auto& sample : values)
            cannot_be_held += encoder.write(0, sample.data());
    }
    benchmark::DoNotOptimize(cannot_be_held);
    state.SetItemsProcessed(state.iterations() * rows_per_record);
    state.counters["per_record"] = per_item(rows_per_record);
}
BENCHMARK(encode_fit_record);

} // namespace
