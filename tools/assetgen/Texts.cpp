/*
 * Reads UTF-8 source lines, checks them and writes them in the game's encoding. WriteSentences
 * ties the steps together: count and wording are checked for the whole list first, so a faulty
 * sentence leaves the game's file untouched.
 */
#include "Texts.h"

#include <fstream>

#include "ImageFiles.h"
#include "CairoRaster.h"
#include "Win1252.h"

namespace assetgen {

std::vector<std::string> ReadSourceLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ToolError("cannot open " + file.string());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary, so a CR may remain. It must go before the test for blank
    // lines, or an empty line ended by CR LF would count as text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

void WriteGameText(const std::filesystem::path& file, const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const std::string& line : utf8Lines) {
    const std::string bytes = Utf8ToWin1252(line);
    // Converting back and comparing reveals a character that did not survive. WriteBytes comes
    // after the loop, so nothing is written in that case.
    if (Win1252ToUtf8(bytes) != line)
      throw ToolError(file.filename().string() + ": \"" + line + "\" has characters outside Windows-1252");
    text += bytes + "\r\n";
  }
  WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string CheckSentence(const std::string& sentence) {
  if (sentence.empty() || sentence.front() == ' ' || sentence.back() == ' ')
    return "starts or ends with a space, or is empty";
  if (sentence.find("  ") != std::string::npos) return "has two spaces in a row";
  if (sentence.find('\t') != std::string::npos) return "has a tab";
  // Words are counted as spaces plus one, 5 spaces making 6 words. This holds only because the
  // checks above rule out outer and double spaces.
  int words = 1;
  for (char c : sentence) words += c == ' ';
  if (words < 6 || words > 10) return "has " + std::to_string(words) + " words, not 6 to 10";
  return {};
}

void WriteSentences(const std::filesystem::path& assets, const std::filesystem::path& game) {
  const auto sentences = ReadSourceLines(assets / "text" / "kata2.txt");
  if (sentences.size() != 4)
    throw ToolError("kata2.txt needs one sentence for each of the four doors, it has " +
                    std::to_string(sentences.size()));
  for (const std::string& s : sentences)
    if (const std::string fault = CheckSentence(s); !fault.empty())
      throw ToolError("kata2.txt: \"" + s + "\" " + fault);
  WriteGameText(game / "kata2.txt", sentences);
}

}  // namespace assetgen
