#include "startup.h"

#include <memory>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "utf16_windows.h"

namespace {

struct local_freer {
    void operator()(wchar_t** block) const { LocalFree(block); }
};

} // namespace

// The arguments are taken from the wide command line, since the narrow argv
// holds only the letters of the current code page. Standard output stays in
// the C runtime's text mode, which ends the console's lines with CR LF; the
// console shows the names' UTF-8 as letters. No error dialog box may stop a
// run, such as the one for a drive without a disk.
std::vector<std::string> start_up(int, char**)
{
    SetConsoleOutputCP(CP_UTF8);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    std::vector<std::string> arguments;
    int count = 0;
    const std::unique_ptr<wchar_t*, local_freer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(utf8_from_utf16(wide.get()[i]));
    return arguments;
}
