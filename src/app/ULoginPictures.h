#pragma once
// The three pictures stored with the name-entry window.
#include "Types.h"

enum class TLoginPicture { Child, Bubble, DeveloperLogo };

// The picture, at the size of the control that shows it.
TPixelImage LoginPicture(TLoginPicture which);
