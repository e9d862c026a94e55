#include "input_file.h"

#include <windows.h>

#include "device_name_windows.h"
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
// a file on disk, which rules out pipes and devices by other names.
bool input_file::open_regular(const char* path)
{
    if (names_a_device(path))
        return false;
    const HANDLE opened =
        CreateFileW(utf16_from_utf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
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
