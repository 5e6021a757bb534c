#include "accessible_name.h"

#include <initguid.h>  // the property GUIDs below are defined here, once
#include <objbase.h>
#include <oleacc.h>

namespace kullerfeld::win32 {

void nameForAccessibility(HWND control, const wchar_t* name) {
    SetWindowTextW(control, name);
    // COM may already be set up by the host; either way this thread may use it.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                   reinterpret_cast<void**>(&services)))) {
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                 const_cast<LPWSTR>(name));
        services->Release();
    }
    // The annotation lives in the window, not in COM: nothing to keep.
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace kullerfeld::win32
