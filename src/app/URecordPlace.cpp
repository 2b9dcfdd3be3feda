/*
 * Gives the answer record's full path, resolved against the current folder.
 */
#include <filesystem>

#include "UAnswerRecord.h"
#include "UReportFile.h"

std::string RecordPlaceText() { return std::filesystem::absolute(kRecordFileName).string(); }
