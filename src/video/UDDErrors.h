#pragma once
// Descriptions of DirectDraw result codes, as the device's error block writes
// them to the log.
#include <string>

#include "DDraw.h"

// The description of a result code; "Unrecognized Error" for a code outside
// the table.
std::string DDResultDescription(HRESULT code);
// Number of codes the table describes.
int DDResultDescriptionCount();
