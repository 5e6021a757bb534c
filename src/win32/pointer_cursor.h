#pragma once

#include <windows.h>

#include "playfield/pointer_shape.h"

namespace kullerfeld::win32 {

// The system's cursor for a pointer shape of the playfield.
[[nodiscard]] inline LPCWSTR cursorFor(PointerShape shape) {
    switch (shape) {
        case PointerShape::SizeNESW: return IDC_SIZENESW;
        case PointerShape::SizeNS: return IDC_SIZENS;
        case PointerShape::SizeNWSE: return IDC_SIZENWSE;
        case PointerShape::SizeWE: return IDC_SIZEWE;
        case PointerShape::SizeAll: return IDC_SIZEALL;
        case PointerShape::Default: break;
    }
    return IDC_ARROW;
}

}  // namespace kullerfeld::win32
