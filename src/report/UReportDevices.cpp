/*
 * Merges what is known of each device into one row and writes the rows as an HTML table. Records
 * give the number of answers and the newest one, and the names can add devices that have no lines.
 * Send times only complete rows that exist by then, so a device known by its send time alone gets
 * no row. DeviceRowsOf settles the order, and DeviceTableHtml keeps the order it is given.
 */
#include "UReportDevices.h"

#include <algorithm>
#include <ctime>

#include "UHtml.h"

namespace {

// "2026-12-18 10.42" in local time (the way the pages write times of day).
std::string LocalTimeOf(std::int64_t seconds) {
  const std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&moment, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H.%M", &local);
  return text;
}

// "2026-12-16 09.15" of a line's time "2026-12-16T09:15:02+07:00".
std::string AnswerTimeText(const std::string& time) {
  // Sixteen characters reach to the end of the minutes, the last part cut out below; anything
  // shorter is returned unchanged, and an out-of-range substr start would throw.
  if (time.size() < 16) return time;
  return time.substr(0, 10) + " " + time.substr(11, 2) + "." + time.substr(14, 2);
}

}  // namespace

std::vector<TDeviceRow> DeviceRowsOf(const TRecordSet& lines, const std::map<std::string, std::string>& names,
                                     const std::map<std::string, std::int64_t>& lastSent) {
  // Counted by the set's index of each device, then gathered by its id.
  std::vector<std::size_t> answers(lines.AllDevices().size(), 0);
  std::vector<const TRecordLine*> newest(lines.AllDevices().size(), nullptr);
  for (const TRecordLine& line : lines.Lines) {
    const std::uint32_t device = lines.DeviceIndexOf(line);
    ++answers[device];
    // Of equal times the line read first stays.
    if (newest[device] == nullptr || line.Utc > newest[device]->Utc) newest[device] = &line;
  }
  std::map<std::string, TDeviceRow> rows;
  for (std::size_t device = 0; device < answers.size(); ++device) {
    if (answers[device] == 0) continue;  // its lines were all taken out
    TDeviceRow& row = rows[lines.AllDevices()[device]];
    row.Answers = answers[device];
    // A device with at least one answer has its newest line set, so the pointer is not null here.
    row.LastAnswer = newest[device]->TimeText();
  }
  // Indexing creates the row when the device has no lines; its count then stays 0 and its last
  // answer empty.
  for (const auto& [device, name] : names) rows[device].Name = name;
  std::vector<TDeviceRow> ordered;
  for (auto& [device, row] : rows) {
    // The id is still only the map's key and must be copied into the row before the row is moved
    // out.
    row.Device = device;
    const auto sent = lastSent.find(device);
    if (sent != lastSent.end()) row.LastSent = sent->second;
    ordered.push_back(std::move(row));
  }
  // Named devices come first, unnamed ones last. The map hands the rows over in order of id, and
  // the stable sort keeps that order among equal names.
  std::stable_sort(ordered.begin(), ordered.end(), [](const TDeviceRow& a, const TDeviceRow& b) {
    if (a.Name.empty() != b.Name.empty()) return b.Name.empty();
    return a.Name < b.Name;
  });
  return ordered;
}

std::string DeviceTableHtml(const std::vector<TDeviceRow>& rows) {
  if (rows.empty()) return {};
  std::string out =
      "<h3>Perangkat</h3><table class=\"figures devices\"><tr><th>Perangkat</th><th>Terakhir mengirim</th>"
      "<th>Jawaban terakhir</th><th>Jawaban</th></tr>";
  for (const TDeviceRow& row : rows) {
    out += "<tr><td>";
    AppendEscaped(out, row.Name.empty() ? "(tanpa nama)" : row.Name);
    out += " <small>";
    AppendEscaped(out, row.Device);
    out += "</small></td><td>";
    // Zero means the time is unknown and shows as a dash instead of a date in 1970.
    out += row.LastSent > 0 ? LocalTimeOf(row.LastSent) : "—";
    out += "</td><td>";
    AppendEscaped(out, row.LastAnswer.empty() ? "—" : AnswerTimeText(row.LastAnswer));
    out += "</td><td>";
    AppendNumber(out, static_cast<std::int64_t>(row.Answers));
    out += "</td></tr>";
  }
  out += "</table>";
  return out;
}
