// Names cross into the Windows API as UTF-16 and come back as UTF-8.
#pragma once

#include <string>

std::wstring utf16_from_utf8(const char* text);
std::string utf8_from_utf16(const wchar_t* text);
