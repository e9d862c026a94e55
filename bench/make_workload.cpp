// Writes one benchmark workload: a folder of HRM recordings of rides, as a
// monitor's desktop software writes them (every section, in the usual
// order), with laps, notes, dates over a year and start hours of one and two
// digits. The same workload and seed always give the same bytes.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "ride_model.h"

namespace {

// One row of the workloads table: how many files, how many one-second rows each file holds, and
// the inclusive range of lap counts drawn per file.
struct workload_shape {
    const char* name;
    int files;
    int rows;
    int fewest_laps;
    int most_laps;
    // Each recording starts where the one before it ends, so that the join
    // is one workout without a pause, as the other formats take it.
    bool one_workout = false;
};

// A season fits the lap table of the joined recording (at most four laps a
// ride plus one marker per join stays below 1024); many deliberately does not.
constexpr workload_shape workloads[] = {
    {"season", 200, 7200, 0, 4},          // a year of two-hour rides at one second
    {"big", 10, 1000000, 0, 4},           // very long recordings
    {"many", 20000, 100, 1, 1},           // very many short ones
    {"mid", 24, 5000, 0, 4},              // a few MB, for the output checksum test
    {"workout", 10, 1000000, 0, 4, true}, // big as one workout, for the other formats
};

// The three upper/lower pairs go into [Params] as Upper1..3 and Lower1..3, and are reused for the
// three zone rows of [Summary-123]; each upper stays above its lower.
constexpr int heart_rate_limits[3][2] = {{160, 130}, {175, 150}, {140, 100}}; // upper, lower
// Upper and lower limits for the single zone row of [Summary-TH].
constexpr int thresholds[2] = {170, 140};
constexpr int max_heart_rate = 192;
constexpr int rest_heart_rate = 48;

const char* const ride_notes[] = {"Group ride, windy", "Long base ride", "Intervals on the coast road",
    "Race simulation", "Easy spin after the race"};
const char* const lap_notes[] = {
    "Climb to the pass", "Sprint to the sign", "Headwind section", "Recovery", "Tempo block with the club"};

// Everything drawn for one file before its samples exist, so the planning source is consumed in
// the same order for every file and a seed fixes all plans.
struct recording_plan {
    int day_of_year; // 0 to 365 of a leap year
    int start_second;
    int lap_count;
    bool has_note;
    bool crlf; // devices' own software writes CR LF
    // Seeds the ride model and, mixed with a constant, the separate source for laps and notes.
    std::uint64_t ride_seed;
};

struct lap_summary {
    int end_row; // the lap covers the rows before this one
    // Set from end_row * 10 minus 0 to 9 tenths, so it falls within the lap's last one-second row.
    int time;    // tenths
};

// Text for one file, written out in large pieces.
class hrm_text {
public:
    // Does not own the file: the caller closes it after this object is destroyed, and the
    // destructor's flush must come first.
    hrm_text(std::FILE* file, bool crlf) : out(file), line_end(crlf ? "\r\n" : "\n") { }
    ~hrm_text() { flush(); }

    hrm_text& text(const char* value)
    {
        pending += value;
        return *this;
    }
    hrm_text& number(long long value)
    {
        char digits[24];
        // Twenty-four bytes hold any long long, whose longest form is 20 characters with its sign.
        const auto end = std::to_chars(digits, digits + sizeof digits, value);
        pending.append(digits, end.ptr);
        return *this;
    }
    hrm_text& tab()
    {
        pending += '\t';
        return *this;
    }
    void end_line()
    {
        pending += line_end;
        // Flushes only at line ends, once 1 << 20 bytes are pending, so memory stays bounded
        // however many rows a file has.
        if (pending.size() >= (1u << 20))
            flush();
    }
    // Values are separated by tabs; an empty list writes just the line end.
    void row(std::initializer_list<long long> values)
    {
        bool first = true;
        for (long long value : values) {
            if (!first)
                tab();
            number(value);
            first = false;
        }
        end_line();
    }
    void line(const char* value)
    {
        text(value);
        end_line();
    }

private:
    // The write result is not checked here; write_recording asks the stream through ferror
    // afterwards.
    void flush()
    {
        std::fwrite(pending.data(), 1, pending.size(), out);
        pending.clear();
    }

    std::FILE* out;
    const char* line_end;
    std::string pending;
};

// Hours are not padded and may pass 99: 72000 tenths (7200 rows) gives "2:00:00.0", and 10000000
// tenths gives "277:46:40.0".
std::string time_text(int tenths)
{
    char text[32];
    std::snprintf(
        text, sizeof text, "%i:%02i:%02i.%i", tenths / 36000, (tenths % 36000) / 600, (tenths % 600) / 10, tenths % 10);
    return text;
}

// Subtracts whole months until the remainder fits: day 59 passes January's 31, leaves 28, which is
// below 29, so it is February 29. Day 365 is December 31. The value must be below 366, or the loop
// reads past month_days.
std::string date_text(int day_of_year)
{
    static const int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    while (day_of_year >= month_days[month])
        day_of_year -= month_days[month++];
    char text[32];
    std::snprintf(text, sizeof text, "2004%02i%02i", month + 1, day_of_year + 1);
    return text;
}

// Hours are written without a leading zero, as the monitors do.
std::string start_time_text(int second_of_day)
{
    char text[32];
    std::snprintf(
        text, sizeof text, "%i:%02i:%02i.0", second_of_day / 3600, second_of_day / 60 % 60, second_of_day % 60);
    return text;
}

// The draws per file happen in a fixed order whatever the branches below do, so inserting or
// reordering a draw changes the bytes of every later file.
std::vector<recording_plan> plan_recordings(const workload_shape& shape, std::uint64_t seed)
{
    random_source random(seed);
    std::vector<recording_plan> plans;
    for (int i = 0; i < shape.files; ++i) {
        recording_plan plan{};
        plan.day_of_year = random.between(0, 365);
        // From 6:00:00 to 19:59:59.
        plan.start_second = random.between(6 * 3600, 19 * 3600 + 3599);
        plan.lap_count = random.between(shape.fewest_laps, shape.most_laps);
        plan.has_note = random.one_in(4);
        // Every third file (i = 2, 5, 8, ...) ends its lines with CR LF.
        plan.crlf = i % 3 == 2;
        plan.ride_seed = random.next();
        // Now and then a second monitor records the same ride, which gives
        // two recordings with the same date and start time.
        if (i % 50 == 7) {
            plan.day_of_year = plans.back().day_of_year;
            plan.start_second = plans.back().start_second;
        }
        // And some days have a morning ride before ten and another one later,
        // whose start hours differ in their number of digits.
        if (i % 50 == 12) {
            plan.day_of_year = plans.back().day_of_year;
            const bool before_ten = plans.back().start_second < 10 * 3600;
            // This draw happens only on these files: after a ride before ten the second one starts
            // between 10:00 and 19:00, otherwise between 6:00 and 9:00.
            plan.start_second = before_ten ? random.between(10 * 3600, 19 * 3600) : random.between(6 * 3600, 9 * 3600);
        }
        if (shape.one_workout) {
            // Replaces any date and time above. With rows 1000000 and i = 1, start is 1021600 s,
            // which is day 11 at 71200 s, 19:46:40. Long long keeps i * rows from overflowing.
            const long long start = 6LL * 3600 + static_cast<long long>(i) * shape.rows;
            plan.day_of_year = static_cast<int>(start / 86400);
            plan.start_second = static_cast<int>(start % 86400);
        }
        plans.push_back(plan);
    }
    return plans;
}

// Lap i ends somewhere in the i-th share of the recording, so that laps
// come in order and none is empty; the last one ends with the recording.
std::vector<lap_summary> plan_laps(const recording_plan& plan, int rows, random_source& random)
{
    std::vector<lap_summary> laps;
    const int count = plan.lap_count;
    for (int i = 0; i < count; ++i) {
        // Lap i ends in i*rows/count+1 to (i+1)*rows/count: with 7200 rows and four laps, 1..1800,
        // 1801..3600, 3601..5400, and the last at 7200. A count of zero gives no laps.
        const int end = i == count - 1 ? rows : random.between(i * rows / count + 1, (i + 1) * rows / count);
        laps.push_back({end, end * 10 - random.between(0, 9)});
    }
    return laps;
}

// Length is rows * 10 tenths because the interval is one second.
void write_params(hrm_text& out, const recording_plan& plan, int rows)
{
    out.line("[Params]");
    out.text("Version=106").end_line();
    out.text("Monitor=12").end_line();
    out.text("SMode=111111100").end_line();
    out.text("Date=").text(date_text(plan.day_of_year).c_str()).end_line();
    out.text("StartTime=").text(start_time_text(plan.start_second).c_str()).end_line();
    out.text("Length=").text(time_text(rows * 10).c_str()).end_line();
    out.text("Interval=1").end_line();
    for (int i = 0; i < 3; ++i) {
        out.text("Upper").number(i + 1).text("=").number(heart_rate_limits[i][0]).end_line();
        out.text("Lower").number(i + 1).text("=").number(heart_rate_limits[i][1]).end_line();
    }
    for (int i = 0; i < 3; ++i)
        out.text("Timer").number(i + 1).text("=0:00:00.0").end_line();
    out.text("ActiveLimit=0").end_line();
    out.text("MaxHR=").number(max_heart_rate).end_line();
    out.text("RestHR=").number(rest_heart_rate).end_line();
    out.text("StartDelay=0").end_line();
    out.text("VO2max=58").end_line();
    out.text("Weight=72").end_line();
    out.end_line();
}

// Draws from the shared source only when the ride has a note, so the lap notes that follow depend
// on this choice.
void write_note(hrm_text& out, const recording_plan& plan, random_source& random)
{
    out.line("[Note]");
    if (plan.has_note)
        out.line(ride_notes[random.between(0, 4)]);
    out.end_line();
}

// min_hr starts far above any heart rate so the first sample replaces it; an empty span leaves
// these starting values.
struct span_figures {
    int min_hr = 1 << 30;
    int max_hr = 0;
    long long hr_sum = 0;
    long long distance_mm = 0;
    long long ascent_m = 0;
};

// Sums over [begin, end). Speed in tenths of km/h becomes millimetres per second by * 1000 / 36:
// 360 gives 10000 mm. Ascent adds only rises between neighbours inside the span.
span_figures figures_of(const std::vector<ride_sample>& samples, int begin, int end)
{
    span_figures figures;
    for (int i = begin; i < end; ++i) {
        const ride_sample& s = samples[static_cast<std::size_t>(i)];
        figures.min_hr = std::min(figures.min_hr, s.heart_rate);
        figures.max_hr = std::max(figures.max_hr, s.heart_rate);
        figures.hr_sum += s.heart_rate;
        figures.distance_mm += s.speed * 1000LL / 36;
        if (i > begin)
            figures.ascent_m += std::max(0, s.altitude - samples[static_cast<std::size_t>(i) - 1].altitude);
    }
    return figures;
}

void write_laps(
    hrm_text& out, const std::vector<lap_summary>& laps, const std::vector<ride_sample>& samples, random_source& random)
{
    // Each lap is five lines; the first starts with the lap time and a tab. hr_sum / rows is safe
    // because each lap ends after the previous one.
    out.line("[IntTimes]");
    int begin = 0;
    for (const lap_summary& lap : laps) {
        const span_figures figures = figures_of(samples, begin, lap.end_row);
        const ride_sample& last = samples[static_cast<std::size_t>(lap.end_row) - 1];
        const int rows = lap.end_row - begin;
        out.text(time_text(lap.time).c_str()).tab();
        out.row({last.heart_rate, figures.min_hr, figures.hr_sum / rows, figures.max_hr});
        out.row({0, 0, 0, last.speed, last.cadence, last.altitude});
        out.row({0, 0, 0, 0, 0});
        // Lap distance in whole metres.
        out.row({0, figures.distance_mm / 1000, 0, figures.ascent_m, 0, 0});
        out.row({0, 0, 0, 0, 0, 0});
        begin = lap.end_row;
    }
    out.end_line();
    // Without laps the [IntNotes] section is left out entirely.
    if (laps.empty())
        return;
    out.line("[IntNotes]");
    for (std::size_t i = 0; i < laps.size(); ++i) {
        // Each lap gets a note with chance 1 in 3, numbered from 1.
        if (random.one_in(3)) {
            out.number(static_cast<long long>(i) + 1).tab();
            out.line(lap_notes[random.between(0, 4)]);
        }
    }
    out.end_line();
}

// Seconds above the upper limit, within the limits and below the lower one.
void zone_row(hrm_text& out, const std::vector<ride_sample>& samples, int upper, int lower)
{
    // Samples equal to a limit count as within: 7200 samples with 1000 above and 2000 below give
    // 4200 within.
    long long above = 0;
    long long below = 0;
    for (const ride_sample& s : samples) {
        above += s.heart_rate > upper;
        below += s.heart_rate < lower;
    }
    const auto total = static_cast<long long>(samples.size());
    out.row({total, above, total - above - below, below, 0, 0});
}

void write_summaries(hrm_text& out, const std::vector<ride_sample>& samples)
{
    const span_figures figures = figures_of(samples, 0, static_cast<int>(samples.size()));
    const auto total = static_cast<long long>(samples.size());
    out.line("[ExtraData]");
    out.end_line();
    out.line("[Summary-123]");
    for (const auto& limits : heart_rate_limits) {
        zone_row(out, samples, limits[0], limits[1]);
        // The first value is the measured maximum here, while [Summary-TH] writes max_heart_rate.
        out.row({figures.max_hr, limits[0], limits[1], rest_heart_rate});
    }
    out.row({0, total});
    out.end_line();
    out.line("[Summary-TH]");
    zone_row(out, samples, thresholds[0], thresholds[1]);
    out.row({max_heart_rate, thresholds[0], thresholds[1], rest_heart_rate});
    out.row({0, total});
    out.end_line();
}

void write_zones_and_trip(hrm_text& out, const recording_plan& plan, const std::vector<ride_sample>& samples)
{
    out.line("[HRZones]");
    // Six descending limits followed by five zero rows.
    for (int zone : {190, 175, 160, 145, 130, 115, 0, 0, 0, 0, 0})
        out.row({zone});
    out.end_line();
    out.line("[SwapTimes]");
    out.end_line();
    const span_figures figures = figures_of(samples, 0, static_cast<int>(samples.size()));
    long long altitude_sum = 0;
    int top_altitude = 0;
    int top_speed = 0;
    for (const ride_sample& s : samples) {
        altitude_sum += s.altitude;
        top_altitude = std::max(top_altitude, s.altitude);
        top_speed = std::max(top_speed, s.speed);
    }
    const auto total = static_cast<long long>(samples.size());
    out.line("[Trip]");
    // Distance is in units of 100000 mm; average speed comes back to tenths of km/h: 72000000 mm
    // over 7200 s gives 360. The last value grows with the date.
    for (long long value : {figures.distance_mm / 100000, figures.ascent_m, total, altitude_sum / total,
             static_cast<long long>(top_altitude), figures.distance_mm * 36 / 1000 / total,
             static_cast<long long>(top_speed), 8000LL + plan.day_of_year * 45})
        out.row({value});
    out.end_line();
}

void write_samples(hrm_text& out, const std::vector<ride_sample>& samples)
{
    out.line("[HRData]");
    for (const ride_sample& s : samples)
        out.row({s.heart_rate, s.speed, s.cadence, s.altitude, s.power, s.pedalling});
    out.end_line();
}

// All samples are generated before writing because lap figures need them. The lap and note draws
// use their own source, so they never disturb the ride model's sequence.
bool write_recording(const std::filesystem::path& path, const recording_plan& plan, int rows)
{
    std::vector<ride_sample> samples;
    samples.reserve(static_cast<std::size_t>(rows));
    ride_model ride(plan.ride_seed);
    for (int i = 0; i < rows; ++i)
        samples.push_back(ride.next());
    random_source random(plan.ride_seed ^ 0x5eed);
    const std::vector<lap_summary> laps = plan_laps(plan, rows, random);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    {
        // The writers run in file order; write_note and write_laps share random, so swapping them
        // changes the notes.
        hrm_text out(file, plan.crlf);
        write_params(out, plan, rows);
        write_note(out, plan, random);
        write_laps(out, laps, samples, random);
        write_summaries(out, samples);
        write_zones_and_trip(out, plan, samples);
        write_samples(out, samples);
    }
    const bool written = std::ferror(file) == 0;
    // False on any stream error or a failed close; fclose is called either way.
    return std::fclose(file) == 0 && written;
}

// Exact, case-sensitive match; an unknown name gives nullptr.
const workload_shape* find_workload(const char* name)
{
    for (const workload_shape& shape : workloads) {
        if (std::strcmp(shape.name, name) == 0)
            return &shape;
    }
    return nullptr;
}

int usage()
{
    std::fputs("usage: make_workload WORKLOAD DIRECTORY [SEED]\nworkloads:", stderr);
    for (const workload_shape& shape : workloads)
        std::fprintf(stderr, " %s (%i files of %i rows)", shape.name, shape.files, shape.rows);
    std::fputc('\n', stderr);
    // Exit status 2 for bad arguments, apart from 1 for file errors.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
        return usage();
    const workload_shape* shape = find_workload(argv[1]);
    if (shape == nullptr)
        return usage();
    // Without a seed argument the seed is 1; text that is not a number gives 0 through strtoull.
    const std::uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const std::filesystem::path directory = argv[2];
    std::error_code error;
    // An existing directory is not an error; files already in it are overwritten by name.
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "make_workload: cannot create %s: %s\n", directory.c_str(), error.message().c_str());
        return 1;
    }
    const std::vector<recording_plan> plans = plan_recordings(*shape, seed);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        char name[32];
        // Five-digit numbering keeps names in order up to 99999 files, which covers the 20000 of
        // many.
        std::snprintf(name, sizeof name, "ride-%05zu.hrm", i + 1);
        // Stops at the first failure, leaving the files written so far.
        if (!write_recording(directory / name, plans[i], shape->rows)) {
            std::fprintf(stderr, "make_workload: cannot write %s\n", (directory / name).c_str());
            return 1;
        }
    }
    std::printf(
        "%s: %i files, %lld samples\n", shape->name, shape->files, static_cast<long long>(shape->files) * shape->rows);
    return 0;
}
