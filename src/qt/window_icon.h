#pragma once

#include <QIcon>
#include <QImage>

namespace kullerfeld::qt {

// The window's own icon: the ball beside the cross of obstacles, 32 x 32
// pixels in the 16 colours of the classic palette.
QImage windowIconImage(int size = 32);
QIcon windowIcon32();

// The icon of a recording's file: a sheet of script with the ball and a
// play mark on it, in the same 16 colours, clear around the sheet.
QImage recordingIconImage(int size = 32);
// The player windows' icon: the recording's, for the window shows one.
QIcon recordingIcon32();

}  // namespace kullerfeld::qt
