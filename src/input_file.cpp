/*
 * Grows a file buffer by swapping in a larger one that keeps its bytes.
 */
#include "input_file.h"

#include <cstring>

void file_contents::reserve(std::size_t new_capacity)
{
    std::unique_ptr<char[]> larger(new char[new_capacity]);
    if (size > 0)
        std::memcpy(larger.get(), bytes.get(), size);
    bytes = std::move(larger);
    capacity = new_capacity;
}
