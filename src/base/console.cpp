#include "console.h"

#include <charconv>

console& console::say(std::string_view text)
{
    if (stream != nullptr)
        std::fwrite(text.data(), 1, text.size(), stream);
    else
        kept.append(text);
    return *this;
}

console& console::say_int(long long value)
{
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return say(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

console& console::say_quoted(std::string_view text)
{
    return say("\"").say(text).say("\"");
}

void console::repeat(const console& other)
{
    say(other.kept);
}

void console::clear()
{
    kept.clear();
}

bool console::flush()
{
    if (stream == nullptr)
        return true;
    return std::fflush(stream) == 0 && !std::ferror(stream);
}
