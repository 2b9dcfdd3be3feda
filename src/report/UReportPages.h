#pragma once
// The pages of the report: the class page and a page per child, as HTML
// sections; UReport.cpp puts them in one document.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "UReportData.h"
#include "UReportWeeks.h"

// What every sheet of the report says and covers (a child's sheet is handed
// out on its own).
struct TSheet {
  std::int32_t LastDay = 0;  // the period's last day: the charts end on it
  TPeriod Period;
  std::string PeriodText;  // "1 Nov 2026 – 16 Des 2026"
  std::string MadeText;    // the day the report was made
  // The facts practice mode is working on, by child (its Key), as texts.
  const std::map<std::string, std::vector<std::string>>* PracticeNow = nullptr;
};

// The anchor of a child's page: "anak-1" for the first child in name order.
std::string ChildAnchor(std::size_t index);

// devices: HTML put after the children's table (the class folder's devices).
void AppendClassPage(std::string& out, const std::vector<TChildReport>& children, const TSheet& sheet, bool first,
                     const std::string& devices = {});
void AppendChildPage(std::string& out, const TChildReport& child, std::size_t index, const TSheet& sheet,
                     bool first);

// The parts both pages share: the sheet's heading line, the weeks' table
// (forClass: the facts summed over the children), what the states, the times
// and the figures mean.
void OpenPage(std::string& out, const std::string& id, bool first);
void AppendSheetLine(std::string& out, const TSheet& sheet);
void AppendWeeksTable(std::string& out, const std::vector<TWeekTally>& weeks, bool forClass);
// The weeks from the first with an answer or a known fact (at least one).
std::vector<TWeekTally> WeeksToShow(std::vector<TWeekTally> weeks);
void AppendDefinitions(std::string& out, std::uint32_t frameTimed);
