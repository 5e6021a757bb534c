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

}  // namespace

void nameForAccessibility(HWND control, const wchar_t* name) {
    SetWindowTextW(control, name);
    const Com com;
    if (!com.ok()) return;
    // COM may already be set up by the host; either way this thread may use it.
    const HRESULT started = com.initialize(nullptr, COINIT_APARTMENTTHREADED);
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(com.create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                             reinterpret_cast<void**>(&services)))) {
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                 const_cast<LPWSTR>(name));
        services->Release();
    }
    // The annotation lives in the window, not in COM: nothing to keep.
    if (SUCCEEDED(started)) com.uninitialize();
}

}  // namespace kullerfeld::win32
