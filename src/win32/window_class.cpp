#include "window_class.h"

namespace kullerfeld::win32 {

void registerWindowClass(const WindowClass& spec, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = spec.style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    if (spec.icon != 0) {
        wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(spec.icon));
        wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(spec.icon), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    if (spec.arrowCursor) wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = spec.background;
    wc.lpszClassName = spec.name;
    RegisterClassExW(&wc);
}

}  // namespace kullerfeld::win32
