#include "input_file.h"

#include <windows.h>

#include "device_name_windows.h"
#include "file_error.h"
#include "utf16_windows.h"

namespace {

HANDLE handle_of(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

input_file::~input_file()
{
    if (handle != -1)
        CloseHandle(handle_of(handle));
}

// A device name is refused before it is opened: opening a serial port or
// the console may wait, and reading one would. What is opened must still be
// a file on disk, which rules out pipes and devices by other names. A folder
// is told apart first: Windows refuses to open it with "access denied",
// which would be the wrong reason.
bool input_file::open_regular(const char* path, std::string& why_not)
{
    why_not = file_reason::not_regular;
    if (names_a_device(path))
        return false;
    const std::wstring wide_path = utf16_from_utf8(path);
    const DWORD attributes = GetFileAttributesW(wide_path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        why_not = file_reason::is_a_folder;
        return false;
    }
    const HANDLE opened =
        CreateFileW(wide_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        why_not = last_file_error();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(opened) != FILE_TYPE_DISK || !GetFileInformationByHandle(opened, &information)
        || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(opened);
        return false;
    }
    handle = reinterpret_cast<std::intptr_t>(opened);
    return true;
}

long input_file::read_some(char* buffer, std::size_t size)
{
    const DWORD asked = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(handle_of(handle), buffer, asked, &got, nullptr))
        return -1;
    return static_cast<long>(got);
}
