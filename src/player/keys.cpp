/*
 * Maps a key press to a command, then carries that command out on the playback clock and returns
 * the point to show. Time seeks move the clock first and ask the player for the point there; event
 * steps take their point from the player and set the clock to match.
 */
#include "player/keys.h"

namespace kullerfeld::player {

std::optional<Command> commandFor(const KeyPress& key) {
    switch (key.named) {
        case NamedKey::Left: return key.shift ? Command::TickBack : Command::SecondBack;
        case NamedKey::Right: return key.shift ? Command::TickOn : Command::SecondOn;
        case NamedKey::Home: return Command::ToStart;
        case NamedKey::End: return Command::ToEnd;
        case NamedKey::Escape: return Command::Close;
        case NamedKey::None: break;
    }
    char32_t c = key.character;
    // Folds ASCII capitals only, so K and k act alike with or without Shift.
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    switch (c) {
        case U' ':
        case U'k': return Command::PlayPause;
        case U'j': return Command::TenSecondsBack;
        case U'l': return Command::TenSecondsOn;
        case U',': return Command::PreviousEvent;
        case U'.': return Command::NextEvent;
        case U'[': return Command::Slower;
        case U']': return Command::Faster;
        case U't': return Command::TakeOver;
        default: break;
    }
    // '7' gives Tenths0 + 7, which is Tenths7; this needs the ten enumerators to stay consecutive
    // and in order.
    if (c >= U'0' && c <= U'9') return static_cast<Command>(static_cast<int>(Command::Tenths0) + static_cast<int>(c - U'0'));
    return std::nullopt;
}

CommandOutcome apply(Command command, const Player& player, Playback& playback, Position shown, Nanoseconds now) {
    // The time is read back from the clock because seek clamps it to the duration.
    const auto seekTo = [&](std::uint64_t time) {
        playback.seek(time, now);
        return CommandOutcome{player.positionAt(playback.time(now))};
    };
    const auto seekBy = [&](std::int64_t ms) {
        playback.seekBy(ms, now);
        return CommandOutcome{player.positionAt(playback.time(now))};
    };
    const auto step = [&](std::optional<Position> to) {
        // With no event that way, the clock is left alone and goes on playing if it was.
        if (!to) return CommandOutcome{shown};
        // A step stops on one event, perhaps between two of one tick: the
        // clock pauses there so that the next frame does not move on.
        playback.pause(now);
        // The clock holds ticks only; which events of that tick have run survives just in the
        // returned position.
        playback.seek(to->ticks, now);
        return CommandOutcome{*to};
    };
    switch (command) {
        case Command::PlayPause: playback.toggle(now); return {shown};
        case Command::SecondBack: return seekBy(-1000);
        case Command::SecondOn: return seekBy(1000);
        case Command::TickBack: return seekBy(-1);
        case Command::TickOn: return seekBy(1);
        case Command::TenSecondsBack: return seekBy(-10000);
        case Command::TenSecondsOn: return seekBy(10000);
        case Command::PreviousEvent: return step(player.previousEvent(shown));
        case Command::NextEvent: return step(player.nextEvent(shown));
        case Command::Slower: playback.slower(now); return {shown};
        case Command::Faster: playback.faster(now); return {shown};
        case Command::ToStart: return seekTo(0);
        case Command::ToEnd: return seekTo(playback.duration());
        case Command::Close: return {shown, true};
        case Command::TakeOver: playback.pause(now); return {shown, false, true};
        // Only Tenths0 to Tenths9 get past the switch, so k below is 0 to 9.
        default: break;
    }
    // k tenths of the way, without overflowing for any duration.
    const auto k = static_cast<std::uint64_t>(static_cast<int>(command) - static_cast<int>(Command::Tenths0));
    // For d = 1234 and k = 7: 123 * 7 + 4 * 7 / 10 = 861 + 2 = 863, the same as 1234 * 7 / 10
    // rounded down.
    const std::uint64_t d = playback.duration();
    return seekTo(d / 10 * k + d % 10 * k / 10);
}

}  // namespace kullerfeld::player
