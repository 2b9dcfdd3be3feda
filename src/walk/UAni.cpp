/*
 * Turns walking steps into a frame number and draws that frame. The step methods, Stand and Reset
 * change only Direction, Step and Frame, and nothing shows until the next Paint, which picks its
 * picture by Frame alone.
 */
#include "UAni.h"

#include "USurfaceDX.h"
#include "UVideoDXWin.h"

namespace {

constexpr std::uint8_t kFacingViewer = 0;
constexpr std::uint8_t kWalkingLeft = 1;
constexpr std::uint8_t kWalkingRight = 2;
constexpr std::uint8_t kLastStep = 6;
constexpr std::uint8_t kFirstRightFrame = 1;  // standing after walking right
constexpr std::uint8_t kFirstLeftFrame = 8;   // standing after walking left

}  // namespace

TAni::TAni(const std::string& fileName, TVideoDXWin* video) : Video(video) {
  // The destructor does not run for an object whose constructor throws, so the frames are freed
  // here before the error goes on.
  try {
    Video->LoadBundle(fileName, Frames);
  } catch (...) {
    // The pictures read before a damaged one are already surfaces of ours.
    FreeFrames();
    throw;
  }
}

TAni::~TAni() { FreeFrames(); }

void TAni::FreeFrames() {
  for (TSurfaceDX* frame : Frames) delete frame;
  Frames.clear();
}

void TAni::NextStep() { Step = Step >= kLastStep ? 0 : static_cast<std::uint8_t>(Step + 1); }

void TAni::StepLeft() {
  Direction = kWalkingLeft;
  NextStep();
  // From Step 0 the first step left gives Step 1 and frame 9, the sixth gives frame 14, and the
  // seventh wraps to Step 0 and frame 8.
  Frame = static_cast<std::uint8_t>(Step + kFirstLeftFrame);
}

void TAni::StepRight() {
  Direction = kWalkingRight;
  NextStep();
  Frame = static_cast<std::uint8_t>(Step + kFirstRightFrame);
}

void TAni::Stand() {
  Step = 0;
  if (Direction == kWalkingLeft) Frame = kFirstLeftFrame;
  if (Direction == kWalkingRight) Frame = kFirstRightFrame;
}

void TAni::Reset() {
  Direction = kFacingViewer;
  Step = 0;
  Frame = 0;
}

void TAni::Paint(std::int32_t x, std::int32_t y) {
  if (Frame >= Frames.size() || Frames[Frame] == nullptr) return;
  TSurfaceDX* frame = Frames[Frame];
  Video->Draw({x, y, x + frame->Width, y + frame->Height}, frame, {0, 0, frame->Width, frame->Height});
}
