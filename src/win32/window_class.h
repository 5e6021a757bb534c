#pragma once

// The program's window classes, each registered once, the first time a
// window of it is made, with the icons of the program's resources.

#include <windows.h>

#include "window_binding.h"

namespace kullerfeld::win32 {

// The icons' resource numbers (kullerfeld.rc.in): the program's own, and a
// recording's, which the player windows show.
inline constexpr int ProgramIcon = 1;
inline constexpr int RecordingIcon = 2;

struct WindowClass {
    const wchar_t* name = nullptr;
    UINT style = 0;
    int icon = 0;              // a resource number; none for 0
    bool arrowCursor = false;  // else the window sets its cursor itself
    HBRUSH background = nullptr;
};

// Registers `wanted` with `proc` in this program's module.
void registerWindowClass(const WindowClass& wanted, WNDPROC proc);

// The class of `Owner`'s windows, registered the first time only, with the
// procedure that hands every message to its owner (window_binding.h).
template <class Owner>
void registerClassOf(const WindowClass& wanted) {
    static const bool registered = (registerWindowClass(wanted, WindowBinding<Owner>::proc), true);
    (void)registered;
}

}  // namespace kullerfeld::win32
