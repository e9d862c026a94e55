#include "sport.h"

#include "smode.h"

namespace {

// The seventh character of an SMode marks data recorded on a bike.
constexpr int cycling_flag_position = 6;

} // namespace

sport sport_of(const recording& joined, std::optional<sport> chosen)
{
    if (chosen)
        return *chosen;
    const char* const smode = joined.params.smode;
    const bool cycling = read_smode(smode).known && smode[cycling_flag_position] == '1';
    return cycling ? sport::cycling : sport::other;
}
