#include "playfield/layout.h"

#include "playfield/single.h"

namespace kullerfeld {

void Form_Load(Playfield& pf) {
    pf.SizeMode = 0;
    pf.SpeedX = design::StartSpeedX;
    pf.SpeedY = design::StartSpeedY;
    pf.Value = pf.SpeedX;
    pf.DragIndex = design::NoDrag;
}

void Form_Resize(Playfield& pf) {
    pf.Slid.Left = 0;
    // The height is never changed, so the slider's bottom edge stays on the
    // client area's; a client area lower than the slider gives a negative Top.
    const float height = pf.Slid.Height;
    pf.Slid.Top = diffSingle(pf.ClientHeight, height);
    pf.Slid.Width = pf.ClientWidth;
}

WindowSizes withDesignFrame(float clientWidth, float clientHeight) {
    return {clientWidth, clientHeight, sumSingle(clientWidth, design::FrameLeft + design::FrameRight),
            sumSingle(clientHeight, design::FrameTop + design::FrameBottom)};
}

WindowSizes measuredSizes(float clientWidth, float clientHeight, float outerWidth, float outerHeight) {
    if (outerWidth == clientWidth && outerHeight == clientHeight) return withDesignFrame(clientWidth, clientHeight);
    return {clientWidth, clientHeight, outerWidth, outerHeight};
}

Playfield startedPlayfield() {
    Playfield pf;
    Form_Load(pf);
    Form_Resize(pf);
    return pf;
}

}  // namespace kullerfeld
