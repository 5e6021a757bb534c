#pragma once

// A window procedure that hands each message to the C++ object owning the
// window. The object passes itself as CreateWindowExW's last argument; from
// WM_NCCREATE on, its `hwnd_` is the window and its `onMessage` gets every
// message, until WM_NCDESTROY, when `hwnd_` is null again. Messages before
// WM_NCCREATE (a top-level window gets WM_GETMINMAXINFO first) and after
// WM_NCDESTROY have no object to go to: Windows handles them. An owner with
// a `windowDestroyed()` has it called at WM_NCDESTROY, after `hwnd_` is
// null; the object may not be destroyed there.
//
// The owner names `friend class WindowBinding<Owner>;` and registers its
// class with `WindowBinding<Owner>::proc`.

#include <windows.h>

namespace kullerfeld::win32 {

template <class Owner>
class WindowBinding {
public:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* owner = static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            owner->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        }
        auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!owner) return DefWindowProcW(hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            owner->hwnd_ = nullptr;
            if constexpr (requires { owner->windowDestroyed(); }) owner->windowDestroyed();
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        return owner->onMessage(message, wParam, lParam);
    }
};

}  // namespace kullerfeld::win32
