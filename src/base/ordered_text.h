// Text made in numbered blocks on several threads and written in the order
// of the blocks, for writers of long files whose rows can be formatted
// apart.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "ordered_work.h"
#include "output_buffer.h"

class ordered_text {
public:
    // Blocks of at most block_bytes bytes, formatted on up to thread_count
    // threads. Every thread and buffer is set up here, so that the caller
    // can create its output after: running out of memory then never leaves
    // a part-written output behind.
    ordered_text(unsigned thread_count, std::size_t block_bytes);
    ordered_text(const ordered_text&) = delete;
    ordered_text& operator=(const ordered_text&) = delete;

    // Calls format(block, text) for every block below count, on the worker
    // threads; format writes at most block_bytes bytes at text and returns
    // how many. The blocks' texts go into out in the order of the blocks.
    template <typename formatter>
    void write(std::size_t count, formatter& format, output_buffer& out)
    {
        auto to_out = [&out](const char* text, std::size_t size) { out.write(text, size); };
        write(count, format, to_out);
    }

    // As above, but hands the blocks' texts in order to take(text, size), on
    // the calling thread, for a writer that does more with them than copy
    // them out (a checksum over the whole file, say).
    template <typename formatter, typename taker>
    void write(std::size_t count, formatter& format, taker& take)
    {
        auto make = [this, &format](std::size_t block) {
            slot& text = slots[block % slots.size()];
            text.size = format(block, text.bytes.get());
        };
        auto hand_over = [this, &take](std::size_t block) {
            const slot& text = slots[block % slots.size()];
            take(static_cast<const char*>(text.bytes.get()), text.size);
        };
        work.perform(count, make, hand_over);
    }

private:
    struct slot {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    ordered_work work;
    std::vector<slot> slots;
};
