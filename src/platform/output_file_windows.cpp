#include "output_file.h"

#include <utility>
#include <windows.h>

#include "file_error.h"
#include "utf16_windows.h"

namespace {

HANDLE handle_of(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::string temporary_name_for(const std::string& target, unsigned attempt)
{
    const std::size_t separator = target.find_last_of("/\\");
    const std::size_t name_start = separator == std::string::npos ? 0 : separator + 1;
    const unsigned long long tag = GetTickCount64() * 1000003u + GetCurrentProcessId() * 7919u + attempt;
    return target.substr(0, name_start) + "." + target.substr(name_start) + "." + std::to_string(tag % 1000000);
}

// Returns false with the reason in why_not.
bool write_all(HANDLE file, const char* data, std::size_t size, std::string& why_not)
{
    while (size > 0) {
        DWORD written = 0;
        const DWORD asked = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        if (!WriteFile(file, data, asked, &written, nullptr)) {
            why_not = last_file_error();
            return false;
        }
        // A write that takes nothing of a file on disk has found no room.
        if (written == 0) {
            why_not = file_reason::no_space;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Why the target may not be replaced at all, checked before anything is
// written: a folder, or a read-only file. Windows refuses to replace a
// read-only file itself; the check says so also where the file system would
// let the move pass (under Wine, say), so that a file the user protected is
// kept everywhere. Empty when it may be replaced.
std::string refusal_of(const std::wstring& target)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return "";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return file_reason::is_a_folder;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? file_reason::read_only : "";
}

// The attributes that the new file takes from the file it replaces, as a
// POSIX file keeps its permissions: hidden, system and the archive and
// indexing marks. A new file is shown as a normal one.
DWORD attributes_kept_from(const std::wstring& target)
{
    constexpr DWORD kept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kept) == 0)
        return FILE_ATTRIBUTE_NORMAL;
    return attributes & kept;
}

} // namespace

// The new file is hidden, as its leading "." makes it on POSIX, so that one
// left over after a power cut does not clutter the folder; a name that
// another run took meanwhile is tried again with another tag.
output_file::output_file(const std::string& target_path, file_content kind) : target(target_path), content(kind)
{
    const std::string refusal = refusal_of(utf16_from_utf8(target.c_str()));
    if (!refusal.empty()) {
        fail(refusal);
        return;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = temporary_name_for(target, attempt);
        const HANDLE created = CreateFileW(utf16_from_utf8(temporary.c_str()).c_str(), GENERIC_WRITE, 0, nullptr,
            CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (created != INVALID_HANDLE_VALUE) {
            handle = reinterpret_cast<std::intptr_t>(created);
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            fail(last_file_error());
            return;
        }
    }
    fail(last_file_error());
}

void output_file::fail(std::string reason)
{
    if (failure.empty())
        failure = std::move(reason);
}

output_file::~output_file()
{
    remove();
}

void output_file::remove()
{
    if (handle == -1)
        return;
    CloseHandle(handle_of(handle));
    handle = -1;
    DeleteFileW(utf16_from_utf8(temporary.c_str()).c_str());
}

// Windows text files end their lines with CR LF; this is the one place
// where the tool's line feeds become that.
bool output_file::write(const char* data, std::size_t size)
{
    std::string why_not;
    if (content == file_content::bytes) {
        if (write_all(handle_of(handle), data, size, why_not))
            return true;
        fail(why_not);
        return false;
    }
    char translated[1 << 16];
    std::size_t used = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (used + 2 > sizeof translated) {
            if (!write_all(handle_of(handle), translated, used, why_not)) {
                fail(why_not);
                return false;
            }
            used = 0;
        }
        if (data[i] == '\n')
            translated[used++] = '\r';
        translated[used++] = data[i];
    }
    if (!write_all(handle_of(handle), translated, used, why_not)) {
        fail(why_not);
        return false;
    }
    return true;
}

// The data reaches the disk before the move, so that a power cut leaves
// either the old file or the whole new one; the file that takes the
// target's place is hidden no more.
bool output_file::replace_target()
{
    const HANDLE closing = handle_of(handle);
    handle = -1;
    const std::wstring from = utf16_from_utf8(temporary.c_str());
    const std::wstring to = utf16_from_utf8(target.c_str());
    FILE_BASIC_INFO shown{};
    shown.FileAttributes = attributes_kept_from(to);
    const bool finished =
        SetFileInformationByHandle(closing, FileBasicInfo, &shown, sizeof shown) != 0 && FlushFileBuffers(closing) != 0;
    if (!finished)
        fail(last_file_error());
    if (CloseHandle(closing) == 0 || !finished
        || !MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail(last_file_error());
        DeleteFileW(from.c_str());
        return false;
    }
    return true;
}
