/*
 * Teaches RapidCheck how to build one random Event, so that a property taking a vector of them
 * gets whole sequences generated. The Event generator picks a kind and fills just the fields
 * listed for it, leaving the others at their defaults. Positions come from the Coordinate
 * generator, since gen::set without a generator draws from the Arbitrary of the member's type.
 * Both specialisations must be visible before a property first asks for an Event.
 */
#pragma once

// RapidCheck generators for event sequences: positions gather at Hind1's
// edges and zone bounds (one or two float steps either side), a short way
// from the last pointer position, anywhere in and around the window, and far
// outside it; window sizes include 0 x 0, lower than the slider and 10^7.

#include <rapidcheck.h>

#include "support/events.h"

namespace rc {

template <>
struct Arbitrary<kullerfeld::testing::Coordinate> {
    static Gen<kullerfeld::testing::Coordinate> arbitrary() {
        using kullerfeld::testing::Anchor;
        using kullerfeld::testing::Coordinate;
        // inRange leaves out its upper bound, so the + 1 lets hi itself be drawn: quarter(-100,
        // 100) picks -400 to 400 and yields -100 to 100 in steps of 0.25, which a float holds
        // exactly.
        const auto quarter = [](int lo, int hi) {
            return gen::map(gen::inRange(lo * 4, hi * 4 + 1), [](int v) { return float(v) / 4; });
        };
        // The weights add up to 10, so four positions in ten lie by Hind1, with a nudge from -2 to
        // 2. The last two choices set only an offset and keep the default anchor.
        return gen::weightedOneOf<Coordinate>({
            {4, gen::build<Coordinate>(gen::set(&Coordinate::anchor, gen::element(Anchor::Hind1Low, Anchor::Hind1High)),
                                       gen::set(&Coordinate::offset,
                                                gen::element(0.f, 10.f, -10.f, 20.f, -20.f, 21.f, -21.f, 19.f, -19.f,
                                                             40.f, -40.f, 5.f, -5.f)),
                                       gen::set(&Coordinate::nudge, gen::inRange<std::int8_t>(-2, 3)))},
            {3, gen::build<Coordinate>(gen::set(&Coordinate::anchor, gen::just(Anchor::LastPointer)),
                                       gen::set(&Coordinate::offset,
                                                gen::weightedOneOf<float>({{1, gen::just(0.f)}, {2, quarter(-100, 100)}})))},
            {2, gen::build<Coordinate>(gen::set(&Coordinate::offset, quarter(-2000, 12000)))},
            {1, gen::build<Coordinate>(gen::set(&Coordinate::offset, gen::element(-1e7f, 1e7f, -123456.5f, 9e6f)))},
        });
    }
};

template <>
struct Arbitrary<kullerfeld::testing::Event> {
    static Gen<kullerfeld::testing::Event> arbitrary() {
        using kullerfeld::testing::Event;
        using kullerfeld::testing::EventKind;
        const auto pointer = [](EventKind kind) {
            return gen::build<Event>(gen::set(&Event::kind, gen::just(kind)), gen::set(&Event::x), gen::set(&Event::y),
                                     gen::set(&Event::button, gen::element<std::int16_t>(1, 2, 4, 0, 7)),
                                     gen::set(&Event::shift, gen::inRange<std::int16_t>(0, 8)));
        };
        // Three draws in five take a listed size, among them 374, 375 and 376 around the slider's
        // height of 375. Width and height are drawn separately, so extreme pairs such as 0 by 10^7
        // occur.
        const auto size = gen::weightedOneOf<float>({
            {3, gen::element(0.f, 15.f, 374.f, 375.f, 376.f, 8310.f, 7290.f, 1e7f)},
            {2, gen::map(gen::inRange(0, 20000), [](int v) { return float(v); })},
        });
        // Pointer events carry 8 of the 13 weights. Ticks reach 59 and slider values 100, since
        // the upper bounds 60 and 101 are left out.
        return gen::weightedOneOf<Event>({
            {4, pointer(EventKind::Move)},
            {2, pointer(EventKind::Down)},
            {2, pointer(EventKind::Up)},
            {1, gen::build<Event>(gen::set(&Event::kind, gen::just(EventKind::DblClick)))},
            {2, gen::build<Event>(gen::set(&Event::kind, gen::just(EventKind::Tick)),
                                  gen::set(&Event::count, gen::inRange<std::uint32_t>(0, 60)))},
            {1, gen::build<Event>(gen::set(&Event::kind, gen::just(EventKind::Slider)),
                                  gen::set(&Event::count, gen::inRange<std::uint32_t>(0, 101)))},
            {1, gen::build<Event>(gen::set(&Event::kind, gen::just(EventKind::Window)), gen::set(&Event::width, size),
                                  gen::set(&Event::height, size))},
        });
    }
};

}  // namespace rc
