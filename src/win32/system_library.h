#pragma once

// A system library's function, the library loaded the first time one of
// its functions is asked for and kept from then on: only an export needs
// COM, the imaging component and Media Foundation, and a start of the
// program should not wait for them.

#include <windows.h>

namespace kullerfeld::win32 {

// The function `name` of `library` as `F`, or null where it cannot be had.
template <typename F>
[[nodiscard]] F systemFunction(const wchar_t* library, const char* name) {
    const HMODULE module = LoadLibraryW(library);  // counted: loaded once, kept
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace kullerfeld::win32
