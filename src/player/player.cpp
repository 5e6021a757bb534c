#include "player/player.h"

#include <algorithm>
#include <array>
#include <utility>

#include "keyboard/obstacle_colours.h"
#include "player/timeline.h"
#include "script/dump.h"

namespace kullerfeld::player {

namespace {

// The thing each field of the dump holds, in the dump's order.
std::string_view wordsOf(script::DumpKey key) {
    using script::DumpKey;
    switch (key) {
        case DumpKey::ClientWidth:
        case DumpKey::ClientHeight:
        case DumpKey::OuterWidth:
        case DumpKey::OuterHeight: return "the window's size";
        case DumpKey::Ball: return "the ball";
        case DumpKey::Hind1:
        case DumpKey::Hind2:
        case DumpKey::Hind3:
        case DumpKey::Hind4:
        case DumpKey::Hind5: break;
        case DumpKey::Slid:
        case DumpKey::Value: return "the speed slider";
        case DumpKey::Pointer:
        case DumpKey::PointerX:
        case DumpKey::PointerY: return "the pointer";
        case DumpKey::SpeedX:
        case DumpKey::SpeedY: return "the speed";
        case DumpKey::DragIndex:
        case DumpKey::SizeMode:
        case DumpKey::SizeX:
        case DumpKey::SizeY:
        case DumpKey::DragX:
        case DumpKey::DragY: return "the drag";
    }
    // "the yellow obstacle" and the others, as the keyboard's descriptions
    // call them, kept whole so that a view of them lasts.
    static const std::array<std::string, 5> obstacles = [] {
        std::array<std::string, 5> names;
        for (std::size_t i = 0; i < names.size(); ++i) {
            names[i] = "the " + std::string(keyboard::ObstacleColours[i]) + " obstacle";
        }
        return names;
    }();
    return obstacles[static_cast<std::size_t>(key) - static_cast<std::size_t>(script::DumpKey::Hind1)];
}

}  // namespace

std::string_view fieldWords(std::string_view field) {
    for (std::size_t i = 0; i < script::DumpKeys.size(); ++i) {
        if (field == script::DumpKeys[i]) return wordsOf(static_cast<script::DumpKey>(i));
    }
    return field;  // no field of the dump: as it is named
}

std::string ClosingCheck::text() const {
    switch (kind) {
        case Kind::Matches: return "matches the recorded end";
        case Kind::Absent: return "no closing check";
        case Kind::Differs: break;
    }
    // Fields that hold one thing (SpeedX and SpeedY, the four window sizes)
    // name it once, where the first of them comes.
    std::vector<std::string_view> said;
    for (const std::string& field : fields) {
        const std::string_view words = fieldWords(field);
        if (std::find(said.begin(), said.end(), words) == said.end()) said.push_back(words);
    }
    std::string out = "differs from the recorded end in ";
    for (std::size_t i = 0; i < said.size(); ++i) {
        if (i > 0) out += ", ";
        out += said[i];
    }
    return out;
}

std::string ClosingCheck::fieldsText() const {
    switch (kind) {
        case Kind::Matches: return "matches";
        case Kind::Absent: return "no closing check";
        case Kind::Differs: break;
    }
    std::string out = "differs: ";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ", ";
        out += fields[i];
    }
    return out;
}

struct Player::Impl {
    detail::Timeline timeline;
    std::string script;  // as read, for a game taken over to go on from
    // The last state answered, so that a seek a little later runs only the
    // difference. Its point is the folded one.
    Playfield current;
    Position currentAt;
    // False until a first answer, so that the default currentAt is not taken for a real one.
    bool haveCurrent = false;
};

Player::Player(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, since unique_ptr needs that to delete it.
Player::~Player() = default;
Player::Player(Player&&) noexcept = default;
Player& Player::operator=(Player&&) noexcept = default;

Player::Loaded Player::load(std::string_view script) {
    auto loaded = detail::loadTimeline(script);
    Loaded result;
    if (auto* error = std::get_if<std::string>(&loaded)) {
        result.error = std::move(*error);
        return result;
    }
    auto impl = std::make_unique<Impl>();
    impl->timeline = std::move(std::get<detail::Timeline>(loaded));
    impl->script = std::string(script);
    result.player.emplace(Player(std::move(impl)));
    return result;
}

std::uint64_t Player::duration() const { return impl_->timeline.duration; }

const std::string& Player::script() const { return impl_->script; }

const std::vector<Event>& Player::events() const { return impl_->timeline.events; }

Position Player::positionAt(std::uint64_t time) const {
    // Asks for all events of the script; normalizing cuts that down to those run by `time`.
    return impl_->timeline.normalized({time, impl_->timeline.events.size()});
}

// The reference is to the cached playfield, which the next call for another point overwrites.
const Playfield& Player::state(Position at) {
    Impl& p = *impl_;
    const detail::Timeline& t = p.timeline;
    // Inside a repeating run of ticks the target becomes an earlier point with an equal state, so
    // fewer ticks are run.
    const Position target = t.folded(t.normalized(at));
    const detail::Checkpoint& from = t.checkpointAtOrBefore(target);
    // Go on from the last answer when it lies between the checkpoint and
    // the target; otherwise start over from the checkpoint.
    if (!p.haveCurrent || detail::before(target, p.currentAt) || detail::before(p.currentAt, from.at)) {
        p.current = from.state;
        p.currentAt = from.at;
    }
    // Should advance throw halfway, the next call starts over from a checkpoint and not from a
    // half-run state.
    p.haveCurrent = false;  // until the state has arrived
    t.advance(p.current, p.currentAt, target);
    p.currentAt = target;
    p.haveCurrent = true;
    return p.current;
}

Pointer Player::pointer(Position at) {
    const Position n = impl_->timeline.normalized(at);
    Pointer result;
    if (n.events > 0) {
        // pointers has one entry per event, holding the pointer after it, so n events run means
        // index n - 1.
        const detail::PointerAfter& after = impl_->timeline.pointers[n.events - 1];
        result.known = after.known;
        result.x = after.x;
        result.y = after.y;
        result.buttons = after.buttons;
    }
    result.shape = state(n).Pointer;
    return result;
}

bool Player::doubleClickMarked(Position at) const {
    const std::vector<std::uint64_t>& times = impl_->timeline.doubleClicks;
    const std::uint64_t now = impl_->timeline.normalized(at).ticks;
    const auto after = std::upper_bound(times.begin(), times.end(), now);
    // The entry before `after` is the last double-click at or before now: one at 1000 is marked
    // from 1000 to 1299.
    return after != times.begin() && now - *(after - 1) < DoubleClickMarkMs;
}

std::optional<Position> Player::nextEvent(Position from) const {
    const detail::Timeline& t = impl_->timeline;
    const Position n = t.normalized(from);
    if (n.events >= t.events.size()) return std::nullopt;
    // Counting from 0, n.events is also the index of the first event not yet run.
    return Position{t.events[n.events].time, n.events + 1};
}

std::optional<Position> Player::previousEvent(Position from) const {
    const detail::Timeline& t = impl_->timeline;
    const Position n = t.normalized(from);
    // The point right after the last event run; when `from` is that very
    // point, the one right after the event before it.
    std::size_t k = n.events;
    // With events at 100, 100 and 250, {180, 2} goes to {100, 2}, from there to {100, 1}, and then
    // there is none.
    if (k > 0 && Position{t.events[k - 1].time, k} == n) --k;
    if (k == 0) return std::nullopt;
    return Position{t.events[k - 1].time, k};
}

WindowSizes Player::largestClient() const { return impl_->timeline.largest; }

const ClosingCheck& Player::closingCheck() const { return impl_->timeline.closing; }

const std::optional<EarlyEnd>& Player::earlyEnd() const { return impl_->timeline.earlyEnd; }

namespace {

std::string afterAnEarlyEnd(const std::optional<EarlyEnd>& end, const std::string& check) {
    return end ? "ends early at line " + std::to_string(end->line) + "; " + check : check;
}

}  // namespace

std::string Player::verdict() const { return afterAnEarlyEnd(earlyEnd(), closingCheck().text()); }

std::string Player::verdictFields() const { return afterAnEarlyEnd(earlyEnd(), closingCheck().fieldsText()); }

std::size_t Player::checkpointBytes() const {
    const detail::Timeline& t = impl_->timeline;
    // Counts reserved slots as well as used ones, and the folds along with the checkpoints.
    return t.checkpoints.capacity() * sizeof(detail::Checkpoint) + t.folds.capacity() * sizeof(detail::Fold);
}

}  // namespace kullerfeld::player
