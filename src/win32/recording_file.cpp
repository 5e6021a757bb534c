#include "recording_file.h"

#include <windows.h>

#include "console.h"

namespace kullerfeld::win32 {

LoadedRecording loadRecording(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {std::nullopt, L"kullerfeld-replay: cannot read \"" + path + L"\": it is a directory\n"};
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {std::nullopt, L"kullerfeld-replay: cannot open \"" + path + L"\"\n"};
    std::string text;
    char chunk[1 << 16];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0) text.append(chunk, got);
    CloseHandle(file);
    if (!ok) return {std::nullopt, L"kullerfeld-replay: cannot open \"" + path + L"\"\n"};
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
