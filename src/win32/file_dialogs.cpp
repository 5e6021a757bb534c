#include "file_dialogs.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "command_line/messages.h"
#include "console.h"
#include "keyboard/window_keys.h"
#include "shell_library.h"

namespace kullerfeld::win32 {

namespace {

// The dialogs' library and COM's, loaded at the first dialog: nothing
// before it needs them.
template <typename F>
F function(const wchar_t* library, const char* name) {
    const HMODULE module = LoadLibraryW(library);
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Room for the names a dialog gives back: many long names at once.
constexpr DWORD NameRoom = 1 << 16;

// The thread of the save dialog that is open, 0 while none is.
std::atomic<DWORD> saveThread{0};

BOOL CALLBACK raise(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    SetForegroundWindow(window);
    return FALSE;
}

// A dialog's thread, with COM as the explorer's dialogs want it.
class DialogThread {
public:
    DialogThread() {
        static const auto initialize = function<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
        initialized_ = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    ~DialogThread() {
        static const auto uninitialize = function<decltype(&CoUninitialize)>(L"ole32.dll", "CoUninitialize");
        if (initialized_ && uninitialize) uninitialize();
    }
    DialogThread(const DialogThread&) = delete;
    DialogThread& operator=(const DialogThread&) = delete;

private:
    bool initialized_ = false;
};

std::wstring documentsFolder() {
    static const auto known = shellFunction<decltype(&SHGetKnownFolderPath)>("SHGetKnownFolderPath");
    static const auto release = function<decltype(&CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
    if (!known) return {};
    wchar_t* path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(known(FOLDERID_Documents, 0, nullptr, &path)) && path) folder = path;
    if (path && release) release(path);
    return folder;
}

std::wstring proposedName() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return fromUtf8(keyboard::recordingFileName(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond));
}

// The system's save dialog on this thread, whose COM the caller holds
// (ending it can take a while: whoever waits for the answer is told
// first), in the documents folder, offering `name`: the name chosen, or
// none where it was cancelled (or the dialog cannot be had). `types` is the
// dialog's filter, `extension` what a name without one gets.
std::optional<std::wstring> askSaveName(const std::wstring& name, const wchar_t* types, const wchar_t* title,
                                        const wchar_t* extension) {
    static const auto ask = function<decltype(&GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    if (!ask) return std::nullopt;
    const std::wstring folder = documentsFolder();
    std::wstring file(NameRoom, L'\0');
    file.replace(0, name.size(), name);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = types;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = NameRoom;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = extension;
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    if (!ask(&dialog)) return std::nullopt;
    return std::wstring(file.c_str());
}

void askAndSave(const std::string& session, const std::wstring& name) {
    DialogThread com;
    const std::optional<std::wstring> chosen = askSaveName(name, L"Recordings (*.replay)\0*.replay\0", SaveTitle, L"replay");
    if (!chosen) return;  // cancelled
    const std::wstring& path = *chosen;
    std::wstring why;
    if (writeWhole(path, session, why)) return;
    const std::wstring told = fromUtf8(command_line::cannotSave(toUtf8(path), toUtf8(why)));
    MessageBoxW(nullptr, told.c_str(), L"Kullerfeld", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

}  // namespace

void saveAside(std::string session) {
    if (const DWORD open = saveThread.load()) {
        EnumThreadWindows(open, raise, 0);
        return;
    }
    // The name for the moment of the key, not of the thread's start.
    std::thread([session = std::move(session), name = proposedName()] {
        DWORD none = 0;
        // A second Ctrl+S before this thread got here saves nothing more.
        if (!saveThread.compare_exchange_strong(none, GetCurrentThreadId())) return;
        askAndSave(session, name);
        saveThread.store(0);
    }).detach();
}

void openAside(HWND answerTo) {
    std::thread([answerTo] {
        static const auto ask = function<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
        if (!ask) return;
        DialogThread com;
        std::wstring list(NameRoom, L'\0');
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.lpstrFilter = L"Recordings (*.replay)\0*.replay\0All files (*.*)\0*.*\0";
        dialog.lpstrFile = list.data();
        dialog.nMaxFile = NameRoom;
        dialog.lpstrTitle = OpenTitle;
        dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST;
        if (!ask(&dialog)) return;
        auto paths = std::make_unique<std::vector<std::wstring>>(chosenFiles(list.c_str()));
        if (paths->empty()) return;
        // The window's own thread opens them; a window closed meanwhile
        // takes none.
        if (PostMessageW(answerTo, FilesChosen, 0, reinterpret_cast<LPARAM>(paths.get()))) paths.release();
    }).detach();
}

void chooseExportAside(HWND answerTo, std::wstring name) {
    std::thread([answerTo, name = std::move(name)] {
        // What Windows itself can encode; the type chosen gives a name
        // without one its extension. Cancelled, the window hears so too: it
        // asks again at the next Ctrl+E.
        DialogThread com;
        const std::optional<std::wstring> path = askSaveName(
            name, L"GIF picture (*.gif)\0*.gif\0MP4 video (*.mp4)\0*.mp4\0", ExportTitle, L"gif");
        auto chosen = std::make_unique<std::wstring>(path.value_or(L""));
        if (PostMessageW(answerTo, ExportChosen, 0, reinterpret_cast<LPARAM>(chosen.get()))) chosen.release();
    }).detach();
}

std::wstring takeExportName(LPARAM lParam) {
    const std::unique_ptr<std::wstring> name(reinterpret_cast<std::wstring*>(lParam));
    return name ? std::move(*name) : std::wstring{};
}

std::vector<std::wstring> takeChosen(LPARAM lParam) {
    const std::unique_ptr<std::vector<std::wstring>> paths(reinterpret_cast<std::vector<std::wstring>*>(lParam));
    return paths ? std::move(*paths) : std::vector<std::wstring>{};
}

std::vector<std::wstring> chosenFiles(const wchar_t* list) {
    std::vector<std::wstring> out;
    if (!list || !*list) return out;
    std::wstring folder = list;
    const wchar_t* name = list + folder.size() + 1;
    if (!*name) return {folder};  // one file, named in full
    // A folder at the top of a drive ends in its separator already.
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    for (; *name; name += wcslen(name) + 1) out.push_back(folder + name);
    return out;
}

bool writeWhole(const std::wstring& path, std::string_view text, std::wstring& why) {
    const std::wstring beside = path + L".saving";
    HANDLE file = CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = describeError(GetLastError());
        return false;
    }
    bool whole = true;
    while (whole && !text.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        whole = WriteFile(file, text.data(), chunk, &written, nullptr) != 0;
        text.remove_prefix(written);
    }
    // On the disk before it takes the old file's place.
    whole = whole && FlushFileBuffers(file);
    if (!whole) why = describeError(GetLastError());
    CloseHandle(file);
    if (whole && !MoveFileExW(beside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        why = describeError(GetLastError());
        whole = false;
    }
    if (!whole) DeleteFileW(beside.c_str());
    return whole;
}

}  // namespace kullerfeld::win32
