/*
 * Converts null-terminated text between UTF-8 and UTF-16 with the Windows conversion calls: one
 * call measures the result, a second fills a string of that size.
 */
#include "utf16_windows.h"

#include <windows.h>

std::wstring utf16_from_utf8(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    // With -1 as the input length, the count includes the terminating null (3 for "ab"). That null
    // is dropped so the string holds only the text.
    wide.pop_back();
    return wide;
}

std::string utf8_from_utf16(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}
