// The floor for dragging in a Win32 window: a plain window of the game's
// client size showing the centre block on the background, which a press
// inside it drags. Each WM_MOUSEMOVE moves the block by the pointer's
// delta and invalidates the old and the new place together; WM_PAINT
// fills. Nothing else (no timer, no ball). bench/drag_latency.sh measures
// it under Wine beside the game.

#include <windows.h>
#include <windowsx.h>

#include "playfield/design.h"

namespace {

namespace design = kullerfeld::design;

int pixels(float twips) { return static_cast<int>(twips / design::TwipsPerPixel); }

// design colours are 0x00BBGGRR, as COLORREF is.
RECT block{pixels(design::Hind[2].Left), pixels(design::Hind[2].Top),
           pixels(design::Hind[2].Left) + pixels(design::Hind[2].Width),
           pixels(design::Hind[2].Top) + pixels(design::Hind[2].Height)};
POINT last{};
bool dragging = false;

void paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH fill = CreateSolidBrush(design::HindFill[2]);
    HBRUSH background = CreateSolidBrush(design::BackColor);
    FillRect(dc, &block, fill);
    // The background around the block only, so that no pixel of the block
    // is ever background on the way.
    ExcludeClipRect(dc, block.left, block.top, block.right, block.bottom);
    FillRect(dc, &paint.rcPaint, background);
    DeleteObject(fill);
    DeleteObject(background);
    EndPaint(window, &paint);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills everything
    case WM_LBUTTONDOWN: {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        dragging = PtInRect(&block, at) != 0;
        last = at;
        if (dragging) SetCapture(window);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!dragging) return 0;
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT both = block;
        OffsetRect(&block, at.x - last.x, at.y - last.y);
        last = at;
        UnionRect(&both, &both, &block);
        InvalidateRect(window, &both, FALSE);
        return 0;
    }
    case WM_LBUTTONUP:
        dragging = false;
        ReleaseCapture();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = L"PlainDrag";
    if (!RegisterClassW(&windowClass)) return 1;

    constexpr DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame{0, 0, pixels(design::ClientWidth), pixels(design::ClientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, L"PlainDrag", L"Plain drag", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                  nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
