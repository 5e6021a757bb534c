/*
 * Exports a recording to a video file with two threads and a small progress window. The window's
 * thread draws frames in short slices and puts copies in a bounded queue; the encoder's thread
 * takes them out, writes them and posts back how many are done. Those posts move the progress bar
 * and restart drawing that had stopped at a full queue. However the encoder ends, it posts Over
 * last, and only then are the thread joined, a failure told and the window destroyed.
 */
#include "player_export.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <variant>

#include "com_holder.h"
#include "console.h"
#include "frame_writer.h"
#include "recording_file.h"
#include "window_class.h"

namespace kullerfeld::win32 {

namespace {

constexpr wchar_t ClassName[] = L"KullerfeldExport";
// Not visible at first: the window is shown once its children are laid out and its size is known.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr UINT Slice = WM_APP + 1;    // the next frames to draw
constexpr UINT Written = WM_APP + 2;  // wParam frames encoded so far
constexpr UINT Over = WM_APP + 3;     // the encoder has ended

// How long one slice draws: well inside a frame of the player's, which
// goes on between slices.
constexpr auto SliceLength = std::chrono::milliseconds(6);
// What the drawn frames waiting for the encoder may take, at least one.
constexpr std::size_t QueueBytes = 64u << 20;

// Logical pixels at 96 dpi to real ones: 12 at 144 dpi gives 12 * 144 / 96 = 18.
int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

// The box has a thread of its own, so the caller does not wait for it to be closed. The text is
// converted and captured before the thread starts, since it outlives `message`.
void tellAside(const std::string& message) {
    std::thread([text = fromUtf8(message)] {
        MessageBoxW(nullptr, text.c_str(), L"Kullerfeld", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    }).detach();
}

}  // namespace

PlayerExport::PlayerExport(player::Player player, std::uint64_t at, const std::wstring& path,
                           std::function<void()> ended)
    : player_(std::move(player)), name_(toUtf8(path)), ended_(std::move(ended)) {
    // An unknown ending is planned at the Gif rate just to get through here; it is refused further
    // down, when there is a window to post Over to.
    const std::optional<player::ExportFormat> format = player::exportFormatOf(name_);
    const auto planned = player::planFrames(player_.duration(), at, std::nullopt, 1,
                                            player::defaultExportRate(format.value_or(player::ExportFormat::Gif)));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    registerClassOf<PlayerExport>({ClassName, 0, RecordingIcon, true, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
    const std::wstring caption = ExportingTitle + fileNameOf(path);
    // The result is not needed: hwnd_ is set during the call, through the `this` passed as the
    // last argument.
    CreateWindowExW(0, ClassName, caption.c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return;
    const UINT dpi = GetDpiForWindow(hwnd_) ? GetDpiForWindow(hwnd_) : USER_DEFAULT_SCREEN_DPI;
    const int margin = scaled(12, dpi), width = scaled(360, dpi), line = scaled(20, dpi);
    const int buttonWidth = scaled(88, dpi), buttonHeight = scaled(26, dpi);
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    text_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, margin, margin, width,
                            line, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, margin, margin + line + margin / 2, width,
                           line, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ProgressId)),
                           GetModuleHandleW(nullptr), nullptr);
    // At 96 dpi the text starts at 12, the bar at 38 and the button at 64, so the client area is
    // 384 x 102. The caption and borders are added to that below.
    const int buttonTop = margin + 2 * line + margin;
    HWND cancel = CreateWindowExW(0, L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                  margin + width - buttonWidth, buttonTop, buttonWidth, buttonHeight, hwnd_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), GetModuleHandleW(nullptr),
                                  nullptr);
    for (HWND child : {text_, cancel}) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT outer{0, 0, width + 2 * margin, buttonTop + buttonHeight + margin};
    AdjustWindowRectExForDpi(&outer, Style, FALSE, 0, dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOWNORMAL);

    // What cannot be exported is told as the command line tells it.
    if (!format) {
        failure_ = cannotCreate(name_, L"Windows makes .gif and .mp4 files");
    } else if (const auto* wrong = std::get_if<std::string>(&planned)) {
        failure_ = encoding::WriteFailure{*wrong, true, *wrong};
    }
    // Posted, not ended here: end() destroys the window and calls ended_, which must wait until
    // the constructor has returned.
    if (failure_) {
        PostMessageW(hwnd_, Over, 0, 0);
        return;
    }
    plan_ = std::get<player::FramePlan>(planned);
    frames_ = std::make_unique<ExportFrames>(player_, 1);
    const SIZE size = frames_->size();
    const std::size_t frameBytes = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) * 4;
    // At 1920 x 1080 a frame takes 8,294,400 bytes, so 8 fit. A frame larger than the whole
    // allowance still gets one place, or nothing would ever be queued.
    room_ = std::max<std::size_t>(1, QueueBytes / std::max<std::size_t>(frameBytes, 1));
    SendMessageW(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(std::min<std::uint64_t>(plan_.count(), INT_MAX)));
    showProgress(0);
    const encoding::VideoFormat video{*format, size.cx, size.cy, plan_.rate};
    // Started last, when name_, plan_ and frames_ are set, because the encoder reads them without
    // a lock. The window handle and the format go in as copies.
    encoder_ = std::thread([this, window = hwnd_, video] {
        // The writer is made, used and ended on this thread, with its COM.
        ComThread com;
        auto opened = openFrameWriter(name_, video);
        if (auto* failed = std::get_if<encoding::WriteFailure>(&opened)) {
            failure_ = std::move(*failed);
        } else {
            encode(std::move(std::get<std::unique_ptr<encoding::VideoWriter>>(opened)), window);
        }
        // Posted on success, failure and cancel alike, after the last write to failure_.
        PostMessageW(window, Over, 0, 0);
    });
    // True while a Slice message is on its way, so that there is no second one.
    slicing_ = true;
    PostMessageW(hwnd_, Slice, 0, 0);
}

PlayerExport::~PlayerExport() {
    // Cleared first, so that an owner destroying the export is not called back. The encoder is
    // then woken and joined before the members it uses go.
    ended_ = nullptr;
    cancel();
    if (encoder_.joinable()) encoder_.join();
    if (hwnd_) DestroyWindow(hwnd_);
}

void PlayerExport::raise() const {
    if (hwnd_) SetForegroundWindow(hwnd_);
}

void PlayerExport::cancel() {
    {
        // The lock is needed although cancelled_ is atomic: set between the encoder's test and its
        // wait, the flag would miss its wakeup and the encoder could sleep on.
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    ready_.notify_all();
    if (hwnd_) EnableWindow(GetDlgItem(hwnd_, IDCANCEL), FALSE);
}

// Takes exactly plan_.count() frames in order, so the k-th frame out of the queue is frame k of
// the film. The lock is held only to take a frame, not while it is encoded.
void PlayerExport::encode(std::unique_ptr<encoding::VideoWriter> writer, HWND window) {
    const SIZE size = frames_->size();
    for (std::uint64_t k = 0; k < plan_.count(); ++k) {
        std::vector<std::uint32_t> frame;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !queue_.empty() || cancelled_; });
            // A cancel wins over frames still queued.
            if (cancelled_) break;
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        if (auto failed = writer->write(frame.data(), size.cx, k)) {
            failure_ = std::move(*failed);
            return;
        }
        PostMessageW(window, Written, static_cast<WPARAM>(k + 1), 0);
    }
    // Asked again, for a cancel that came during the last write. One that comes after this test is
    // too late, and the file is finished.
    if (cancelled_) {
        writer->cancel();
        return;
    }
    if (auto failed = writer->finish()) failure_ = std::move(*failed);
}

void PlayerExport::drawSlice() {
    slicing_ = false;
    if (over_ || cancelled_ || !frames_) return;
    const auto until = std::chrono::steady_clock::now() + SliceLength;
    const SIZE size = frames_->size();
    bool full = false;
    while (drawn_ < plan_.count() && std::chrono::steady_clock::now() < until) {
        {
            const std::lock_guard lock(mutex_);
            // Only this thread adds frames, so room found here is still there when the frame is
            // pushed under the second lock.
            full = queue_.size() >= room_;
        }
        if (full) break;  // the encoder's next frame written asks for more
        const std::uint32_t* pixels = frames_->draw(player_, plan_.timeOf(drawn_));
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
        // The drawn rows lie stride() words apart; the copy is packed at size.cx, the stride
        // encode passes on.
        for (LONG y = 0; y < size.cy; ++y) {
            std::memcpy(frame.data() + static_cast<std::ptrdiff_t>(y) * size.cx,
                        pixels + static_cast<std::ptrdiff_t>(y) * frames_->stride(),
                        static_cast<std::size_t>(size.cx) * 4);
        }
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(frame));
        }
        ready_.notify_one();
        ++drawn_;
    }
    // With a full queue nothing is posted: at least one frame is still to be written, and its
    // Written message starts the next slice. Otherwise posting, not looping, lets other messages
    // in between.
    if (!full && drawn_ < plan_.count()) {
        slicing_ = true;
        PostMessageW(hwnd_, Slice, 0, 0);
    }
}

void PlayerExport::showProgress(std::uint64_t done) {
    const auto now = std::chrono::steady_clock::now();
    // At most ten updates a second, but the first and the last are always shown.
    if (done != 0 && done != plan_.count() && now - shown_ < std::chrono::milliseconds(100)) return;
    shown_ = now;
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    SetWindowTextW(text_, fromUtf8(player::progressLine(done, plan_.count(), elapsed)).c_str());
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

void PlayerExport::end() {
    // Set first, so that a Slice still in the message queue draws nothing.
    over_ = true;
    // Short, as posting Over was the encoder's last act. After it failure_ can be read without the
    // lock, and frames_, which encode uses, can go.
    if (encoder_.joinable()) encoder_.join();
    if (failure_) tellAside(failure_->message);
    frames_.reset();
    DestroyWindow(hwnd_);
    // A copy: the player ends this export when it gets to it, not in here.
    if (const auto ended = ended_) ended();
}

LRESULT PlayerExport::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case Slice: drawSlice(); return 0;
        case Written:
            showProgress(static_cast<std::uint64_t>(wParam));
            // Resumes drawing that stopped at a full queue; a slice already posted is left to do
            // it.
            if (!slicing_ && drawn_ < plan_.count()) {
                slicing_ = true;
                PostMessageW(hwnd_, Slice, 0, 0);
            }
            return 0;
        case Over: end(); return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) cancel();
            return 0;
        // Not passed on, since the default handling would destroy the window while the encoder
        // still runs. It closes when Over arrives.
        case WM_CLOSE: cancel(); return 0;
        default: break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace kullerfeld::win32
