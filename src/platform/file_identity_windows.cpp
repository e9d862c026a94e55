#include "file_identity.h"

#include <windows.h>

#include "device_name_windows.h"
#include "utf16_windows.h"

namespace {

// Opened for no access at all, which reads the file's information without
// disturbing anyone who has it open. A device name is never opened: a
// serial port may wait.
std::optional<file_identity> identity_at(const std::string& path, DWORD link_flag)
{
    if (names_a_device(path.c_str()))
        return std::nullopt;
    const HANDLE opened =
        CreateFileW(utf16_from_utf8(path.c_str()).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | link_flag, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileType(opened) == FILE_TYPE_DISK && GetFileInformationByHandle(opened, &information);
    CloseHandle(opened);
    if (!known)
        return std::nullopt;
    return file_identity{information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

} // namespace

std::optional<file_identity> identity_of_file(const std::string& path)
{
    return identity_at(path, 0);
}

std::optional<file_identity> identity_of_entry(const std::string& path)
{
    return identity_at(path, FILE_FLAG_OPEN_REPARSE_POINT);
}
