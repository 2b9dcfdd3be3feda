#pragma once
// Small records for the report's tests, one answer at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordLines.h"
#include "URecordReader.h"
#include "UReportData.h"

namespace reporttest {

// Answers of a record in the making, each with its own id.
class TRecordMaker {
 public:
  // One answer of the child to a x b (operation "x") or a : b (":"), at a
  // time stamp as written, in a range.
  TLine& Add(const std::string& name, const std::string& time, const char* operation, int a, int b, bool right,
             unsigned ms = 2000, int range = 10) {
    TLine l;
    l.Id = "d1-" + std::to_string(Lines.size() + 1);
    l.Name = name;
    l.Time = time;
    l.Range = range;
    l.Operation = operation;
    l.First = a;
    l.Second = b;
    l.Expected = operation[0] == 'x' ? a * b : a / b;
    l.Right = right;
    l.Typed = std::to_string(right ? l.Expected : l.Expected + 1);
    l.Ms = ms;
    Lines.push_back(l);
    return Lines.back();
  }
  TRecordSet Records() const {
    std::string text;
    for (const TLine& l : Lines) text += Csv(l);
    TRecordSet set;
    ReadRecordText(WithHeader(text), set);
    EXPECT_EQ(set.Skipped, 0u);
    return set;
  }
  std::vector<TLine> Lines;
};

}  // namespace reporttest
