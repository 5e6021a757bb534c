#include "player/take_over.h"

#include <algorithm>
#include <cmath>

#include "player/playback.h"
#include "script/script.h"

namespace kullerfeld::player {

std::string scriptUpTo(std::string_view script, Position at) {
    std::string out;
    std::uint64_t ticks = 0;
    std::size_t events = 0;  // lines other than ticks, blanks and comments, as the player counts them
    for (std::size_t begin = 0; begin < script.size();) {
        const std::size_t end = std::min(script.find('\n', begin), script.size());
        const std::string_view text = replay::withoutCarriageReturn(script.substr(begin, end - begin));
        begin = end + 1;
        const replay::Line line = replay::readLine(text);
        const auto keep = [&] {
            out += text;
            out += '\n';
        };
        if (line.kind == replay::Line::Kind::Blank) {
            // A comment belongs to what follows it: kept while the point is
            // still ahead.
            if (ticks < at.ticks || events < at.events) keep();
            continue;
        }
        if (line.kind == replay::Line::Kind::Event && line.event.kind == script::Event::Kind::Ticks) {
            if (ticks == at.ticks) break;
            const std::uint64_t n = line.event.ticks;
            if (ticks + n > at.ticks) {
                out += "tick " + std::to_string(at.ticks - ticks) + '\n';
                break;
            }
            keep();
            ticks += n;
            continue;
        }
        if (ticks == at.ticks && events == at.events) break;
        ++events;
        if (line.kind != replay::Line::Kind::Dump && line.kind != replay::Line::Kind::Expect) keep();
    }
    // Comments after the last line kept belong to nothing.
    while (!out.empty()) {
        const std::size_t start = out.rfind('\n', out.size() - 2);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        const std::string_view last(out.data() + from, out.size() - from - 1);
        if (replay::readLine(last).kind != replay::Line::Kind::Blank) break;
        out.resize(from);
    }
    return out;
}

TakeOver takeOver(Player& player, Position at) {
    // A time past the end is the end.
    const Position point = at.ticks > player.duration() ? player.positionAt(at.ticks) : at;
    TakeOver t;
    t.time = point.ticks;
    t.state = player.state(point);
    t.recording = scriptUpTo(player.script(), point);
    const Pointer pointer = player.pointer(point);
    if (pointer.known) {
        for (const std::int16_t button : {std::int16_t{1}, std::int16_t{2}, std::int16_t{4}}) {
            if ((pointer.buttons & button) != 0) {
                t.releases.push_back(script::Event::pointer(script::Event::Kind::Up, button, 0, pointer.x, pointer.y));
            }
        }
    }
    return t;
}

Position takeOverPoint(const Player& player, std::optional<double> atSeconds) {
    const auto end = static_cast<double>(player.duration());
    // Clamped as a double: seconds far past the end fit no count of ticks.
    const double ms = atSeconds ? std::min(std::round(*atSeconds * 1000), end) : end;
    return player.positionAt(ms > 0 ? static_cast<std::uint64_t>(ms) : 0);
}

std::string takeOverAnnouncement(std::uint64_t time) {
    return "The game goes on from the recording at " + formatTime(time) + ".";
}

}  // namespace kullerfeld::player
