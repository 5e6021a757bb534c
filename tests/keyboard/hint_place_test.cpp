// Where the first-start hint's line lies: over the bottom of the area
// above the slider, right-aligned, in every shell's pixels.

#include <gtest/gtest.h>

#include "keyboard/hint_place.h"

namespace kullerfeld::keyboard {
namespace {

struct PlaceRow {
    const char* name;
    int clientWidth, clientHeight, sliderTop, margin;
    HintPlace place;
};

class HintPlaces : public testing::TestWithParam<PlaceRow> {};

// Texts 400, 200 and 50 wide, 15 high.
constexpr std::array<int, 3> Widths{400, 200, 50};
constexpr int Height = 15;

TEST_P(HintPlaces, LieAboveTheSliderAtTheRight) {
    const PlaceRow& row = GetParam();
    EXPECT_EQ(hintPlace(Widths, Height, row.clientWidth, row.clientHeight, row.sliderTop, row.margin), row.place);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HintPlaces,
    testing::Values(
        // The window at its start: the longest, its bottom a margin above the slider.
        PlaceRow{"Start", 554, 486, 461, 6, {0, {148, 440, 548, 455}}},
        PlaceRow{"StartAtTwice", 1108, 972, 922, 12, {0, {696, 895, 1096, 910}}},
        // The longest needs its width and a margin on either side.
        PlaceRow{"LongestJustFits", 412, 300, 280, 6, {0, {6, 259, 406, 274}}},
        PlaceRow{"OnePixelShort", 411, 300, 280, 6, {1, {205, 259, 405, 274}}},
        PlaceRow{"Narrow", 100, 300, 280, 6, {2, {44, 259, 94, 274}}},
        PlaceRow{"TooNarrowForAny", 61, 300, 280, 6, {}},
        // A slider below the client area (a short window): the bottom of
        // the client area is the playfield's.
        PlaceRow{"SliderBelow", 554, 200, 461, 6, {0, {148, 179, 548, 194}}},
        // Height for the line and a margin above and below, or none.
        PlaceRow{"JustHighEnough", 554, 100, 27, 6, {0, {148, 6, 548, 21}}},
        PlaceRow{"TooLow", 554, 100, 26, 6, {}},
        PlaceRow{"SliderAtTheTop", 554, 100, 0, 6, {}}),
    [](const testing::TestParamInfo<PlaceRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kullerfeld::keyboard
