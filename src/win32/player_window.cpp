#include "player_window.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>

#include "accessible_name.h"
#include "console.h"
#include "display.h"
#include "help_box.h"
#include "file_dialogs.h"
#include "size_move_frames.h"
#include "window_class.h"
#include "window_keys.h"

namespace kullerfeld::win32 {

namespace {

constexpr wchar_t ClassName[] = L"KullerfeldPlayer";
constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// MulDiv rounds to the nearest pixel: 320 logical pixels at 144 dpi become 480.
int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

SIZE outerFor(int clientWidth, int clientHeight, UINT dpi) {
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectExForDpi(&r, Style, FALSE, 0, dpi);
    return {r.right - r.left, r.bottom - r.top};
}

// Messages the window posts itself.
constexpr UINT ExportEnded = WM_APP + 3;

}  // namespace

PlayerWindow::PlayerWindow(player::Player player, const std::wstring& fileName, const player::PlayerStart& start,
                           Clock clock)
    : clock_(std::move(clock)), session_(std::move(player), start, now()), client_(loop_.join([this] { frame(); })) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // A recording's icon: the window shows one.
    registerClassOf<PlayerWindow>(
        {ClassName, 0, RecordingIcon, true, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
    SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::wstring caption = L"Kullerfeld \u2013 " + fileName;
    // The export's name offered: the recording's, a GIF.
    exportName_ = fileName.substr(0, std::min(fileName.size(), fileName.rfind(L'.'))) + L".gif";
    CreateWindowExW(0, ClassName, caption.c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (const UINT landed = GetDpiForWindow(hwnd_)) dpi_ = landed;

    view_ = std::make_unique<PlayerView>(hwnd_, session_.player().largestClient());
    // As wide as the widest time it will show, so that the bar keeps still.
    bar_ = std::make_unique<TransportBar>(hwnd_, dpi_, fromUtf8(session_.widestTime()), fromUtf8(session_.verdict()),
                                          fromUtf8(session_.verdictFields()));
    fitToScreen();

    // As wide as the view, and never narrower than the bar's least; a long
    // closing check goes on a row below rather than widening it.
    const SIZE view = view_->size();
    const int width = std::max(static_cast<int>(view.cx), scaled(player::PlayerLeastWidth, dpi_));
    const SIZE outer = outerFor(width, leastHeightAt(width), dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();
    view_->show(session_.shown());
    showBar();
}

PlayerWindow::~PlayerWindow() {
    // Cleared first, so that the destruction below does not report a close to the owner.
    onClosed_ = nullptr;
    if (hwnd_) DestroyWindow(hwnd_);
    // Last, because DestroyWindow sends WM_DESTROY before it returns, and that handler still uses
    // client_.
    loop_.leave(client_);
}

Nanoseconds PlayerWindow::now() const {
    return clock_ ? clock_() : steadyNow();
}

// A minimised window still counts as visible to Windows, hence the separate question.
bool PlayerWindow::isShowing() const { return hwnd_ && IsWindowVisible(hwnd_) && !IsIconic(hwnd_); }

void PlayerWindow::show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    loop_.setRefreshRate(client_, refreshRateOf(hwnd_));
    wakeSoon();
}

void PlayerWindow::fitToScreen() {
    // Only where the recording's largest area does not fit the screen is
    // everything drawn smaller, by one factor: the room is the screen's
    // work area less the window's frame and the bar.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        view_->setScale(dpi_, 1);
        return;
    }
    const SIZE frame = outerFor(0, 0, dpi_);
    const int roomWidth = (monitor.rcWork.right - monitor.rcWork.left) - frame.cx;
    const int roomHeight = (monitor.rcWork.bottom - monitor.rcWork.top) - frame.cy;
    const SIZE need = PlayerView::sizeAt(session_.player().largestClient(), dpi_, 1);
    const double shrink = player::fitPlayer(need.cx, need.cy, roomWidth, roomHeight, scaled(player::PlayerLeastWidth, dpi_),
                                            [this](int width) { return bar_->heightFor(width); })
                              .shrink;
    view_->setScale(dpi_, shrink);
}

int PlayerWindow::leastHeightAt(int clientWidth) const { return view_->size().cy + bar_->heightFor(clientWidth); }

void PlayerWindow::layOut() {
    if (!bar_ || IsIconic(hwnd_)) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int width = client.right, height = client.bottom;
    const int barHeight = bar_->heightFor(width);
    bar_->place(std::max(static_cast<int>(view_->size().cy), height - barHeight), width);
    showBar();  // the position's steps follow its width
}

bool PlayerWindow::showOutcome(const player::Outcome& outcome) {
    if (outcome.close) {
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
        return false;
    }
    if (outcome.moved) view_->show(session_.shown());
    showBar();
    return true;
}

void PlayerWindow::showBar() {
    if (bar_) bar_->show(session_.bar());
}

void PlayerWindow::key(const player::KeyPress& press) {
    const player::Outcome outcome = session_.key(press, now());
    if (!outcome.handled) return;
    follow(outcome);
}

void PlayerWindow::askExport(bool fromShown) {
    if (export_) {
        export_->raise();
        return;
    }
    if (askingExport_) return;  // its dialog is open already
    askingExport_ = true;
    exportFrom_ = fromShown ? session_.position().ticks : 0;
    chooseExportAside(hwnd_, exportName_);
}

void PlayerWindow::follow(const player::Outcome& outcome) {
    if (!showOutcome(outcome)) return;
    wakeSoon();
    // A copy: the new game's window may set another one.
    if (const TakeOver open = onTakeOver_; outcome.takeOver && open) open(session_.takeOver());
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
    showOutcome(session_.frame(t));
    // Paused, nothing moves: once a second is enough to notice a change of screen.
    if (session_.playing()) {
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
    // While paused or hidden the next wake-up may be a whole idle period away; input must not wait
    // for it.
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
            const SIZE least = outerFor(scaled(player::PlayerLeastWidth, dpi_), 0, dpi_);
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize.x = least.cx;
            if (bar_) {
                // The view and the whole bar at the width it has now (told
                // the window manager as its least height too).
                RECT client{};
                GetClientRect(hwnd_, &client);
                const int width = std::max(static_cast<int>(client.right), scaled(player::PlayerLeastWidth, dpi_));
                info->ptMinTrackSize.y = outerFor(width, leastHeightAt(width), dpi_).cy;
            }
            return 0;
        }
        case WM_WINDOWPOSCHANGING: {
            // Narrower, the bar takes more rows: the window is made taller in
            // the same move, whoever moves it, rather than cut the bar off.
            const LRESULT done = DefWindowProcW(hwnd_, message, wParam, lParam);
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (bar_ && !(pos->flags & SWP_NOSIZE) && !IsIconic(hwnd_) && !IsZoomed(hwnd_)) {
                const SIZE frame = outerFor(0, 0, dpi_);
                const int width = std::max(pos->cx - static_cast<int>(frame.cx), 0);
                pos->cy = std::max(pos->cy, static_cast<int>(outerFor(width, leastHeightAt(width), dpi_).cy));
            }
            return done;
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
            if (item->CtlID != TransportBar::PlayId) break;
            bar_->drawPlay(*item);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == TransportBar::PlayId && HIWORD(wParam) == BN_CLICKED) {
                showOutcome(session_.playButton(now()));
                wakeSoon();
                return 0;
            }
            if (LOWORD(wParam) == TransportBar::ExportId && HIWORD(wParam) == BN_CLICKED) {
                askExport(false);
                return 0;
            }
            if (LOWORD(wParam) == TransportBar::TakeOverId && HIWORD(wParam) == BN_CLICKED) {
                follow(session_.takeOverButton(now()));
                return 0;
            }
            break;
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(lParam) == bar_->position()) {
                const int code = LOWORD(wParam);
                if (code == TB_ENDTRACK) {
                    bar_->setDragging(false);
                    showBar();
                    return 0;
                }
                if (code == TB_THUMBTRACK) bar_->setDragging(true);
                showOutcome(session_.seekToShare(bar_->draggedShare(), now()));
                wakeSoon();
                return 0;
            }
            break;
        case WM_KEYDOWN: {
            switch (windowCommandOf(wParam, keyboard::WindowKind::Player)) {
                case keyboard::WindowCommand::Export: askExport(false); return 0;
                case keyboard::WindowCommand::ExportOnward: askExport(true); return 0;
                case keyboard::WindowCommand::Help: showHelp(); return 0;
                case keyboard::WindowCommand::Open:
                    if (onOpen_) openAside(hwnd_);
                    return 0;
                case keyboard::WindowCommand::Close: SendMessageW(hwnd_, WM_CLOSE, 0, 0); return 0;
                case keyboard::WindowCommand::Quit: closeEveryWindow(); return 0;
                default: break;
            }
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
        case FilesChosen: {
            std::vector<std::wstring> paths = takeChosen(lParam);
            // A copy: opening may set another one.
            if (const Open open = onOpen_; open && !paths.empty()) open(std::move(paths));
            return 0;
        }
        case ExportChosen: {
            askingExport_ = false;
            const std::wstring path = takeExportName(lParam);
            if (path.empty() || export_) return 0;
            // A recording of its own: the export's frames do not move this
            // player's place in it.
            player::Player::Loaded copy = player::Player::load(session_.player().script());
            if (!copy.player) return 0;
            const HWND window = hwnd_;
            export_ = std::make_unique<PlayerExport>(std::move(*copy.player), exportFrom_, path,
                                                     [window] { PostMessageW(window, ExportEnded, 0, 0); });
            return 0;
        }
        case ExportEnded:
            export_.reset();
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            // Nothing of it is served from now on; an export still going
            // leaves no file.
            loop_.cancel(client_);
            export_.reset();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace kullerfeld::win32
