#pragma once
// Short builders that dialog layouts share.

#include "textui/Objects.h"

namespace tv {

// The rectangle of its two corners, as the layouts write them.
inline TRect R(int ax, int ay, int bx, int by)
{
    TRect r;
    r.Assign(ax, ay, bx, by);
    return r;
}

}  // namespace tv
