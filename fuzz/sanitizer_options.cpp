// The sanitizer settings that every fuzz target starts with; ASAN_OPTIONS
// can still change them.
//
// An input allocates far less than a megabyte, so a quarantine of a few
// megabytes still holds back every block freed while an input runs, which is
// where a use after free would come from. The default quarter of a gigabyte
// only keeps freed memory out of the caches and cost the reader target a
// third of its executions.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=4";
}
