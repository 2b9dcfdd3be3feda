/*
 * Shows a borderless 294 by 98 window that asks the roster's current player to wait while a
 * picture loop runs. The pictures are loaded when the form is created. Showing the form starts the
 * timer, and hiding or closing it stops it, so frames advance only in between.
 */
#include "UWaitF.h"

#include "Classes.h"
#include "UBundle.h"
#include "UMainF.h"

TWaitF* WaitF = nullptr;

TWaitF::TWaitF() {
  SetBorderStyle(bsNone);
  SetClientSize(294, 98);
  SetColor(clBtnFace);
  SetPosition(poScreenCenter);

  Shape1.SetBounds(0, 0, 294, 98);
  Shape1.Brush().Style = bsClear;

  Label1.SetBounds(80, 8, 209, 81);
  Label1.SetAlignment(taCenter);
  Label1.SetWordWrap(true);
  Label1.Font().Name = "MS Sans Serif";
  Label1.Font().Size = 12;
  Label1.Font().Style = {fsBold};
  Label1.Font().Color = clWindowText;

  Timer1.SetEnabled(false);
  Timer1.SetInterval(10);

  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };
  OnClose = [this](TCloseAction& action) { FormClose(action); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

void TWaitF::FormCreate() {
  // Every picture of the bundle but the first (the child facing the viewer).
  // A failure leaves the pictures added so far; the file closes either way.
  TFileStream file("kid.vkt", TFileMode::OpenRead);
  TBundleReader bundle(file);
  bundle.Next();
  while (!bundle.AtEnd()) ImageList1.AddMasked(bundle.Next(), clBlack);
  FrameIndex = 0;
}

void TWaitF::FormShow() {
  // MainF, its roster and a valid Current must exist before this form is shown.
  const TKid& kid = MainF->Roster->Items(MainF->Roster->Current);
  Label1.SetCaption("Mohon " + kid.Name + " menunggu sebentar...");
  Timer1.SetEnabled(true);
  Application->ProcessMessages();
}

void TWaitF::FormHide() { Timer1.SetEnabled(false); }

void TWaitF::FormClose(TCloseAction&) { Timer1.SetEnabled(false); }

void TWaitF::Timer1Timer() {
  // The index moves before the drawing: with 4 pictures, cells 1, 2, 3, 0 follow a start at 0.
  if (FrameIndex < ImageList1.Count() - 1)
    ++FrameIndex;
  else
    FrameIndex = 0;
  ImageList1.Draw(Canvas(), 10, 10, FrameIndex);
  Application->ProcessMessages();
}
