#include "accessible_name.h"

#include <initguid.h>  // the property GUIDs below are defined here, once
#include <objbase.h>
#include <oleacc.h>

namespace kullerfeld::win32 {

namespace {

// COM is loaded when the name is given, not at start: the window's first
// paint does not wait for it.
struct Com {
    HMODULE module = LoadLibraryW(L"ole32.dll");
    decltype(&CoInitializeEx) initialize = proc<decltype(&CoInitializeEx)>("CoInitializeEx");
    decltype(&CoCreateInstance) create = proc<decltype(&CoCreateInstance)>("CoCreateInstance");
    decltype(&CoUninitialize) uninitialize = proc<decltype(&CoUninitialize)>("CoUninitialize");

    template <typename F>
    F proc(const char* name) const {
        return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    }
    [[nodiscard]] bool ok() const { return initialize && create && uninitialize; }
};

void annotate(HWND control, MSAAPROPID property, const wchar_t* value) {
    const Com com;
    if (!com.ok()) return;
    // COM may already be set up by the host; either way this thread may use it.
    const HRESULT started = com.initialize(nullptr, COINIT_APARTMENTTHREADED);
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(com.create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                             reinterpret_cast<void**>(&services)))) {
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                                 const_cast<LPWSTR>(value));
        services->Release();
    }
    // The annotation lives in the window, not in COM: nothing to keep.
    if (SUCCEEDED(started)) com.uninitialize();
}

}  // namespace

void nameForAccessibility(HWND control, const wchar_t* name) {
    SetWindowTextW(control, name);
    annotate(control, PROPID_ACC_NAME, name);
}

void nameButtonForAccessibility(HWND button, const wchar_t* name) { annotate(button, PROPID_ACC_NAME, name); }

void describeForAccessibility(HWND control, const wchar_t* description) {
    annotate(control, PROPID_ACC_DESCRIPTION, description);
}

HWND alertScreenReaders(HWND parent, const wchar_t* text, POINT at) {
    HWND note = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, at.x, at.y, 0, 0,
                                parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (note) NotifyWinEvent(EVENT_SYSTEM_ALERT, note, OBJID_CLIENT, CHILDID_SELF);
    return note;
}

}  // namespace kullerfeld::win32
