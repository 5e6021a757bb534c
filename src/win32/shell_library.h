#pragma once

// The shell's library (shell32), loaded the first time one of its functions
// is asked for and kept from then on: nothing before the first paint needs
// it, and loading it is a good part of a start under Wine.

#include <windows.h>

namespace kullerfeld::win32 {

[[nodiscard]] inline HMODULE shellLibrary() {
    static const HMODULE shell = LoadLibraryW(L"shell32.dll");
    return shell;
}

// The shell's function `name` as `F`, or null where it cannot be had.
template <typename F>
[[nodiscard]] F shellFunction(const char* name) {
    const HMODULE shell = shellLibrary();
    return shell ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(shell, name))) : nullptr;
}

}  // namespace kullerfeld::win32
