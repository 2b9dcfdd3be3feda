#pragma once
// The web page's own ways to the answer record, beside the game's canvas: a
// button opens the report in a new tab, another forgets one child's lines.
// The page calls in between the game's frames, and the calls answer at once:
// the program says here what they do. (Only the web edition has a page; a
// desktop program never calls these.)
#include <functional>
#include <string>

// Makes the report's page (UTF-8 HTML) for the page's "Laporan" button, and
// the summary (CSV) for its link, of the last so many days (0: every answer)
// as the page's period choice says.
void SetPageReportMaker(std::function<std::string(int days)> maker);
void SetPageSummaryMaker(std::function<std::string(int days)> maker);
// Removes a child's lines (the name as typed, UTF-8) from the record and
// returns how many, or -1 after an error, which the program has reported.
void SetPageForgetter(std::function<int(const std::string& name)> forgetter);
