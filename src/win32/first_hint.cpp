/*
 * Draws a line of hint text over the window's scene until keyboard::hintShows says its time is
 * over. place() chooses the text and its box and renders them once into a coverage mask, one byte
 * per pixel; drawOn() then only blends that mask into the pixels being painted. announce() hands
 * the full text to screen readers through a note window kept at the box's corner. follow() ends
 * the hint, and nothing here shows it again afterwards.
 */
#include "first_hint.h"

#include <algorithm>
#include <array>

#include "accessible_name.h"
#include "console.h"
#include "dib_buffer.h"
#include "keyboard/hint_place.h"
#include "keyboard/window_keys.h"

namespace kullerfeld::win32 {

namespace {

// The system's message font at `dpi`, a little smaller, smoothed in grey
// only: its coverage is laid on the scene in the hint's one colour.
HFONT hintFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW font{};
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        font = metrics.lfMessageFont;
    } else {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    }
    // Heights for a character size are negative, and the integer division rounds towards zero: -12
    // becomes -10.
    font.lfHeight = font.lfHeight * 85 / 100;
    font.lfQuality = ANTIALIASED_QUALITY;
    return CreateFontIndirectW(&font);
}

}  // namespace

FirstHint::FirstHint(HWND window, pacing::Nanoseconds start) : window_(window), start_(start) {}

FirstHint::~FirstHint() {
    if (note_) DestroyWindow(note_);
    if (font_) DeleteObject(font_);
}

void FirstHint::place(int clientWidth, int clientHeight, int sliderTop, UINT dpi) {
    // Laid out again only when the window changed: this runs after every
    // handler, every move of the pointer among them.
    const std::array<int, 4> layout{clientWidth, clientHeight, sliderTop, static_cast<int>(dpi)};
    // Once ended, the hint is never laid out again.
    if (!shown_ || layout == laidOutFor_) return;
    laidOutFor_ = layout;
    if (!font_ || fontDpi_ != dpi) {
        // Free to delete: each use below selects the earlier font back before it finishes.
        if (font_) DeleteObject(font_);
        font_ = hintFont(dpi);
        fontDpi_ = dpi;
    }
    const auto& texts = keyboard::hintTexts(keyboard::KeyHost::Desktop);
    std::array<std::wstring, 3> wide;
    std::array<int, 3> widths{};
    HDC screen = GetDC(window_);
    HDC measure = CreateCompatibleDC(screen);
    const HGDIOBJ oldFont = SelectObject(measure, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure, &metrics);
    // Every text is measured, since hintPlace picks the one to show by these widths.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        wide[i] = fromUtf8(std::string(texts[i]));
        SIZE size{};
        GetTextExtentPoint32W(measure, wide[i].c_str(), static_cast<int>(wide[i].size()), &size);
        widths[i] = size.cx;
    }
    SelectObject(measure, oldFont);
    DeleteDC(measure);
    const int margin = MulDiv(keyboard::HintMargin, static_cast<int>(dpi), 96);
    const keyboard::HintPlace at =
        keyboard::hintPlace(widths, metrics.tmHeight, clientWidth, clientHeight, sliderTop, margin);
    // With no text chosen the box is empty, which clears the mask and repaints the place the hint
    // had.
    const RECT box = at.text ? RECT{at.box.left, at.box.top, at.box.right, at.box.bottom} : RECT{};
    const std::wstring text = at.text ? wide[*at.text] : std::wstring();
    if (!EqualRect(&box, &box_) || text != text_) {
        // The text's coverage, white on black in the buffer, read back as
        // its green.
        const int w = box.right - box.left, h = box.bottom - box.top;
        coverage_.assign(static_cast<std::size_t>(std::max(0, w) * std::max(0, h)), 0);
        if (w > 0 && h > 0) {
            DibBuffer buffer;
            buffer.ensure(screen, w, h);
            if (buffer.pixels()) {
                HDC dc = buffer.dc();
                const HGDIOBJ before = SelectObject(dc, font_);
                RECT all{0, 0, w, h};
                FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, RGB(255, 255, 255));
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all,
                          DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                // GDI may batch its drawing; the pixels are read directly next, so it must be
                // finished.
                GdiFlush();
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        // The mask's rows are w wide, the buffer's are buffer.width() wide, so
                        // each is indexed by its own. Grey smoothing makes the channels equal, and
                        // green sits in bits 8 to 15.
                        coverage_[static_cast<std::size_t>(y * w + x)] =
                            static_cast<std::uint8_t>((buffer.pixels()[y * buffer.width() + x] >> 8) & 0xFF);
                    }
                }
                SelectObject(dc, before);
            }
        }
        // The old box is invalidated before box_ changes, or the hint would stay drawn where it
        // was.
        if (!IsRectEmpty(&box_)) InvalidateRect(window_, &box_, FALSE);
        if (!IsRectEmpty(&box)) InvalidateRect(window_, &box, FALSE);
        box_ = box;
        text_ = text;
        if (note_) SetWindowPos(note_, nullptr, box_.left, box_.top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(window_, screen);
}

// Makes one note at most while the hint shows. It takes its position from box_, so place() comes
// first; later moves are followed there.
void FirstHint::announce() {
    if (!shown_ || note_) return;
    // The whole text, where the window draws the line.
    const std::wstring whole = fromUtf8(std::string(keyboard::hintTexts(keyboard::KeyHost::Desktop)[0]));
    note_ = alertScreenReaders(window_, whole.c_str(), {box_.left, box_.top});
}

void FirstHint::follow(pacing::Nanoseconds now) {
    if (shown_ && !keyboard::hintShows(now - start_, pressed_)) end();
}

// Clearing shown_ is what keeps drawOn() from reading the emptied mask. box_ is still needed here
// to repaint the scene without the hint.
void FirstHint::end() {
    shown_ = false;
    if (!IsRectEmpty(&box_)) InvalidateRect(window_, &box_, FALSE);
    if (note_) DestroyWindow(note_);
    note_ = nullptr;
    coverage_.clear();
}

// `pixels` starts at the top left corner of `painted`, and `stride` is in pixels, not bytes.
void FirstHint::drawOn(std::uint32_t* pixels, int stride, const RECT& painted) const {
    RECT part{};
    if (!shown_ || !IntersectRect(&part, &box_, &painted)) return;
    const int w = box_.right - box_.left;
    const std::uint32_t colour = pixelOf(keyboard::HintColour);
    for (LONG y = part.top; y < part.bottom; ++y) {
        // Both row pointers are shifted so that the same client x indexes them. With painted.left
        // 100 and box_.left 90, x = 100 reads the first pixel of the row and the mask's column 10.
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - painted.top) * stride - painted.left;
        const std::uint8_t* cover = coverage_.data() + static_cast<std::ptrdiff_t>(y - box_.top) * w - box_.left;
        for (LONG x = part.left; x < part.right; ++x) row[x] = blend(row[x], colour, cover[x]);
    }
}

}  // namespace kullerfeld::win32
