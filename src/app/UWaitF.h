#pragma once
// The wait screen: asks the current player to wait while the game window is
// built or torn down, with a little animation of the walking child.
#include <cstdint>

#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"

class TWaitF : public TForm {
 public:
  TWaitF();

  TShape Shape1{this};
  TLabel Label1{this};
  TImageList ImageList1{this, 60, 75};
  TTimer Timer1{this};
  // The cell of ImageList1 drawn last.
  std::int32_t FrameIndex = 0;

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormHide();
  void FormClose(TCloseAction& action);
  void Timer1Timer();
};

extern TWaitF* WaitF;
