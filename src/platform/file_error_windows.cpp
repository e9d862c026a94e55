#include "file_error.h"

#include <windows.h>

#include "utf16_windows.h"

namespace {

// The system's own text for an error, without the full stop and line end
// that Windows puts after it, as the console says it within a line.
std::string system_text(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return "error " + std::to_string(code);
    std::string said = utf8_from_utf16(text);
    LocalFree(text);
    while (!said.empty() && (said.back() == '.' || said.back() == '\r' || said.back() == '\n' || said.back() == ' '))
        said.pop_back();
    return said;
}

} // namespace

std::string last_file_error()
{
    switch (const DWORD code = GetLastError()) {
    case ERROR_ACCESS_DENIED:
        return file_reason::permission_denied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return file_reason::no_such_file;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return file_reason::no_space;
    case ERROR_WRITE_PROTECT:
        return file_reason::read_only;
    default:
        return system_text(code);
    }
}
