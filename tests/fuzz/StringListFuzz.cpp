// Loads the input as a text list file (the door sentences), then breaks every
// sentence into the speech bubble's lines. Lines never hold a line end or a
// zero byte, written back with CR LF they read the same, and the bubble's
// lines put together give the sentence back.
#include <cstdint>
#include <string>

#include "Classes.h"
#include "FuzzSupport.h"
#include "SysUtils.h"
#include "USpeak.h"

using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder("string_list");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("kata2.txt", data, size);
  try {
    TSpeak speech(nullptr);
    const TStringList& list = speech.Sentences;
    std::string written;
    for (const std::string& line : list.Items()) {
      Check(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
      written += line + "\r\n";
    }
    TStringList back;
    back.SetText(written);
    Check(back.Items() == list.Items());
    for (int i = 0; i < list.Count() && i < 64; ++i) {
      speech.Say(static_cast<std::uint8_t>(i));
      std::string joined;
      for (const std::string& line : speech.Lines) joined += line;
      Check(joined == list.Strings(i));
    }
    speech.Say(255);
  } catch (const Exception&) {
    // Only a file that cannot be read may raise.
  }
  return 0;
}
