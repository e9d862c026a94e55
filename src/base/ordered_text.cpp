#include "ordered_text.h"

namespace {

// Two blocks a thread: one being formatted while the other waits its turn to
// be written. One thread formats and writes each block in turn.
std::size_t slots_for(unsigned thread_count)
{
    return thread_count < 2 ? 1 : 2 * std::size_t{thread_count};
}

} // namespace

ordered_text::ordered_text(unsigned thread_count, std::size_t block_bytes)
    : work(thread_count, slots_for(thread_count)), slots(slots_for(thread_count))
{
    for (slot& text : slots)
        text.bytes.reset(new char[block_bytes]);
}
