#pragma once
// The pages of the report: the class page and a page per child, as HTML
// sections; UReport.cpp puts them in one document.
#include <cstdint>
#include <string>
#include <vector>

#include "UReportData.h"

// The anchor of a child's page: "anak-1" for the first child in name order.
std::string ChildAnchor(std::size_t index);

// devices: HTML put after the children's table (the class folder's devices).
void AppendClassPage(std::string& out, const std::vector<TChildReport>& children, std::int32_t today,
                     bool first, const std::string& devices = {});
void AppendChildPage(std::string& out, const TChildReport& child, std::size_t index, std::int32_t today,
                     bool first);
// What the states, the times and the figures mean.
void AppendDefinitions(std::string& out);
