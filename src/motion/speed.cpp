#include "motion/speed.h"

namespace kullerfeld {

void Slid_Change(Playfield& pf) {
    // Each pair reads the speed afresh; the second test of a pair can never
    // undo the first, since the first leaves a magnitude of at least 1.
    if (pf.SpeedX < 0) pf.SpeedX = -(pf.Value + design::SpeedXOffset);
    if (pf.SpeedX > 0) pf.SpeedX = pf.Value + design::SpeedXOffset;
    if (pf.SpeedY < 0) pf.SpeedY = -(static_cast<double>(pf.Value) + design::SpeedYOffset);
    if (pf.SpeedY > 0) pf.SpeedY = static_cast<double>(pf.Value) + design::SpeedYOffset;
}

}  // namespace kullerfeld
