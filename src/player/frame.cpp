/*
 * Gathers what a view paints from the player at one position.
 */
#include "player/frame.h"

namespace kullerfeld::player {

Frame Frame::at(Player& player, Position position) {
    Frame f;
    const Playfield& pf = player.state(position);
    f.scene = drawing::Scene::of(pf);
    f.sizes = WindowSizes::of(pf);
    f.slider = pf.Slid;
    f.value = pf.Value;
    // pointer() runs state() for this same position, so pf's contents hold.
    f.pointer = player.pointer(position);
    f.doubleClick = player.doubleClickMarked(position);
    return f;
}

}  // namespace kullerfeld::player
