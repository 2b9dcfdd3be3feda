#pragma once
// The media-player control's device error.
#include "SysUtils.h"

// Raised when a media file cannot be opened or played (the text is the
// mixer's), or when a command reaches a player with no device open.
class EMCIDeviceError : public Exception {
  using Exception::Exception;
};
