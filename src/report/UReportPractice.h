#pragma once
// Practice mode seen from the record: a child's answers in the order practice
// mode learns from them, and the facts it is working on for each child.
#include <map>
#include <string>
#include <vector>

#include "URecordSet.h"
#include "UPracticeScheduler.h"

// The answers of the child whose name matches (letters a-z without regard to
// case, as the game tells players apart), oldest first by their time stamps,
// lines of the same second in the order read. Lines whose time does not read
// are left out.
std::vector<TPracticeAnswer> PracticeAnswersOf(const TRecordSet& lines, const std::string& name);

// For each child with answers given in practice mode (by the key of its name,
// a-z upper-cased): the facts practice mode works on now at the 100 door,
// whose facts include the 10 door's.
std::map<std::string, std::vector<TPracticeFact>> PracticeWorkByChild(const TRecordSet& lines);

// "7 × 8, 56 : 7" (UTF-8).
std::string PracticeFactsText(const std::vector<TPracticeFact>& facts);
