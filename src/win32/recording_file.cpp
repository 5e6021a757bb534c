#include "recording_file.h"

#include <windows.h>

#include "console.h"
#include "script/line_error.h"

namespace kullerfeld::win32 {

LoadedRecording loadRecording(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {std::nullopt, fromUtf8(replay::isADirectory(toUtf8(path)))};
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {std::nullopt, fromUtf8(replay::cannotOpen(toUtf8(path)))};
    // One read of the whole size: a recording of an hour is megabytes, and
    // every read is a call into the system (under Wine, a trip to its server).
    std::string text;
    // Something without a size (a pipe) is read in steps.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || size.QuadPart > 0x7fffffff) size.QuadPart = 0;
    // A byte more than the size: the read that finds the end then needs no
    // larger buffer (and no copy of megabytes into it).
    text.resize(static_cast<std::size_t>(size.QuadPart) + 1);
    std::size_t have = 0;
    DWORD got = 0;
    bool ok = true;
    // A file that grew since is read on to its end; one that shrank, to its new end.
    for (;;) {
        if (have == text.size()) text.resize(have + (1 << 16));
        ok = ReadFile(file, text.data() + have, static_cast<DWORD>(text.size() - have), &got, nullptr) != 0;
        if (!ok || got == 0) break;
        have += got;
    }
    text.resize(have);
    CloseHandle(file);
    if (!ok) return {std::nullopt, fromUtf8(replay::cannotOpen(toUtf8(path)))};
    player::Player::Loaded loaded = player::Player::load(text);
    if (!loaded.player) {
        std::wstring message = fromUtf8(loaded.error);
        if (message.empty() || message.back() != L'\n') message += L'\n';
        return {std::nullopt, message};
    }
    return {std::move(loaded.player), {}};
}

std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace kullerfeld::win32
