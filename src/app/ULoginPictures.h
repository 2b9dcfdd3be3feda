#pragma once
// The three pictures stored with the name-entry window.
#include "Types.h"

enum class TLoginPicture { Child, Bubble, DeveloperLogo };

// The picture, at the size of the control that shows it. The program carries
// the made pictures when it is built with the game's data; otherwise, or if
// one cannot be read, a plain stand-in of that size.
TPixelImage StoredLoginPicture(TLoginPicture which);
