#include "player_window.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>

#include "accessible_name.h"
#include "console.h"
#include "display.h"
#include "size_move_frames.h"
#include "window_class.h"

namespace kullerfeld::win32 {

namespace {

constexpr wchar_t ClassName[] = L"KullerfeldPlayer";
constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int PlayId = 1;
constexpr int MinimumWidth = 320;  // logical pixels of client width

int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

// The player's texts are ASCII but for the speed's fractions and signs.
std::wstring widen(const std::string& text) { return fromUtf8(text); }

SIZE outerFor(int clientWidth, int clientHeight, UINT dpi) {
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectExForDpi(&r, Style, FALSE, 0, dpi);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

PlayerWindow::PlayerWindow(player::Player player, const std::wstring& fileName, const player::PlayerStart& start,
                           Clock clock)
    : player_(std::move(player)),
      playback_(player_.duration()),
      clock_(std::move(clock)),
      client_(loop_.join([this] { frame(); })) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // A recording's icon: the window shows one.
    registerClassOf<PlayerWindow>(
        {ClassName, 0, RecordingIcon, true, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
    SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::wstring caption = L"Kullerfeld \u2013 " + fileName;
    CreateWindowExW(0, ClassName, caption.c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (const UINT landed = GetDpiForWindow(hwnd_)) dpi_ = landed;

    view_ = std::make_unique<PlayerView>(hwnd_, player_.largestClient());
    fitToScreen();
    // As wide as the widest time it will show, so that the bar keeps still.
    const std::string duration = player::formatTime(player_.duration());
    std::wstring widest = widen(duration);
    std::replace_if(widest.begin(), widest.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }, L'0');
    ofDuration_ = L" / " + widen(duration);
    bar_ = std::make_unique<TransportBar>(hwnd_, dpi_, widest + L" / " + widest, verdictText());

    const SIZE view = view_->size();
    const int width = std::max(static_cast<int>(view.cx), scaled(MinimumWidth, dpi_));
    const SIZE outer = outerFor(width, view.cy + bar_->heightFor(width), dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();

    player::start(playback_, start, now());
    goTo(player_.positionAt(playback_.time(now())));
}

PlayerWindow::~PlayerWindow() {
    onClosed_ = nullptr;
    if (hwnd_) DestroyWindow(hwnd_);
    loop_.leave(client_);
}

Nanoseconds PlayerWindow::now() const {
    return clock_ ? clock_() : steadyNow();
}

std::wstring PlayerWindow::timeText() const { return widen(player::formatTime(position_.ticks)) + ofDuration_; }
std::wstring PlayerWindow::speedText() const { return widen(player::formatSpeed(playback_.speed())); }
std::wstring PlayerWindow::verdictText() const { return widen(player_.verdict()); }

bool PlayerWindow::isShowing() const { return hwnd_ && IsWindowVisible(hwnd_) && !IsIconic(hwnd_); }

void PlayerWindow::show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    loop_.setRefreshRate(client_, refreshRateOf(hwnd_));
    wakeSoon();
}

void PlayerWindow::fitToScreen() {
    // Only where the recording's largest area does not fit the screen is
    // everything drawn smaller, by one factor.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    double factor = 1;
    const WindowSizes largest = player_.largestClient();
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const double roomWidth = (monitor.rcWork.right - monitor.rcWork.left) - scaled(40, dpi_);
        const double roomHeight = (monitor.rcWork.bottom - monitor.rcWork.top) - scaled(120, dpi_);
        const double perTwip = dpi_ / 1440.0;
        factor = std::max({1.0, static_cast<double>(largest.ClientWidth) * perTwip / std::max(roomWidth, 1.0),
                           static_cast<double>(largest.ClientHeight) * perTwip / std::max(roomHeight, 1.0)});
    }
    view_->setScale(dpi_, factor);
}

void PlayerWindow::layOut() {
    if (!bar_ || IsIconic(hwnd_)) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int width = client.right, height = client.bottom;
    const int barHeight = bar_->heightFor(width);
    const int viewHeight = view_->size().cy;
    if (height < viewHeight + barHeight && !IsZoomed(hwnd_)) {
        // Narrower, the bar takes more rows: the window grows to keep the view whole.
        RECT outer{};
        GetWindowRect(hwnd_, &outer);
        const SIZE want = outerFor(width, viewHeight + barHeight, dpi_);
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, want.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;  // laid out by the resize that follows
    }
    bar_->place(std::max(viewHeight, height - barHeight), width);
    showPosition();  // the position's steps follow its width
}

void PlayerWindow::seek(std::uint64_t time) {
    playback_.seek(time, now());
    goTo(player_.positionAt(playback_.time(now())));
}

void PlayerWindow::goTo(player::Position at) {
    position_ = at;
    view_->show(player::Frame::at(player_, at));
    showPosition();
}

void PlayerWindow::showPosition() {
    if (!bar_) return;
    bar_->showPlaying(playback_.playing());
    bar_->showShare(playback_.duration() ? static_cast<double>(position_.ticks) / static_cast<double>(playback_.duration())
                                         : 0);
    bar_->showTime(timeText(), !playback_.playing());
    bar_->showSpeed(speedText());
}

void PlayerWindow::key(const player::KeyPress& press) {
    const auto command = player::commandFor(press);
    if (!command) return;
    const player::CommandOutcome outcome = player::apply(*command, player_, playback_, position_, now());
    if (outcome.close) {
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
        return;
    }
    if (outcome.position != position_) goTo(outcome.position);
    showPosition();
    wakeSoon();
}

void PlayerWindow::frame() {
    if (!hwnd_) return;  // closed, and asking for no more
    const Nanoseconds t = now();
    const Nanoseconds woke = steadyNow();
    if (!isShowing()) {
        ++counters_.idles;
        loop_.requestAt(client_, woke + pacing::FrameClock::IdlePeriod);
        return;
    }
    ++counters_.frames;
    if (!settledIn_ && painted_) settleIn();
    if (playback_.frame(t)) goTo(player_.positionAt(playback_.time(t)));
    // Paused, nothing moves: once a second is enough to notice a change of screen.
    if (playback_.playing()) {
        loop_.requestFrame(client_, woke);
    } else {
        loop_.requestAt(client_, woke + pacing::FrameClock::IdlePeriod);
    }
}

void PlayerWindow::settleIn() {
    // What the first paint need not wait for: the names for screen readers
    // (COM), and the compositor's pacing (its library, and a thread).
    settledIn_ = true;
    bar_->nameForAccessibility();
    loop_.startBlankPacing();
}

void PlayerWindow::wakeSoon() {
    loop_.requestAt(client_, steadyNow());
}

void PlayerWindow::windowDestroyed() {
    // A copy, which runs whole even where the handler sets another one.
    const auto closed = onClosed_;
    if (closed) closed();
}

LRESULT PlayerWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            painted_ = true;
            break;
        case WM_SIZE:
            layOut();
            if (wParam != SIZE_MINIMIZED) wakeSoon();
            return 0;
        case WM_GETMINMAXINFO: {
            const SIZE least = outerFor(scaled(MinimumWidth, dpi_), 0, dpi_);
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = least.cx;
            return 0;
        }
        case WM_DPICHANGED: {
            dpi_ = LOWORD(wParam);
            bar_->setDpi(dpi_);
            fitToScreen();
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            layOut();
            return 0;
        }
        case WM_DISPLAYCHANGE:
            loop_.setRefreshRate(client_, refreshRateOf(hwnd_));
            break;
        case WM_ENTERSIZEMOVE:
        case WM_EXITSIZEMOVE:
        case WM_TIMER:
            sizeMoveFrames(hwnd_, message, wParam, loop_, client_, [this] { frame(); });
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID != PlayId) break;
            bar_->drawPlay(*item);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == PlayId && HIWORD(wParam) == BN_CLICKED) {
                playback_.toggle(now());
                showPosition();
                wakeSoon();
                return 0;
            }
            break;
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(lParam) == bar_->position()) {
                const int code = LOWORD(wParam);
                if (code == TB_ENDTRACK) {
                    bar_->setDragging(false);
                    showPosition();
                    return 0;
                }
                if (code == TB_THUMBTRACK) bar_->setDragging(true);
                seek(static_cast<std::uint64_t>(bar_->draggedShare() * static_cast<double>(playback_.duration())));
                wakeSoon();
                return 0;
            }
            break;
        case WM_KEYDOWN: {
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            player::NamedKey named = player::NamedKey::None;
            switch (wParam) {
                case VK_LEFT: named = player::NamedKey::Left; break;
                case VK_RIGHT: named = player::NamedKey::Right; break;
                case VK_HOME: named = player::NamedKey::Home; break;
                case VK_END: named = player::NamedKey::End; break;
                case VK_ESCAPE: named = player::NamedKey::Escape; break;
                default: break;
            }
            // Keys that type a character come again as WM_CHAR, on the
            // keyboard layout in use.
            if (named != player::NamedKey::None) key({named, 0, shift});
            return 0;
        }
        case WM_CHAR:
            if (wParam >= 0x20 && wParam != 0x7f) {
                key({player::NamedKey::None, static_cast<char32_t>(wParam), GetKeyState(VK_SHIFT) < 0});
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            // Nothing of it is served from now on.
            loop_.cancel(client_);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace kullerfeld::win32
