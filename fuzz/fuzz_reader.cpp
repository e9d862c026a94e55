// The reader on arbitrary bytes: whatever a file holds, reading it and writing
// the record must not crash or trip a sanitizer, and what the writer makes
// must read back into a record that is written to the same bytes.
#include <cstddef>
#include <cstdint>

#include "fileinfo.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepare_file_target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = fuzz::scratch() / "input.hrm";
    const auto first = fuzz::scratch() / "first.hrm";
    const auto second = fuzz::scratch() / "second.hrm";
    fuzz::write_bytes(input, data, size);
    {
        fileinfo record;
        if (record.read_file(input.c_str()) != 0)
            fuzz::fail("a regular file could not be read");
        if (record.write_file(first.c_str()) != 0)
            fuzz::fail("a record could not be written");
    }
    fuzz::check_fixed_point(first, second);
    return 0;
}
