#include "player/bar_keys.h"

#include <span>

#include "keyboard/window_keys.h"

namespace kullerfeld::player {

namespace {

// The commands each item of the bar stands for, in the order their keys
// are named.
std::span<const Command> commandsOf(BarItem item) {
    static constexpr Command play[] = {Command::PlayPause};
    static constexpr Command position[] = {Command::SecondBack,   Command::SecondOn, Command::TenSecondsBack,
                                           Command::TenSecondsOn, Command::ToStart,  Command::ToEnd};
    static constexpr Command time[] = {Command::PreviousEvent, Command::NextEvent};
    static constexpr Command speed[] = {Command::Slower, Command::Faster};
    static constexpr Command takeOver[] = {Command::TakeOver};
    switch (item) {
        case BarItem::Play: return play;
        case BarItem::Position: return position;
        case BarItem::Time: return time;
        case BarItem::Speed: return speed;
        case BarItem::TakeOver: return takeOver;
        // The export's keys are the window's (Ctrl+E), not the player's.
        case BarItem::Check:
        case BarItem::Export:
        case BarItem::Count: break;
    }
    return {};
}

// What the help calls a key: by its name, its letter in upper case, or the
// character on it (in words where a lone mark would be lost in a list).
std::string nameOf(const KeyPress& key) {
    switch (key.named) {
        case NamedKey::Left: return "Left";
        case NamedKey::Right: return "Right";
        case NamedKey::Home: return "Home";
        case NamedKey::End: return "End";
        case NamedKey::Escape: return "Esc";
        case NamedKey::None: break;
    }
    switch (key.character) {
        case U' ': return "Space";
        case U',': return "Comma";
        case U'.': return "Full stop";
        default: break;
    }
    char32_t c = key.character;
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    return std::string(1, static_cast<char>(c));
}

// Every key the player could know, unshifted: the named keys, then each
// printable character once (a letter in lower case: either case is the
// same key).
std::vector<KeyPress> everyKey() {
    std::vector<KeyPress> keys;
    for (const NamedKey named : {NamedKey::Left, NamedKey::Right, NamedKey::Home, NamedKey::End, NamedKey::Escape}) {
        keys.push_back({named, 0, false});
    }
    for (char32_t c = U' '; c <= U'~'; ++c) {
        if (c < U'A' || c > U'Z') keys.push_back({NamedKey::None, c, false});
    }
    return keys;
}

}  // namespace

std::vector<NamedPress> barItemKeys(BarItem item) {
    static const std::vector<KeyPress> keys = everyKey();
    std::vector<NamedPress> out;
    for (const Command command : commandsOf(item)) {
        for (const KeyPress& key : keys) {
            if (commandFor(key) == command) out.push_back({nameOf(key), key});
        }
    }
    return out;
}

namespace {

// The names of the keys that do what `item` does: the player's keys, or
// for the export the player window's chords, as the host names them.
std::vector<std::string> keyNames(BarItem item, keyboard::KeyHost host) {
    std::vector<std::string> names;
    if (item == BarItem::Export) {
        for (const auto command : {keyboard::WindowCommand::Export, keyboard::WindowCommand::ExportOnward}) {
            for (std::string& name : keyboard::windowCommandKeys(command, keyboard::WindowKind::Player, host)) {
                names.push_back(std::move(name));
            }
        }
        return names;
    }
    for (NamedPress& key : barItemKeys(item)) names.push_back(std::move(key.name));
    return names;
}

std::string withKeys(std::string_view words, BarItem item, keyboard::KeyHost host) {
    std::string out(words);
    const std::vector<std::string> keys = keyNames(item, host);
    for (std::size_t i = 0; i < keys.size(); ++i) out += (i == 0 ? " (" : ", ") + keys[i];
    if (!keys.empty()) out += ')';
    return out;
}

}  // namespace

std::string barItemName(BarItem item, keyboard::KeyHost host) {
    return withKeys(BarItemNames[static_cast<std::size_t>(item)], item, host);
}

std::string barItemTip(BarItem item, bool playing, keyboard::KeyHost host) {
    return item == BarItem::Play ? withKeys(playAction(playing), item, host) : barItemName(item, host);
}

}  // namespace kullerfeld::player
