#pragma once

namespace kullerfeld {

// An axis-aligned rectangle in twips. The right and bottom edges are not
// stored: whoever needs them forms the sum and rounds it to single precision.
struct Rect {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kullerfeld
