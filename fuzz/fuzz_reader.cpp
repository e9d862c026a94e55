// The reader on arbitrary bytes: whatever a file holds, reading it and writing
// the record must not crash or trip a sanitizer, and what the writer makes
// must read back into a record that is written to the same bytes. All in
// memory, so that a core tries tens of thousands of inputs a second.
#include <cstddef>
#include <cstdint>
#include <string>

#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string written;
    fuzz::rewrite(std::string(reinterpret_cast<const char*>(data), size), written);
    fuzz::check_fixed_point(written);
    return 0;
}
