#pragma once

// A window's client area as screen readers see it: the object the system
// makes for it (its role, state, place, focus and children as the system
// keeps them) with a name and a description of the program's own. The
// name stays; the description is what the program last said, and each new
// one is announced as a change of it.
//
// The window answers WM_GETOBJECT through answer(). COM and the
// accessibility library are loaded on the first question, which comes only
// when something (a screen reader) asks: the first paint never waits for
// them.

#include <windows.h>

#include <memory>
#include <string>

namespace kullerfeld::win32 {

class ClientAccessible {
public:
    ClientAccessible(HWND window, std::wstring name);

    // Answers WM_GETOBJECT for the client area into `result`; false for
    // any other object, which DefWindowProc answers.
    bool answer(WPARAM wParam, LPARAM lParam, LRESULT& result);

    // A new description, announced as a change of it.
    void describe(std::wstring description);
    [[nodiscard]] const std::wstring& description() const;

    struct Texts {
        std::wstring name;
        std::wstring description;
    };

private:
    HWND hwnd_;
    // Shared with every object handed out: a screen reader may hold one
    // after the window has gone.
    std::shared_ptr<Texts> texts_;
};

}  // namespace kullerfeld::win32
