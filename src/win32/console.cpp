/*
 * Delivers the program's messages and converts text between UTF-16 and UTF-8. tell() tries the
 * standard handle first, then the parent's console through joinParentConsole(), and falls back to
 * a message box. Text for a pipe or file passes through toUtf8() on the way.
 */
#include "console.h"

#include <windows.h>

namespace kullerfeld::win32 {

namespace {

// Set once joining has worked; a failed try leaves it false, so the next call tries again.
bool attached = false;

bool usable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN; }

}  // namespace

// The first call measures, the second fills. Lengths are passed explicitly, so no terminator is
// counted: L"ä" is one unit in and two bytes out. Empty text returns early because the API treats
// a length of 0 as an error.
std::string toUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// The system allocates the buffer, hence the LocalFree. A code it has no text for, say 99999,
// becomes "error 99999".
std::wstring describeError(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n ? std::wstring(text, n) : L"error " + std::to_wstring(code);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.pop_back();
    }
    return message;
}

bool joinParentConsole() {
    if (!attached) attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    return attached;
}

void tell(Stream stream, const std::wstring& text) {
    const DWORD which = stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    // Handles given by whoever started the program: a pipe, a file, or a
    // console it shares.
    HANDLE h = GetStdHandle(which);
    if (!usable(h) && joinParentConsole()) {
        h = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                        nullptr);
    }
    if (usable(h)) {
        DWORD mode = 0;
        DWORD written = 0;
        // This succeeds only for a console, which takes UTF-16 directly; a pipe or file gets UTF-8
        // bytes.
        if (GetConsoleMode(h, &mode)) {
            WriteConsoleW(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        } else {
            const std::string bytes = toUtf8(text);
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
        return;
    }
    const UINT icon = stream == Stream::Output ? UINT{MB_ICONINFORMATION} : UINT{MB_ICONERROR};
    MessageBoxW(nullptr, text.c_str(), L"Kullerfeld", MB_OK | icon);
}

}  // namespace kullerfeld::win32
