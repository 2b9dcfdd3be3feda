#pragma once
// Pictures, shapes and timers.
#include <cstdint>
#include <functional>

#include "Controls.h"
#include "Graphics.h"
#include "Picture.h"

class TForm;

// Shows a picture: at its own size from the top-left corner (clipped), or
// stretched to the control's size.
class TImage : public TControl {
 public:
  explicit TImage(TForm* owner);

  // The picture; changing it through this reference repaints the control.
  TPicture& Picture();
  const TPicture& Picture() const { return FPicture; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool stretch);

  void Paint(TCanvas& canvas) override;

 private:
  TPicture FPicture;
  bool FStretch = false;
};

enum TShapeType { stRectangle };

// A rectangle drawn with a pen and filled with a brush (bsClear: not filled).
class TShape : public TControl {
 public:
  explicit TShape(TForm* owner);

  TPen& Pen();
  TBrush& Brush();
  const TPen& Pen() const { return FPen; }
  const TBrush& Brush() const { return FBrush; }
  TShapeType Shape() const { return stRectangle; }

  void Paint(TCanvas& canvas) override;

 private:
  TPen FPen;
  TBrush FBrush;
};

// Calls OnTimer every Interval milliseconds of the backend's clock while
// Enabled. Timers fire from the message loop when no other message is
// pending; a late timer fires once, then counts its interval from then.
class TTimer {
 public:
  explicit TTimer(TForm* owner);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t interval);
  std::function<void()> OnTimer;

  // --- Used by the application ---------------------------------------------
  // When the timer fires next (UINT64_MAX when it does not run).
  std::uint64_t DueTime() const;
  // Runs OnTimer (through the handler guard) and schedules the next tick.
  void Fire();

 private:
  void Restart();

  bool FEnabled = true;
  std::uint32_t FInterval = 1000;
  std::uint64_t Due = 0;
};
