/*
 * Turns a WindowClass into the WNDCLASSEXW that Windows registers, under the executable's own
 * module, where the icons are also looked up.
 */
#include "window_class.h"

namespace kullerfeld::win32 {

void registerWindowClass(const WindowClass& wanted, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = wanted.style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    if (wanted.icon != 0) {
        wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(wanted.icon));
        // LoadIconW gives the standard large size, so the small icon is loaded separately at the
        // system's measures.
        wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(wanted.icon), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    if (wanted.arrowCursor) wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = wanted.background;
    wc.lpszClassName = wanted.name;
    RegisterClassExW(&wc);
}

}  // namespace kullerfeld::win32
