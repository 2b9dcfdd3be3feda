#pragma once
// The name-entry screen: asks the child for a name before the first game of a
// run, selects or adds that player, and shows the makers' credits.
#include <string>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TLoginF : public TForm {
 public:
  TLoginF();

  TShape Shape1{this};
  TImage Image1{this};  // the cartoon child
  TImage Image2{this};  // the empty speech bubble
  TLabel Label1{this};  // the prompt, over the bubble
  TEdit Edit1{this};    // the name box
  TLabel Label4{this};  // the author credit
  TImage Image3{this};  // the developer's logo
  TLabel Label2{this};  // the developer's web address
  TImage Image4{this};  // "Logo.jpg"
  TLabel Label3{this};  // the edition note

  // Cleared on every show, set when a name has been accepted.
  bool NameAccepted = false;

  // Handlers.
  void FormShow();
  void Edit1KeyPress(char& key);
  void Label2Click();
  void FormClose(TCloseAction& action);

 private:
  void LoadStoredPictures();
};

// The prompts shown when Enter is pressed without a name.
extern const char* const NoNamePrompts[5];

extern TLoginF* LoginF;
