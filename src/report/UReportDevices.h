#pragma once
// The class report's table of devices, for a report made from a class folder
// (every device's files): each device with the name the teacher gave it, the
// last time it sent its record, the last answer and how many answers it
// holds, so that a device that has gone quiet shows.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "URecordSet.h"

struct TDeviceRow {
  std::string Device;      // the device id of its lines
  std::string Name;        // as the teacher named it (UTF-8); empty: none sent
  std::int64_t LastSent = 0;  // seconds since 1970 (UTC) of its newest file; 0: unknown
  std::string LastAnswer;  // the time of its newest line, as the game writes times
  std::size_t Answers = 0;
};

// One row per device with lines or a name: names by device id, the last
// time each device's files changed by device id. Ordered by name, then id.
std::vector<TDeviceRow> DeviceRowsOf(const TRecordSet& lines,
                                     const std::map<std::string, std::string>& names,
                                     const std::map<std::string, std::int64_t>& lastSent);

// The table as HTML; nothing for no rows.
std::string DeviceTableHtml(const std::vector<TDeviceRow>& rows);
