#pragma once
// The fact grids of the report: a child's two grids (× and :, 1–10) with the
// state of each fact, their legend, and the class's overview grids (how many
// children need practice on each fact). Readable in black and white: every
// state has its symbol, the overview prints its numbers.
#include <string>

#include "UReportData.h"
#include "UReportNeeds.h"

struct TStateLook {
  const char* Class;
  const char* Symbol;
  const char* Name;
  const char* Meaning;
};

const TStateLook& LookOf(TFactState state);
// Every state's look, in the order of TFactState.
const TStateLook* StateLooks();
// A state's symbol in its coloured box: <b class="...">✗</b>.
void AppendStateSymbol(std::string& out, const TStateLook& look);

// "7 × 8 = 56", "56 : 8 = 7".
std::string FactText(bool division, std::int32_t first, std::int32_t second, std::int32_t expected);
// The fact of a grid's cell (row and column from 1), as the question asks it.
std::string CellFactText(bool division, int row, int column);

void AppendChildGrid(std::string& out, const TChildReport& child, bool division);
void AppendLegend(std::string& out);
void AppendClassGrid(std::string& out, const TClassFacts& facts, std::size_t children, bool division);
