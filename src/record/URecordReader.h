#pragma once
// Reading answer records (see UAnswerRecord.h): one file or many, merged by
// the lines' ids. A damaged or foreign line (wrong number of fields, a field
// that does not parse, a line cut short) is skipped and counted, never fatal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UAnswerRecord.h"

// Lines merged from records by their ids. Lines is only added to through
// AddLine (the readers do), so that the ids' index stays true.
struct TRecordSet {
  std::vector<TAnswerRecord> Lines;  // in the order first read
  std::size_t Skipped = 0;           // damaged or foreign lines
  std::size_t Duplicates = 0;        // lines whose id was read before

  // Whether a line with this id is in Lines.
  bool HasId(std::string_view id) const;
  // Appends a line for the id (the caller fills in the rest), or returns
  // nullptr (and counts a duplicate) when the set holds the id already.
  TAnswerRecord* AddLine(std::string_view id);
  // Room for so many lines in all.
  void Reserve(std::size_t lines);

 private:
  // Open addressing over the lines' ids: each slot holds a line's index + 1
  // (low 32 bits, 0 when empty) and the upper half of its id's hash, compared
  // before the id itself; the size is a power of two, at most half full.
  std::vector<std::uint64_t> IdSlots;
  std::size_t SlotOf(std::string_view id, std::uint64_t hash) const;
  void Rehash(std::size_t slots);
};

// Adds the lines of one record's text to the set; lines whose id the set
// holds already are counted as duplicates and left out.
void ReadRecordText(std::string_view text, TRecordSet& into);
// Adds the lines of several records' texts to the set, room for all of them
// made at once.
void ReadRecordTexts(const std::vector<std::string_view>& texts, TRecordSet& into);
// Reads each file (a missing or unreadable file raises the platform's file
// error) into one set.
TRecordSet ReadRecordFiles(const std::vector<std::string>& paths);
// The same, adding to a set.
void ReadRecordFilesInto(const std::vector<std::string>& paths, TRecordSet& set);
