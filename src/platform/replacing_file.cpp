/*
 * Passes writes to the output_file until one fails; later data is then dropped, and commit refuses
 * to move the file.
 */
#include "replacing_file.h"

replacing_file::replacing_file(const char* target_path, file_content content)
    : file(target_path, content), failed(!file.is_open())
{
}

bool replacing_file::take(const char* data, std::size_t size)
{
    if (!failed && !file.write(data, size))
        failed = true;
    return !failed;
}

bool replacing_file::commit()
{
    return !failed && file.replace_target();
}
