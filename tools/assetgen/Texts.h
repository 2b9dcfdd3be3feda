#pragma once
// Text files of the game: lines of Windows-1252 text ended by CR LF.
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// The lines of a UTF-8 source file, without blank lines and "#" comments.
std::vector<std::string> ReadSourceLines(const std::filesystem::path& file);
// Writes the lines as Windows-1252, each ended by CR LF.
void WriteGameText(const std::filesystem::path& file, const std::vector<std::string>& utf8Lines);
// Checks a door sentence: words separated by single spaces, 6 to 10 of them,
// so that the speech bubble (three words a line) stays inside the view.
// Returns an empty text when it is fine, otherwise what is wrong.
std::string CheckSentence(const std::string& sentence);
// kata2.txt: one sentence for each of the four doors.
void WriteSentences(const std::filesystem::path& assets, const std::filesystem::path& game);

}  // namespace assetgen
