// Micro benchmarks of the paths that every sample of a join goes through:
// reading an [HRData] row, writing one, and the power smoothing. Each reports
// its cost per row or sample beside the time of a whole iteration.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileinfo.h"
#include "ride_model.h"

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

// Rows as the reader hands them to parse_line: the line feed already gone.
std::vector<std::string> hrdata_rows(int count)
{
    std::vector<std::string> rows;
    for (const ride_sample& s : ride_samples(count)) {
        std::string row;
        for (int value : { s.heart_rate, s.speed, s.cadence, s.altitude, s.power, s.pedalling }) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, value);
            if (!row.empty())
                row += '\t';
            row.append(digits, end.ptr);
        }
        rows.push_back(row);
    }
    return rows;
}

void fill_record(fileinfo& record, int count)
{
    for (const ride_sample& s : ride_samples(count))
        record.add_sample(s.heart_rate, s.speed, s.cadence, s.altitude, s.power, s.pedalling);
    record.hrd_cols = sample_columns;
}

benchmark::Counter per_item(long long items_per_iteration)
{
    return benchmark::Counter(static_cast<double>(items_per_iteration),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A fresh record per iteration, so that memory stays bounded however long
// the benchmark runs; the record's construction is a small share of 4096 rows.
void parse_hrdata_row(benchmark::State& state)
{
    std::vector<std::string> rows = hrdata_rows(rows_per_record);
    for (auto _ : state) {
        fileinfo record;
        char header[] = "[HRData]";
        record.parse_line(header);
        for (std::string& row : rows)
            record.parse_line(row.data());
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
    fileinfo record;
    fill_record(record, samples);
    scratch_directory scratch;
    if (scratch.path.empty()) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const std::string target = (scratch.path / "total.hrm").string();
    for (auto _ : state) {
        if (record.write_file(target.c_str()) != 0) {
            state.SkipWithError("write_file failed");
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
    fileinfo record;
    fill_record(record, samples);
    for (auto _ : state)
        record.power_interpolate(window);
    benchmark::DoNotOptimize((*record.hrdata.begin()).col[power_column]);
    state.counters["per_sample"] = per_item(samples);
}
BENCHMARK(smooth_power)
    ->ArgNames({ "samples", "window" })
    ->Args({ 1 << 20, 5 })
    ->Args({ 1 << 20, 50000 })
    ->Args({ 1 << 20, 2000000000 })
    ->Unit(benchmark::kMillisecond);

} // namespace
