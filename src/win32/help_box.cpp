/*
 * Shows the program's key help in a window on a detached thread, at most one at a time. helpThread
 * holds the claim to that: the new thread takes it before it builds a HelpWindow, whose
 * constructor returns when the window has closed, and gives it back after. The constructor turns
 * the help sections into paragraphs with a static label each, layOut measures and places them and
 * sizes the window, and the message loop then feeds onMessage. Scrolling goes through scrollTo,
 * which relies on the heights and the line step layOut left in the members.
 */
#include "help_box.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "console.h"
#include "keyboard/keyboard_help.h"
#include "window_binding.h"
#include "window_class.h"
#include "window_keys.h"

namespace kullerfeld::win32 {

namespace {

// Average characters a line of the help holds.
constexpr int ReadableCharacters = 65;
// With no sizing border and no maximize box the user cannot change the size, so the text is
// wrapped anew only when the DPI changes. WS_VISIBLE is left out too: the window stays hidden
// until it is laid out.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The thread of the help that is open, 0 while none is.
std::atomic<DWORD> helpThread{0};

BOOL CALLBACK raise(HWND window, LPARAM) {
    SetForegroundWindow(window);
    return FALSE;  // the help is the thread's one top-level window
}

struct Paragraph {
    std::wstring text;
    bool heading = false;
    HWND label = nullptr;  // a static control: screen readers read it as it stands
};

class HelpWindow {
public:
    // The window made, shown and run until it closes; `opener` is the
    // thread of the window F1 was pressed in, whose windows Ctrl+Q closes.
    explicit HelpWindow(DWORD opener) : opener_(opener) {
        for (const keyboard::HelpSection& s : keyboard::helpSections(keyboard::KeyHost::Desktop)) {
            paragraphs_.push_back({fromUtf8(s.heading), true});
            for (const std::string& line : s.lines) paragraphs_.push_back({fromUtf8(line), false});
        }
        // Must come before the window is made, which takes its DPI awareness from the thread at
        // that moment.
        SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        registerClassOf<HelpWindow>({L"KullerfeldHelp", CS_HREDRAW | CS_VREDRAW, ProgramIcon, true,
                                     reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)});
        const std::wstring title = fromUtf8(std::string(keyboard::HelpTitle));
        // The 100 by 100 is only a start, as layOut sets the real size before the window is shown.
        // The result is read from hwnd_, which has to be set during this call through the `this`
        // handed over.
        CreateWindowExW(0, L"KullerfeldHelp", title.c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr,
                        nullptr, GetModuleHandleW(nullptr), this);
        if (!hwnd_) return;
        for (Paragraph& p : paragraphs_) {
            // Made without a size, since layOut gives each its place. SS_NOPREFIX shows an & as it
            // stands, as DT_NOPREFIX measures it there.
            p.label = CreateWindowExW(0, L"STATIC", p.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                                      0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        }
        layOut(GetDpiForWindow(hwnd_));
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        SetForegroundWindow(hwnd_);
        MSG msg;
        // Nothing in this class posts a quit message, so closing the window ends the loop by hwnd_
        // becoming null.
        while (hwnd_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    ~HelpWindow() { dropFonts(); }
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

private:
    friend class WindowBinding<HelpWindow>;

    // WM_SETFONT gives the labels the use of a font, not its ownership, so both are deleted here.
    // Nulling them keeps a later call from deleting them twice.
    void dropFonts() {
        if (body_) DeleteObject(body_);
        if (heading_) DeleteObject(heading_);
        body_ = heading_ = nullptr;
    }

    // The fonts, the width and every paragraph's place at `dpi`, and the
    // window sized to them (as high as the work area allows).
    void layOut(UINT dpi) {
        dpi_ = dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
        dropFonts();
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_);
        LOGFONTW font = metrics.lfMessageFont;
        body_ = CreateFontIndirectW(&font);
        font.lfWeight = FW_BOLD;
        // The height may be negative (a character height); scaling keeps its sign, so -12 becomes
        // -14.
        font.lfHeight = font.lfHeight * 6 / 5;
        heading_ = CreateFontIndirectW(&font);

        HDC dc = GetDC(hwnd_);
        const HGDIOBJ was = SelectObject(dc, body_);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        const int line = tm.tmHeight + tm.tmExternalLeading;
        // Also the step of one line when scrolling.
        margin_ = line;
        width_ = tm.tmAveCharWidth * ReadableCharacters;
        for (const Paragraph& p : paragraphs_) {
            SelectObject(dc, p.heading ? heading_ : body_);
            // Finds the widest word, as one wider than the line could not be wrapped. Two spaces
            // in a row only measure an empty word, and the last word puts `at` past the end.
            for (std::size_t at = 0; at < p.text.size();) {
                std::size_t end = p.text.find(L' ', at);
                if (end == std::wstring::npos) end = p.text.size();
                SIZE word{};
                GetTextExtentPoint32W(dc, p.text.c_str() + at, static_cast<int>(end - at), &word);
                width_ = std::max(width_, static_cast<int>(word.cx));
                at = end + 1;
            }
        }
        int y = margin_;
        for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
            const Paragraph& p = paragraphs_[i];
            if (p.heading && i > 0) y += line / 2;
            SelectObject(dc, p.heading ? heading_ : body_);
            RECT r{0, 0, width_, 0};
            // Draws nothing: DT_CALCRECT only sets the height the wrapped text needs.
            DrawTextW(dc, p.text.c_str(), static_cast<int>(p.text.size()), &r,
                      DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            SendMessageW(p.label, WM_SETFONT, reinterpret_cast<WPARAM>(p.heading ? heading_ : body_), FALSE);
            SetWindowPos(p.label, nullptr, margin_, y, width_, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            y += (r.bottom - r.top) + line / 3;
        }
        // The gap after the last paragraph gives way to the bottom margin. With a line of 15, a
        // heading of 18 and a paragraph of 30, y ends at 73 and the height is 73 - 5 + 15 = 83.
        contentHeight_ = y - line / 3 + margin_;
        // A font still selected into a device context cannot be deleted, so the old one goes back
        // first.
        SelectObject(dc, was);
        ReleaseDC(hwnd_, dc);

        // The window's client: the text and its margins, as high as the
        // work area of its screen lets it be, with a scroll bar beyond the
        // right margin where it is not high enough.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectExForDpi(&frame, Style, FALSE, 0, dpi_);
        const int room = static_cast<int>(monitor.rcWork.bottom - monitor.rcWork.top) - (frame.bottom - frame.top);
        const bool scrolls = contentHeight_ > room;
        // AdjustWindowRectExForDpi leaves scroll bars out, so the bar's width is added by hand and
        // takes nothing from the text.
        const int bar = scrolls ? GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_) : 0;
        const int clientHeight = std::min(contentHeight_, room);
        SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(Style | (scrolls ? WS_VSCROLL : 0)));
        scrollTop_ = 0;  // the labels are where they are unscrolled
        // With a page set, the last position is the maximum less page - 1: for a content of 1200
        // and a client of 1001 it is 1199 - 1000 = 199, the same limit scrollTo clamps to.
        SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, contentHeight_ - 1,
                        static_cast<UINT>(clientHeight), 0, 0};
        if (scrolls) SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
        RECT outer{0, 0, width_ + 2 * margin_ + bar, clientHeight};
        AdjustWindowRectExForDpi(&outer, Style, FALSE, 0, dpi_);
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }

    // Takes any position and clamps it, so callers need not check the ends. Where all the text
    // fits, the limit is 0 and it returns before touching the scroll bar.
    void scrollTo(int top) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        top = std::clamp(top, 0, std::max(0, contentHeight_ - static_cast<int>(client.bottom)));
        if (top == scrollTop_) return;
        // Old less new: going from 0 to 45 moves the content up by 45. SW_SCROLLCHILDREN takes the
        // labels along, so they are not placed again.
        ScrollWindowEx(hwnd_, 0, scrollTop_ - top, nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
        scrollTop_ = top;
        SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, top, 0};
        SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    }

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        // A page keeps one line of the last view in sight, and is never less than a line, even
        // with an empty client area.
        const int line = margin_, page = std::max(line, static_cast<int>(client.bottom) - line);
        switch (message) {
            case WM_CTLCOLORSTATIC:
                // The labels on the window's own background.
                SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
                SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
                // A system brush, which must not be deleted.
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            case WM_KEYDOWN:
                if (wParam == VK_ESCAPE) {
                    DestroyWindow(hwnd_);
                    return 0;
                }
                // Asked as for a player's window, so the keys that close or quit are the same
                // there and here. Any other command falls through to the scrolling keys.
                switch (windowCommandOf(wParam, keyboard::WindowKind::Player)) {
                    case keyboard::WindowCommand::Close: DestroyWindow(hwnd_); return 0;
                    case keyboard::WindowCommand::Quit:
                        // The opener is another thread, so this window is not among its windows
                        // and is destroyed separately.
                        closeEveryWindow(opener_);
                        DestroyWindow(hwnd_);
                        return 0;
                    default: break;
                }
                switch (wParam) {
                    case VK_UP: scrollTo(scrollTop_ - line); return 0;
                    case VK_DOWN: scrollTo(scrollTop_ + line); return 0;
                    case VK_PRIOR: scrollTo(scrollTop_ - page); return 0;
                    case VK_NEXT: scrollTo(scrollTop_ + page); return 0;
                    case VK_HOME: scrollTo(0); return 0;
                    case VK_END: scrollTo(contentHeight_); return 0;
                    default: break;
                }
                break;
            case WM_MOUSEWHEEL:
                // Three lines a notch, positive being up. Multiplying before dividing keeps parts
                // of a notch: with a line of 15, a delta of 40 still scrolls 15.
                scrollTo(scrollTop_ - GET_WHEEL_DELTA_WPARAM(wParam) * 3 * line / WHEEL_DELTA);
                return 0;
            case WM_VSCROLL: {
                // The message itself carries only 16 bits of the thumb's position; nTrackPos has
                // all of it.
                SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
                GetScrollInfo(hwnd_, SB_VERT, &info);
                switch (LOWORD(wParam)) {
                    case SB_LINEUP: scrollTo(scrollTop_ - line); break;
                    case SB_LINEDOWN: scrollTo(scrollTop_ + line); break;
                    case SB_PAGEUP: scrollTo(scrollTop_ - page); break;
                    case SB_PAGEDOWN: scrollTo(scrollTop_ + page); break;
                    case SB_THUMBTRACK:
                    case SB_THUMBPOSITION: scrollTo(info.nTrackPos); break;
                    default: break;
                }
                return 0;
            }
            case WM_DPICHANGED: layOut(HIWORD(wParam)); return 0;
            default: break;
        }
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    DWORD opener_;
    std::vector<Paragraph> paragraphs_;
    HFONT body_ = nullptr, heading_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    int margin_ = 0, width_ = 0, contentHeight_ = 0, scrollTop_ = 0;
};

}  // namespace

// Returns at once, whether it raises the open help or starts a thread for a new one.
void showHelp() {
    if (const DWORD open = helpThread.load()) {
        EnumThreadWindows(open, raise, 0);
        return;
    }
    // The capture is evaluated on the calling thread, so `opener` is the caller's id and not the
    // new thread's.
    std::thread([opener = GetCurrentThreadId()] {
        DWORD none = 0;
        // A second F1 before this thread got here opens nothing more.
        if (!helpThread.compare_exchange_strong(none, GetCurrentThreadId())) return;
        HelpWindow help(opener);
        // Reached only once the window has closed; without it, F1 would go on looking for a window
        // on a thread that has ended.
        helpThread.store(0);
    }).detach();
}

}  // namespace kullerfeld::win32
