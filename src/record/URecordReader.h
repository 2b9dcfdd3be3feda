#pragma once
// Reading answer records (see UAnswerRecord.h): one file or many, merged by
// the lines' ids. A damaged or foreign line (wrong number of fields, a field
// that does not parse, a line cut short) is skipped and counted, never fatal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "URecordSet.h"

// Adds the lines of one record's text to the set; lines whose id the set
// holds already are counted as duplicates and left out.
void ReadRecordText(std::string_view text, TRecordSet& into);
// Reads each file (a missing or unreadable file raises the platform's file
// error) into one set.
TRecordSet ReadRecordFiles(const std::vector<std::string>& paths);
// The same, adding to a set.
void ReadRecordFilesInto(const std::vector<std::string>& paths, TRecordSet& set);
