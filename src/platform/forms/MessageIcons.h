#pragma once
// The icons of the message boxes, drawn here: a red disc with a white cross
// (error), a yellow triangle with "!" (warning), a blue disc with "i"
// (information) and a green disc with "?" (confirmation).
#include "Dialogs.h"
#include "Types.h"

constexpr int MessageIconSize = 32;

// The icon of a box of this type on the button face, MessageIconSize square;
// an empty image for mtCustom (a box without icon).
TPixelImage MessageIconImage(TMsgDlgType type);
