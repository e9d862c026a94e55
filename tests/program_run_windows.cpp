/*
 * Runs a program for the tests on Windows. start_program creates a pipe whose write end alone is
 * inherited, builds a quoted UTF-16 command line and starts the child with that write end as its
 * standard output, setting PULSEMELD_THREADS only around the creation. finish_program reads the
 * pipe on a second thread while it waits for the process with the run's time limit, terminates a
 * run that overstays, and turns CR LF back into LF.
 */
#include "program_run.h"

#include <thread>
#include <windows.h>

namespace {

std::wstring utf16(const std::string& text)
{
    // The byte count is enough room: each UTF-8 byte yields at most one UTF-16 unit. A failed
    // conversion gives an empty string.
    std::wstring wide(text.size(), L'\0');
    const int length = MultiByteToWideChar(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return wide;
}

// One argument quoted the way the C runtime and CommandLineToArgvW split a
// command line: backslashes double only before a quote.
std::wstring quoted(const std::wstring& argument)
{
    // Every argument is wrapped in quotes, so spaces and empty arguments survive as one argument
    // each.
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Example: a\"b gives a\\\"b: one backslash before a quote becomes three, the last one
        // escaping the quote. Backslashes before any other character stay as they are.
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

// Drops a CR only when a LF follows it directly: "a\r\r\n" becomes "a\r\n", and a lone "\r" is
// kept.
std::string without_carriage_returns_before_line_feeds(const std::string& text)
{
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    }
    return lines;
}

} // namespace

started_run start_program(
    const std::string& program, const std::vector<std::string>& arguments, const run_options& options)
{
    const started_run failed{-1, -1, 0};
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherited, 0))
        return failed;
    // The child gets only the write end; it must not hold the read end.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    std::wstring command_line = quoted(utf16(program));
    for (const std::string& argument : arguments)
        command_line += L" " + quoted(utf16(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // The child starts without standard input.
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // The child inherits the environment as it is when it starts, so the
    // setting is made for that moment only.
    if (!options.threads.empty())
        SetEnvironmentVariableW(L"PULSEMELD_THREADS", utf16(options.threads).c_str());
    // Inheritance must be on, or the pipe's write end would not reach the child as its standard
    // output.
    const bool started = CreateProcessW(
        utf16(program).c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    if (!options.threads.empty())
        SetEnvironmentVariableW(L"PULSEMELD_THREADS", nullptr);
    // Closed whether or not the start succeeded; once the child exits, no write end is left and
    // the reader thread's ReadFile ends.
    CloseHandle(write_end);
    if (!started) {
        CloseHandle(read_end);
        return failed;
    }
    // Only the process handle is needed to wait and to read the exit code.
    CloseHandle(process.hThread);
    return {reinterpret_cast<std::intptr_t>(process.hProcess), reinterpret_cast<std::intptr_t>(read_end),
        options.timeout_seconds};
}

// The output is read on another thread while this one keeps the time, so
// that a hung run neither fills the pipe nor stalls the test.
run_result finish_program(const started_run& run)
{
    run_result result{"", "", -1, false};
    if (run.process == -1)
        return result;
    const auto process = reinterpret_cast<HANDLE>(run.process);
    const auto output = reinterpret_cast<HANDLE>(run.output);
    // raw_output is written only by this thread until the join below.
    std::thread reader([output, &result] {
        char buffer[65536];
        DWORD got = 0;
        while (ReadFile(output, buffer, sizeof buffer, &got, nullptr) && got > 0)
            result.raw_output.append(buffer, got);
    });
    // The limit in seconds becomes milliseconds; 0 waits without limit.
    const DWORD wait = run.timeout_seconds > 0 ? run.timeout_seconds * 1000 : INFINITE;
    if (WaitForSingleObject(process, wait) == WAIT_TIMEOUT) {
        TerminateProcess(process, 1);
        // Waiting for the end closes the child's write end, so the reader thread can finish before
        // the join.
        WaitForSingleObject(process, INFINITE);
        result.timed_out = true;
    }
    reader.join();
    CloseHandle(output);
    DWORD exit_code = 0;
    // After a timeout the code 1 given to TerminateProcess is not reported; exit_status stays -1.
    if (!result.timed_out && GetExitCodeProcess(process, &exit_code))
        result.exit_status = static_cast<int>(exit_code);
    CloseHandle(process);
    result.output = without_carriage_returns_before_line_feeds(result.raw_output);
    return result;
}
