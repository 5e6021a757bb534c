// The Win32 painter's whole paint of a script's state at one time, for the
// player's end-to-end test to set the screen beside:
//
//   kullerfeld-scene-at FILE T OUT.rgb
//
// reads FILE as the player does, takes the state at T milliseconds (every
// line at T run), paints its client area at 96 DPI with the game window's
// scene painter into OUT.rgb (raw RGB, top row first), and prints one JSON
// line with what lies over the scene in a player: the ball, the client
// size in pixels, the slider's top, the pointer and whether a double-click
// ring shows.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "drawing/pixel_grid.h"
#include "drawing/scene.h"
#include "player/player.h"
#include "scene_painter.h"

namespace {

using namespace kullerfeld;

bool readWhole(const wchar_t* path, std::string& text) {
    FILE* file = _wfopen(path, L"rb");
    if (!file) return false;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    std::fclose(file);
    return true;
}

// The paint's pixels as RGB rows: through a DIB section, whose memory is
// 0x00RRGGBB words top down.
std::vector<unsigned char> painted(const drawing::Scene& scene, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    {
        win32::ScenePainter painter;
        const RECT all{0, 0, width, height};
        painter.paint(dc, all, scene, 1.0);
    }
    GdiFlush();
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    const auto* words = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i) {
        rgb.push_back(static_cast<unsigned char>(words[i] >> 16));
        rgb.push_back(static_cast<unsigned char>(words[i] >> 8));
        rgb.push_back(static_cast<unsigned char>(words[i]));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return rgb;
}

// printf takes a float as a double; %.9g writes it back exactly.
double wide(float value) { return static_cast<double>(value); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: kullerfeld-scene-at FILE T OUT.rgb\n", stderr);
        return 2;
    }
    std::string text;
    if (!readWhole(argv[1], text)) {
        std::fputs("kullerfeld-scene-at: cannot read the script\n", stderr);
        return 2;
    }
    player::Player::Loaded loaded = player::Player::load(text);
    if (!loaded.player) {
        std::fputs(loaded.error.c_str(), stderr);
        return 2;
    }
    player::Player& p = *loaded.player;
    const player::Position at = p.positionAt(std::wcstoull(argv[2], nullptr, 10));
    const Playfield state = p.state(at);
    const player::Pointer pointer = p.pointer(at);
    const int width = drawing::roundToGrid(static_cast<double>(state.ClientWidth) / 15);
    const int height = drawing::roundToGrid(static_cast<double>(state.ClientHeight) / 15);
    const std::vector<unsigned char> rgb = painted(drawing::Scene::of(state), width, height);
    FILE* out = _wfopen(argv[3], L"wb");
    if (!out || std::fwrite(rgb.data(), 1, rgb.size(), out) != rgb.size() || std::fclose(out) != 0) {
        std::fputs("kullerfeld-scene-at: cannot write the picture\n", stderr);
        return 1;
    }
    std::printf("{\"ticks\":%llu,\"events\":%zu,\"width\":%d,\"height\":%d,\"ball\":[%.9g,%.9g,%.9g,%.9g],"
                "\"slider_top\":%.9g,\"pointer\":{\"known\":%s,\"x\":%.9g,\"y\":%.9g,\"buttons\":%d},\"ring\":%s}\n",
                static_cast<unsigned long long>(at.ticks), at.events, width, height, wide(state.Ball.Left),
                wide(state.Ball.Top), wide(state.Ball.Width), wide(state.Ball.Height), wide(state.Slid.Top),
                pointer.known ? "true" : "false", wide(pointer.x), wide(pointer.y), pointer.buttons,
                p.doubleClickMarked(at) ? "true" : "false");
    return 0;
}
