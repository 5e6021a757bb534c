#include "form1.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "accessible_name.h"
#include "console.h"
#include "display.h"
#include "file_dialogs.h"
#include "focus_outline.h"
#include "help_box.h"
#include "key_modifiers.h"
#include "drawing/pixel_grid.h"
#include "playfield/design.h"
#include "pointer_cursor.h"
#include "shell_library.h"
#include "size_move_frames.h"
#include "update_parts.h"
#include "window_class.h"
#include "window_keys.h"

namespace kullerfeld::win32 {

namespace {

constexpr wchar_t ClassName[] = L"Kullerfeld";
constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Files may be dropped on it: the style DragAcceptFiles would set, given at
// once so that the start does not wait for the shell's library.
constexpr DWORD ExStyle = WS_EX_ACCEPTFILES;
constexpr UINT_PTR SliderKeysId = 1;
// What the slider tells the window of a key or button pressed on it: the
// first-start hint goes with the first press anywhere in the window.
constexpr UINT PressedOnSlider = WM_APP + 1;

// Button 1, 2, 4 for left, right, middle; Shift 1, 2, 4 for Shift, Ctrl,
// Alt, as on every shell.
std::int16_t heldButtons(WPARAM keys) {
    return static_cast<std::int16_t>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                                     ((keys & MK_MBUTTON) ? 4 : 0));
}

std::int16_t shiftCode(WPARAM keys) {
    return static_cast<std::int16_t>(((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
                                     (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

// A key or a button pressed, on the window or on its slider: what ends the
// first-start hint.
bool isPress(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: return true;
        default: return false;
    }
}

// The trackbar's own keys step a horizontal bar down with Up and Page Up;
// the speed goes up with Up and Page Up, as it does on every other shell.
// Tab (the way to the playfield) and the window's own keys (the help,
// closing) are the window's.
LRESULT CALLBACK sliderKeys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (isPress(message)) SendMessageW(GetParent(hwnd), PressedOnSlider, 0, 0);
    if (message == WM_KEYDOWN &&
        (wParam == VK_TAB || windowCommandOf(wParam, keyboard::WindowKind::Game) != keyboard::WindowCommand::None)) {
        return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    }
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        switch (wParam) {
            case VK_UP: wParam = VK_DOWN; break;
            case VK_DOWN: wParam = VK_UP; break;
            case VK_PRIOR: wParam = VK_NEXT; break;
            case VK_NEXT: wParam = VK_PRIOR; break;
            default: break;
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// A virtual key as the playfield's bindings name it; 1 to 5 on the top
// row or the number pad.
keyboard::KeyCode keyCode(WPARAM key) {
    using keyboard::KeyCode;
    switch (key) {
        case VK_LEFT: return KeyCode::Left;
        case VK_RIGHT: return KeyCode::Right;
        case VK_UP: return KeyCode::Up;
        case VK_DOWN: return KeyCode::Down;
        case VK_SPACE: return KeyCode::Space;
        case VK_ESCAPE: return KeyCode::Escape;
        case VK_RETURN: return KeyCode::Enter;
        default: break;
    }
    int digit = -1;
    if (key >= '1' && key <= '5') digit = static_cast<int>(key - '1');
    if (key >= VK_NUMPAD1 && key <= VK_NUMPAD5) digit = static_cast<int>(key - VK_NUMPAD1);
    if (digit < 0) return KeyCode::Other;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + digit);
}

// A client length in whole device pixels for a length in twips.
int devicePixels(float twips, UINT dpi) {
    return drawing::roundToGrid(static_cast<double>(twips) * dpi / 1440.0);
}

// The window's outer size for the design's client area at `dpi`.
SIZE outerSizeAt(const Playfield& pf, UINT dpi) {
    RECT outer{0, 0, devicePixels(pf.ClientWidth, dpi), devicePixels(pf.ClientHeight, dpi)};
    AdjustWindowRectExForDpi(&outer, Style, FALSE, ExStyle, dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace

Form1::Form1(HINSTANCE instance, Hint hint) : Form1(instance, hint, nullptr) {}

Form1::Form1(HINSTANCE instance, const player::TakeOver& from, command_line::Recording& recording)
    : Form1(instance, Hint::None, &from.state) {
    // Nothing has shown yet, and the clock starts with the first frame:
    // the buttons go up at the very time taken over, before the first
    // resize or any event of the user.
    setRecording(&recording);
    for (const script::Event& release : from.releases) handle(release);
    announcement_ = fromUtf8(player::takeOverAnnouncement(from.time));
}

Form1::Form1(HINSTANCE instance, Hint hint, const Playfield* from)
    : driver_(from ? pacing::Driver(*from) : pacing::Driver()),
      client_(loop_.join([this] { frame(); })),
      shown_(drawing::Scene::of(driver_.playfield())),
      shownPointer_(driver_.playfield().Pointer) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Double-clicks arrive as their own message, standing in for the
    // second press; the whole window is painted again after a resize.
    registerClassOf<Form1>({ClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ProgramIcon});
    // Per-monitor DPI awareness comes from the manifest; a host without
    // one (a test program) asks for it here.
    SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

    // The design's client area at the DPI of the monitor the window lands
    // on: made at the size for the system's DPI, where it nearly always
    // lands, rather than made and then sized, and sized again only where it
    // landed on a monitor of another DPI.
    const Playfield& pf = driver_.playfield();
    const UINT likelyDpi = GetDpiForSystem();
    const SIZE likely = outerSizeAt(pf, likelyDpi);
    CreateWindowExW(ExStyle, ClassName, L"Kullerfeld", Style, CW_USEDEFAULT, CW_USEDEFAULT, likely.cx, likely.cy,
                    nullptr, nullptr, instance, this);
    if (const UINT landed = GetDpiForWindow(hwnd_)) dpi_ = landed;
    accessible_.emplace(hwnd_, L"Playfield");
    if (hint == Hint::Shown) hint_.emplace(hwnd_, now());
    if (dpi() != likelyDpi) {
        const SIZE outer = outerSizeAt(pf, dpi());
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    slid_ = CreateWindowExW(0, TRACKBAR_CLASSW, L"Speed",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM, 0, 0, 0, 0,
                            hwnd_, nullptr, instance, nullptr);
    SendMessageW(slid_, TBM_SETRANGEMIN, FALSE, design::SlidMin);
    SendMessageW(slid_, TBM_SETRANGEMAX, FALSE, design::SlidMax);
    SendMessageW(slid_, TBM_SETLINESIZE, 0, design::SlidSmallChange);
    SendMessageW(slid_, TBM_SETPAGESIZE, 0, design::SlidLargeChange);
    SendMessageW(slid_, TBM_SETTICFREQ, design::SlidLargeChange, 0);
    SetWindowSubclass(slid_, sliderKeys, SliderKeysId, 0);

    // The driver has run load, where a recording starts, or stands where
    // one was taken over; its slider value goes to the trackbar, which
    // raises no change for it.
    readWindowSizes();
    applyToWindow();
}

Form1::~Form1() {
    // Destroyed by its owner, not closed by the user: no quit to post.
    quitOnDestroy_ = false;
    onClosed_ = nullptr;
    if (hwnd_) DestroyWindow(hwnd_);
    loop_.leave(client_);
}

float Form1::twipsPerPixel() const {
    return static_cast<float>(1440.0 / dpi());
}

pacing::Nanoseconds Form1::now() const {
    return std::chrono::duration_cast<pacing::Nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

bool Form1::isShowing() const {
    return IsWindowVisible(hwnd_) && !IsIconic(hwnd_);
}

void Form1::show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    // The first show runs the resize handler, whether or not the show
    // itself reported a size.
    if (!started_) resized();
    if (hint_) hint_->announce();
    if (!announcement_.empty() && !announced_) announced_ = alertScreenReaders(hwnd_, announcement_.c_str());
    SetFocus(slid_);
    wakeSoon();
}

int Form1::run(int showCommand) {
    show(showCommand);
    int code = 0;
    while (pumpOnce(code)) {
    }
    return code;
}

bool Form1::pumpOnce(int& quitCode) {
    ++counters_.wakeups;
    return loop_.pumpOnce(quitCode);
}

void Form1::handle(const script::Event& event) {
    readWindowSizes();
    driver_.handle(event, now());
    applyToWindow();
}

void Form1::resized() {
    started_ = true;
    readWindowSizes();
    driver_.resized(now());
    applyToWindow();
}

void Form1::readWindowSizes() {
    // Minimised, the window keeps the sizes it had: the ball goes on as
    // before, rather than bouncing inside a taskbar button.
    if (IsIconic(hwnd_)) return;
    RECT client{};
    RECT outer{};
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &outer);
    const double tpp = twipsPerPixel();
    const auto twips = [tpp](LONG pixels) { return static_cast<float>(pixels * tpp); };
    driver_.setWindowSizes(measuredSizes(twips(client.right - client.left), twips(client.bottom - client.top),
                                         twips(outer.right - outer.left), twips(outer.bottom - outer.top)));
}

void Form1::applyToWindow() {
    const Playfield& pf = driver_.playfield();
    const double ratio = dpi() / 96.0;
    const drawing::PixelRect slider = drawing::fillPixels(pf.Slid.Left, pf.Slid.Top, pf.Slid.Width, pf.Slid.Height,
                                                        drawing::deviceScale(ratio));
    // Only the window moves the slider: where it was put last is where it
    // is. It is first put where the first resize handler lays it out, at
    // show: the design's place before that would only be moved again.
    if (started_ && !(slider == placedSlider_)) {
        placedSlider_ = slider;
        SetWindowPos(slid_, nullptr, slider.left, slider.top, slider.right - slider.left, slider.bottom - slider.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hint_ && started_) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        hint_->place(client.right, client.bottom, placedSlider_.top, dpi());
    }
    if (SendMessageW(slid_, TBM_GETPOS, 0, 0) != pf.Value) {
        SendMessageW(slid_, TBM_SETPOS, TRUE, pf.Value);  // raises no change: not one by the user
    }
    if (pf.Pointer != shownPointer_) {
        shownPointer_ = pf.Pointer;
        showPointerShape();
    }
    showKeyboardPointer();
}

RECT Form1::outlineArea() const {
    // The playfield: the client area above the slider, all of it until the
    // slider is first put in place.
    RECT client{};
    GetClientRect(hwnd_, &client);
    const bool placed = placedSlider_.right > placedSlider_.left;
    const drawing::PixelRect area =
        drawing::playfieldArea(client.right, client.bottom, placed ? placedSlider_.top : client.bottom);
    return {area.left, area.top, area.right, area.bottom};
}

void Form1::invalidateOutline() {
    const FocusOutline outline(outlineArea(), dpi() / 96.0);
    for (std::size_t i = 0; i < FocusOutline::bands(); ++i) {
        const RECT band = outline.band(i);
        if (!IsRectEmpty(&band)) InvalidateRect(hwnd_, &band, FALSE);
    }
}

void Form1::showKeyboardPointer() {
    // Drawn only while the keys move it: the mouse's pointer is the
    // system's own.
    RECT place{};
    POINT at{};
    const PointerShape shape = driver_.playfield().Pointer;
    if (playfieldFocus_) {
        const keyboard::PointerPlace twips = driver_.keyboardPointer();
        const double scale = drawing::deviceScale(dpi() / 96.0);
        at = {drawing::roundToGrid(static_cast<double>(twips.x) * scale),
              drawing::roundToGrid(static_cast<double>(twips.y) * scale)};
        const CursorPicture& picture = cursors_.of(shape);
        const POINT hot = picture.hotSpot();
        place = {at.x - hot.x, at.y - hot.y, at.x - hot.x + picture.size().cx, at.y - hot.y + picture.size().cy};
    }
    if (EqualRect(&place, &keyPointerShown_) && shape == keyPointerShape_ && at.x == keyPointerAt_.x &&
        at.y == keyPointerAt_.y) {
        return;
    }
    // Its old place and its new one, each on its own.
    if (!IsRectEmpty(&keyPointerShown_)) InvalidateRect(hwnd_, &keyPointerShown_, FALSE);
    if (!IsRectEmpty(&place)) InvalidateRect(hwnd_, &place, FALSE);
    keyPointerShown_ = place;
    keyPointerAt_ = at;
    keyPointerShape_ = shape;
}

void Form1::paintOver(std::uint32_t* pixels, int stride, const RECT& area) const {
    if (hint_) hint_->drawOn(pixels, stride, area);
    if (!playfieldFocus_) return;
    FocusOutline(outlineArea(), dpi() / 96.0).drawOn(pixels, stride, area);
    if (!IsRectEmpty(&keyPointerShown_)) cursors_.of(keyPointerShape_).drawOn(pixels, stride, area, keyPointerAt_);
}

void Form1::showPointerShape() {
    // Over the client area, or anywhere while a gesture holds the pointer;
    // elsewhere WM_SETCURSOR shows it when the pointer comes back.
    POINT at{};
    GetCursorPos(&at);
    if (GetCapture() == hwnd_ || WindowFromPoint(at) == hwnd_) {
        SetCursor(LoadCursorW(nullptr, cursorFor(shownPointer_)));
    }
}

void Form1::pointer(script::Event::Kind kind, std::int16_t button, WPARAM keys, LPARAM at) {
    const float tpp = twipsPerPixel();
    const script::Event event =
        script::Event::pointer(kind, button, shiftCode(keys), static_cast<float>(GET_X_LPARAM(at) * tpp),
                               static_cast<float>(GET_Y_LPARAM(at) * tpp));
    if (kind == script::Event::Kind::Move) {
        // Windows repeats a move where nothing moved (a window appearing
        // under the pointer, a change of capture): the same move again
        // changes nothing, and is not recorded twice.
        if (lastMoveKnown_ && event.x == lastMove_.x && event.y == lastMove_.y &&
            event.button == lastMove_.button && event.shift == lastMove_.shift) {
            return;
        }
        lastMove_ = event;
        lastMoveKnown_ = true;
    }
    handlePointer(event);
}

void Form1::handlePointer(const script::Event& event) {
    handle(event);
    // What the event did is on the screen before the next frame: a dragged
    // obstacle keeps up with the pointer, and the ball is drawn where the
    // ticks just run put it, as a frame at this moment would draw it. The
    // frame after paints only what changed since.
    if (!isShowing()) return;
    const drawing::Scene next = drawing::Scene::of(driver_.playfield());
    if (next == shown_ || !inputPaints_.paintAt(event.kind, now(), loop_.period())) return;
    paintAtOnce(next);
}

void Form1::paintAtOnce(const drawing::Scene& next) {
    // Straight onto the window, as the players' views paint: an update
    // region and a WM_PAINT of its own for each of a fast mouse's moves
    // would cost more than the painting (under Wine each is a round trip to
    // its server). The window clips its children, so the slider stays on
    // top; a region still waiting for WM_PAINT is painted then with the
    // same scene.
    const double ratio = dpi() / 96.0;
    const auto over = [this](std::uint32_t* pixels, int stride, const RECT& area) { paintOver(pixels, stride, area); };
    HDC dc = GetDC(hwnd_);
    forEachChange(next, [&](const RECT& area) { painter_.paint(dc, area, shown_, ratio, over); });
    ReleaseDC(hwnd_, dc);
    ++counters_.paintsAtOnce;
}

bool Form1::keyDown(WPARAM key) {
    switch (windowCommandOf(key, keyboard::WindowKind::Game)) {
        case keyboard::WindowCommand::Save: save(); return true;
        case keyboard::WindowCommand::Open:
            if (onFilesDropped_) openAside(hwnd_);
            return true;
        case keyboard::WindowCommand::Help: showHelp(); return true;
        case keyboard::WindowCommand::Close: PostMessageW(hwnd_, WM_CLOSE, 0, 0); return true;
        case keyboard::WindowCommand::Quit: closeEveryWindow(); return true;
        default: break;
    }
    switch (key) {
        case VK_TAB:
            // Two places take the keys: Tab and Shift+Tab go from one to
            // the other.
            if (GetFocus() == slid_) {
                keysToPlayfield_ = true;
                SetFocus(hwnd_);
            } else {
                keysToPlayfield_ = false;
                SetFocus(slid_);
            }
            return true;
        default: break;
    }
    if (!playfieldFocus_) return false;
    // As a mouse's event: the sizes first, the ticks due, then what follows
    // from it shown.
    readWindowSizes();
    const std::optional<std::string> said = driver_.key(keyCode(key), heldModifiers(), twipsPerPixel(), now());
    if (!said) return false;
    applyToWindow();
    accessible_->describe(fromUtf8(*said));
    return true;
}

void Form1::save() {
    if (!recording_) return;
    // What the session is at the key: the ticks due run first, as before
    // a handler. The key itself is no event of the game.
    readWindowSizes();
    driver_.frame(now());
    saveAside(recording_->sessionSoFar(driver_.playfield()));
}

void Form1::focusGained() {
    // The window itself is given the focus whenever it is activated: it
    // goes on to whichever of the two had it last.
    if (!keysToPlayfield_) {
        SetFocus(slid_);
        return;
    }
    playfieldFocus_ = true;
    const std::string said = driver_.focusPlayfield(twipsPerPixel());
    invalidateOutline();
    showKeyboardPointer();
    accessible_->describe(fromUtf8(said));
}

void Form1::focusLost(HWND to) {
    if (!playfieldFocus_) return;
    playfieldFocus_ = false;
    // A click on the slider takes the keys there; another window taking
    // the focus leaves them where they were for its return.
    if (to == slid_) keysToPlayfield_ = false;
    invalidateOutline();
    showKeyboardPointer();
}

void Form1::sliderMoved() {
    const auto value = static_cast<std::int32_t>(SendMessageW(slid_, TBM_GETPOS, 0, 0));
    // The trackbar reports the end of every key press and drag as well:
    // only a new value is a change.
    if (value != driver_.playfield().Value) handle(script::Event::slider(value));
}

void Form1::filesDropped(HDROP drop) {
    // Each name's length is asked first: a name may be longer than
    // MAX_PATH, and is read whole, in UTF-16.
    // The shell's part of a drop, asked for at the first drop.
    static const auto queryFile = shellFunction<decltype(&DragQueryFileW)>("DragQueryFileW");
    static const auto finish = shellFunction<decltype(&DragFinish)>("DragFinish");
    if (!queryFile || !finish) {
        GlobalFree(drop);  // what DragFinish does with it
        return;
    }
    std::vector<std::wstring> paths;
    const UINT count = queryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = queryFile(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring path(length, L'\0');
        queryFile(drop, i, path.data(), length + 1);
        paths.push_back(std::move(path));
    }
    finish(drop);
    if (onFilesDropped_ && !paths.empty()) onFilesDropped_(std::move(paths));
}

void Form1::windowDestroyed() {
    // A copy, which runs whole even where the handler sets another one.
    if (const auto closed = onClosed_) closed();
}

void Form1::frame() {
    if (!hwnd_) return;  // closed, and asking for no more
    const pacing::Nanoseconds t = now();
    readWindowSizes();
    driver_.frame(t);  // the first wake-up after the window shows starts the clock
    if (hint_) hint_->follow(t);  // once gone, its area is painted again
    if (!isShowing()) {
        idle_ = true;
        ++counters_.idles;
        loop_.requestAt(client_, t + pacing::FrameClock::IdlePeriod);
        return;
    }
    ++counters_.frames;
    idle_ = false;
    if (!settledIn_ && counters_.paints > 0) settleIn();
    const drawing::Scene next = drawing::Scene::of(driver_.playfield());
    // Just after a move painted, its picture is fresh enough to stand until
    // the next paint (pacing/input_paints.h).
    if (!(next == shown_) && !inputPaints_.frameMayWait(t, loop_.period())) {
        repaintChanges(next);
        UpdateWindow(hwnd_);
    }
    loop_.requestFrame(client_, t);
}

void Form1::settleIn() {
    // What the first paint need not wait for: the slider's name for screen
    // readers (COM), the monitor's refresh rate (the frames until now came
    // at the schedule's default rate), and the compositor's pacing (its
    // library, and a thread).
    settledIn_ = true;
    nameForAccessibility(slid_, L"Speed");
    loop_.setRefreshRate(client_, refreshRateOf(hwnd_));
    loop_.startBlankPacing();
}

void Form1::wakeSoon() {
    // Back in view after a wait of up to a second: the next frame now.
    if (idle_) loop_.requestAt(client_, now());
}

void Form1::forEachChange(const drawing::Scene& next, const std::function<void(const RECT&)>& area) {
    // From now on every paint draws the new scene, so a shape's old place
    // is painted as well as its new one.
    const double ratio = dpi() / 96.0;
    const auto both = [&](const Rect& before, const Rect& after) {
        RECT a = ScenePainter::bounds(before, ratio);
        const RECT b = ScenePainter::bounds(after, ratio);
        UnionRect(&a, &a, &b);
        area(a);
    };
    const drawing::Scene before = shown_;
    shown_ = next;
    if (!(next.Ball == before.Ball)) both(before.Ball, next.Ball);
    for (std::size_t i = 0; i < next.Hind.size(); ++i) {
        if (!(next.Hind[i] == before.Hind[i])) both(before.Hind[i], next.Hind[i]);
    }
}

void Form1::repaintChanges(const drawing::Scene& next) {
    forEachChange(next, [this](const RECT& area) { InvalidateRect(hwnd_, &area, FALSE); });
}

void Form1::paint() {
    // Each part of what is to be painted on its own: the ball, an obstacle
    // and the keyboard's pointer may be far apart, and all between them is
    // unchanged.
    const UpdateParts parts = updatePartsOf(hwnd_);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const double ratio = dpi() / 96.0;
    const auto over = [this](std::uint32_t* pixels, int stride, const RECT& area) { paintOver(pixels, stride, area); };
    if (parts.count == 0) {
        painter_.paint(dc, ps.rcPaint, shown_, ratio, over);
    } else {
        for (std::size_t i = 0; i < parts.count; ++i) painter_.paint(dc, parts.rects[i], shown_, ratio, over);
    }
    EndPaint(hwnd_, &ps);
    ++counters_.paints;
    if (counters_.firstPaintUnixNs == 0) {
        counters_.firstPaintUnixNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count();
    }
    wakeSoon();  // exposed again after a while unseen
}

LRESULT Form1::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    using Kind = script::Event::Kind;
    if (hint_ && (isPress(message) || message == PressedOnSlider)) hint_->pressed();
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel
        case WM_SIZE:
            // Every change of size, minimise, maximise and restore
            // included, lays the slider out again; sizes reported while
            // the window is being made are not yet a resize.
            if (started_) {
                resized();
                if (wParam != SIZE_MINIMIZED) wakeSoon();
            }
            return 0;
        case WM_DPICHANGED: {
            // Moved to a monitor of another DPI: the size Windows suggests
            // keeps the window's size in twips.
            dpi_ = LOWORD(wParam);
            cursors_.forget();
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        }
        case WM_DISPLAYCHANGE:
            loop_.setRefreshRate(client_, refreshRateOf(hwnd_));
            break;
        case WM_SHOWWINDOW:
            // Before the first paint the rate is left to settleIn.
            if (wParam && settledIn_) loop_.setRefreshRate(client_, refreshRateOf(hwnd_));
            break;
        case WM_ENTERSIZEMOVE:
        case WM_EXITSIZEMOVE:
        case WM_TIMER:
            sizeMoveFrames(hwnd_, message, wParam, loop_, client_, [this] { frame(); });
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == hwnd_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, cursorFor(shownPointer_)));
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            SetCapture(hwnd_);  // moves and the release reach the window wherever the pointer goes
            pointer(Kind::Down, message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 4, wParam, lParam);
            return 0;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            // The second press of a double-click is not a press of its own.
            SetCapture(hwnd_);
            handlePointer(script::Event::dblClick());
            return 0;
        case WM_MOUSEMOVE:
            pointer(Kind::Move, heldButtons(wParam), wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            pointer(Kind::Up, message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 2 : 4, wParam, lParam);
            if (heldButtons(wParam) == 0 && GetCapture() == hwnd_) ReleaseCapture();
            return 0;
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(lParam) == slid_) sliderMoved();
            return 0;
        case WM_DROPFILES:
            filesDropped(reinterpret_cast<HDROP>(wParam));
            return 0;
        case FilesChosen: {
            std::vector<std::wstring> paths = takeChosen(lParam);
            if (onFilesDropped_ && !paths.empty()) onFilesDropped_(std::move(paths));
            return 0;
        }
        case WM_SETFOCUS:
            focusGained();
            return 0;
        case WM_KILLFOCUS:
            focusLost(reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_KEYDOWN:
            // Held down, a key repeats: each repeat is one more step.
            if (keyDown(wParam)) return 0;
            break;
        case WM_GETOBJECT: {
            LRESULT answer = 0;
            if (accessible_ && accessible_->answer(wParam, lParam, answer)) return answer;
            break;
        }
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wParam && onSessionEnd_) onSessionEnd_();
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            stopSizeMoveFrames(hwnd_);
            loop_.cancel(client_);  // nothing of it is served from now on
            // Where an owner is told instead, it is told once the window
            // has gone (windowDestroyed), when it is no longer open.
            if (quitOnDestroy_ && !onClosed_) PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace kullerfeld::win32
