#include <algorithm>
#include <cstdint>
#include <cstring>

#include "player/timeline.h"
#include "playfield/single.h"
#include "script/dump.h"
#include "script/expect.h"
#include "script/line_error.h"
#include "script/script.h"

namespace kullerfeld::player::detail {

namespace {

// A checkpoint at least every TickSpacing ticks and every EventSpacing
// events; when MaxCheckpoints are taken, every other one goes and both
// spacings double, so that a long script keeps to a fixed amount of memory
// and a seek still runs a bounded share of it.
constexpr std::uint64_t TickSpacing = 1024;
constexpr std::size_t EventSpacing = 256;
constexpr std::size_t MaxCheckpoints = 8192;

// Runs of ticks at least this long are watched for repeating motion.
constexpr std::uint64_t FoldFrom = 1 << 16;

// A value's bits (std::bit_cast, which not every standard library this
// builds with has yet).
template <typename Bits, typename T>
Bits bitsOf(T value) {
    static_assert(sizeof(Bits) == sizeof(T));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What a tick changes: the ball's position and the signs of its speeds, bit
// for bit (a -0 prints differently from 0). Everything else a tick reads
// stays as it was during a run of ticks.
struct Motion {
    std::uint32_t left = 0, top = 0;
    std::int32_t speedX = 0;
    std::uint64_t speedY = 0;

    static Motion of(const Playfield& pf) {
        return {bitsOf<std::uint32_t>(pf.Ball.Left), bitsOf<std::uint32_t>(pf.Ball.Top), pf.SpeedX,
                bitsOf<std::uint64_t>(pf.SpeedY)};
    }
    friend bool operator==(const Motion&, const Motion&) = default;
};

// Brent's cycle finding over the states of one run of ticks: the tortoise
// waits at offsets 0, 1, 3, 7, ... while the run goes on; the first state
// equal to it closes the cycle, and the distance is its period.
class CycleFinder {
public:
    explicit CycleFinder(const Playfield& pf) : tortoise_(Motion::of(pf)) {}

    std::optional<std::uint64_t> step(const Playfield& pf) {
        ++distance_;
        const Motion now = Motion::of(pf);
        if (now == tortoise_) return distance_;
        if (distance_ == power_) {
            tortoise_ = now;
            power_ *= 2;
            distance_ = 0;
        }
        return std::nullopt;
    }

private:
    Motion tortoise_;
    std::uint64_t power_ = 1;
    std::uint64_t distance_ = 0;
};

const script::Event OneTick = script::Event::tickBatch(1);

class Loader {
public:
    explicit Loader(Timeline& t) : t_(t), pf_(startedPlayfield()) {
        t_.largest = WindowSizes::of(pf_);
        t_.checkpoints.push_back({at_, pf_});
    }

    // False where the script ends: bad input (`error` says why) or a sum
    // that leaves single precision.
    bool line(std::string_view raw, std::uint64_t number) {
        const std::string_view text = replay::withoutCarriageReturn(raw);
        try {
            const replay::Line line = replay::readLine(text);
            if (line.kind == replay::Line::Kind::Blank) return true;
            if (line.kind == replay::Line::Kind::Event && line.event.kind == script::Event::Kind::Ticks) {
                ticks(line.event.ticks);
            } else {
                event(line, text, number);
            }
        } catch (const replay::LineError& e) {
            error = replay::badLineMessage(number, e.what);
            return false;
        } catch (const SingleOverflow&) {
            t_.earlyEnd = EarlyEnd{number, replay::overflowMessage(number)};
            return false;
        }
        return true;
    }

    void finish() {
        t_.duration = at_.ticks;
        t_.checkpoints.shrink_to_fit();
    }

    std::string error;

private:
    void ticks(std::uint64_t count) {
        const std::uint64_t end = at_.ticks + count;
        std::optional<CycleFinder> cycle;
        if (count >= FoldFrom) cycle.emplace(pf_);
        while (at_.ticks < end) {
            script::run(pf_, OneTick);
            ++at_.ticks;
            if (cycle) {
                if (const auto period = cycle->step(pf_)) return fold(*period, end);
            }
            checkpointIfDue();
        }
    }

    // The rest of the run repeats: the state at its end is the one a whole
    // number of periods before it, which is at most a period ahead.
    void fold(std::uint64_t period, std::uint64_t end) {
        t_.folds.push_back({at_.events, at_.ticks - period, period, end});
        for (std::uint64_t n = (end - at_.ticks) % period; n > 0; --n) script::run(pf_, OneTick);
        at_.ticks = end;
        checkpointIfDue();
    }

    void event(const replay::Line& line, std::string_view text, std::uint64_t number) {
        Step step;
        switch (line.kind) {
            case replay::Line::Kind::Event:
                script::run(pf_, line.event);
                step = {Step::Kind::Record, line.event};
                pointer(line.event);
                if (line.event.kind == script::Event::Kind::DblClick) t_.doubleClicks.push_back(at_.ticks);
                break;
            case replay::Line::Kind::Set:
                replay::runSet(pf_, text);
                step.kind = Step::Kind::Set;
                break;
            case replay::Line::Kind::Expect: check(line.json); break;
            default: break;
        }
        t_.events.push_back({at_.ticks, number, std::string(text)});
        t_.steps.push_back(step);
        t_.pointers.push_back(pointer_);
        ++at_.events;
        WindowSizes& l = t_.largest;
        l = {std::max(l.ClientWidth, pf_.ClientWidth), std::max(l.ClientHeight, pf_.ClientHeight),
             std::max(l.OuterWidth, pf_.OuterWidth), std::max(l.OuterHeight, pf_.OuterHeight)};
        checkpointIfDue();
    }

    void pointer(const script::Event& e) {
        using Kind = script::Event::Kind;
        if (e.kind != Kind::Down && e.kind != Kind::Move && e.kind != Kind::Up) return;
        pointer_.known = true;
        pointer_.x = e.x;
        pointer_.y = e.y;
        if (e.kind == Kind::Down) pointer_.buttons = static_cast<std::int16_t>(pointer_.buttons | e.button);
        if (e.kind == Kind::Move) pointer_.buttons = e.button;
        if (e.kind == Kind::Up) pointer_.buttons = 0;
    }

    // Every expect is read (one that cannot be read is bad input); the last
    // one read is the closing check.
    void check(std::string_view json) {
        const auto keys = replay::differingKeys(pf_, json);
        ClosingCheck& c = t_.closing;
        c.kind = keys.empty() ? ClosingCheck::Kind::Matches : ClosingCheck::Kind::Differs;
        c.fields.clear();
        for (const auto key : keys) c.fields.emplace_back(script::DumpKeys[static_cast<std::size_t>(key)]);
    }

    void checkpointIfDue() {
        const Position last = t_.checkpoints.back().at;
        if (at_.ticks - last.ticks < tickSpacing_ && at_.events - last.events < eventSpacing_) return;
        if (t_.checkpoints.size() == MaxCheckpoints) thin();
        t_.checkpoints.push_back({at_, pf_});
    }

    void thin() {
        auto& c = t_.checkpoints;
        for (std::size_t i = 1; 2 * i < c.size(); ++i) c[i] = c[2 * i];
        c.resize((c.size() + 1) / 2);
        tickSpacing_ *= 2;
        eventSpacing_ *= 2;
    }

    Timeline& t_;
    Playfield pf_;
    Position at_;
    PointerAfter pointer_;
    std::uint64_t tickSpacing_ = TickSpacing;
    std::size_t eventSpacing_ = EventSpacing;
};

}  // namespace

std::variant<Timeline, std::string> loadTimeline(std::string_view script) {
    Timeline t;
    Loader loader(t);
    std::uint64_t number = 1;
    for (std::size_t at = 0; at < script.size(); ++number) {
        const std::size_t end = std::min(script.find('\n', at), script.size());
        if (!loader.line(script.substr(at, end - at), number)) break;
        at = end + 1;
    }
    if (!loader.error.empty()) return loader.error;
    loader.finish();
    return t;
}

}  // namespace kullerfeld::player::detail
