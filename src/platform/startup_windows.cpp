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

// A console that serves this process alone was made for it: Explorer
// started it. Started from a Command Prompt, the prompt's process shares
// the console. Output that does not go to the console is read elsewhere,
// so such a run is taken as one from a script.
bool has_own_console_window()
{
    DWORD console_mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &console_mode))
        return false;
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

} // namespace

// The arguments are taken from the wide command line, since the narrow argv
// holds only the letters of the current code page. Standard output stays in
// the C runtime's text mode, which ends the console's lines with CR LF; the
// console shows the names' UTF-8 as letters. No error dialog box may stop a
// run, such as the one for a drive without a disk.
startup start_up(int, char**)
{
    SetConsoleOutputCP(CP_UTF8);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    std::vector<std::string> arguments;
    int count = 0;
    const std::unique_ptr<wchar_t*, local_freer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(utf8_from_utf16(wide.get()[i]));
    return {arguments, has_own_console_window()};
}
