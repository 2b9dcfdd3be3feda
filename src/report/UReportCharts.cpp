/*
 * Draws two bar charts as inline SVG text, appended to the report's string. Both find their
 * largest count, let AxisStep choose a round step, and raise the top of the axis to a multiple of
 * it before any height is worked out. The weekly chart stacks the facts known but not fluent on
 * the fluent ones. The daily chart stacks wrong answers on right ones and lays a line with the
 * share of right answers over the bars, read against a percentage scale on the right.
 */
#include "UReportCharts.h"

#include <algorithm>
#include <climits>

#include "UHtml.h"
#include "UReportText.h"
#include "UTimeStamp.h"

namespace {

// In the units of the daily chart's viewBox, whose 640 and 200 are written out again in
// AppendDailyChart and must change with these. The margins leave a plot of 556 by 160.
constexpr int kWidth = 640, kHeight = 200;
constexpr int kLeft = 40, kRight = 44, kTop = 12, kBottom = 28;
constexpr int kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;
constexpr const char* kRightColour = "#0072b2";
constexpr const char* kWrongColour = "#f6d18b";

// A round step for the answer axis: 1, 2, 5, 10, 20, 50 ... giving at most four lines.
std::uint32_t AxisStep(std::uint32_t most) {
  // Tries 1, 2 and 5, then ten times those, until four steps cover the largest count. For 37,
  // steps of 1, 2 and 5 reach only 4, 8 and 20, so the step is 10 and the callers make the top 40.
  std::uint32_t step = 1;
  for (;;) {
    for (const std::uint32_t factor : {1u, 2u, 5u})
      if (most <= step * factor * 4) return step * factor;
    step *= 10;
  }
}

void Attr(std::string& out, const char* name, std::int64_t value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendNumber(out, value);
  out += '"';
}

// The fill is written as it is, so it must be a plain colour. The charts add an outline by
// inserting before the closing two characters, so the element must go on ending in "/>".
void Rect(std::string& out, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, const char* fill) {
  out += "<rect";
  Attr(out, "x", x);
  Attr(out, "y", y);
  Attr(out, "width", w);
  Attr(out, "height", h);
  out += " fill=\"";
  out += fill;
  out += "\"/>";
}

void Text(std::string& out, std::int64_t x, std::int64_t y, const char* anchor, const std::string& text) {
  out += "<text";
  Attr(out, "x", x);
  Attr(out, "y", y);
  out += " text-anchor=\"";
  out += anchor;
  out += "\">";
  AppendEscaped(out, text);
  out += "</text>";
}

// Browsers show the title of a group as a tooltip, which gives the exact counts that the bars only
// suggest.
void DayTitle(std::string& out, std::int32_t day, const TDayTally& tally) {
  out += "<title>";
  AppendEscaped(out, DayText(day) + ": " + std::to_string(tally.Answers) + " jawaban, " +
                         std::to_string(tally.Right) + " benar (" + SharePercent(tally.Right, tally.Answers) + ")");
  out += "</title>";
}

void AppendAxes(std::string& out, std::uint32_t top, std::uint32_t step, std::int32_t today) {
  out += "<g stroke=\"#bbb\" stroke-width=\"1\">";
  for (std::uint32_t value = 0; value <= top; value += step) {
    // SVG's y grows downwards, so heights are taken off the plot's bottom at 172: with a top of
    // 40, the value 10 lies at 172 - 40 = 132. The top is never 0, since the callers count at
    // least 1.
    const std::int64_t y = kTop + kPlotHeight - static_cast<std::int64_t>(value) * kPlotHeight / top;
    out += "<line";
    Attr(out, "x1", kLeft);
    Attr(out, "x2", kLeft + kPlotWidth);
    Attr(out, "y1", y);
    Attr(out, "y2", y);
    out += "/>";
  }
  out += "</g><g font-size=\"11\" fill=\"#222\">";
  for (std::uint32_t value = 0; value <= top; value += step)
    Text(out, kLeft - 4, kTop + kPlotHeight - static_cast<std::int64_t>(value) * kPlotHeight / top + 4, "end",
         std::to_string(value));
  for (const int percent : {0, 50, 100})
    Text(out, kLeft + kPlotWidth + 4, kTop + kPlotHeight - percent * kPlotHeight / 100 + 4, "start",
         std::to_string(percent) + "%");
  const int slot = kPlotWidth / kChartDays;
  std::int32_t labelled = INT32_MIN;
  // Labels every fifth day, counted from the first. With 30 days the last label falls on the 26th
  // slot, so the closing day is written out in full on a row of its own below.
  for (int i = 0; i < kChartDays; i += 5) {
    const std::int32_t day = today - (kChartDays - 1) + i;
    Text(out, kLeft + i * slot + slot / 2, kHeight - kBottom + 14, "middle", AxisDayText(day, labelled));
    labelled = day;
  }
  Text(out, kLeft + kPlotWidth - slot / 2, kHeight - 2, "end", DayText(today));
  out += "</g>";
}

}  // namespace

std::string AxisDayText(std::int32_t day, std::int32_t before) {
  // The month is named on the first label and wherever it changes: after 28 January, 2 February
  // gets its month, and 7 February only its day number.
  return before == INT32_MIN || CivilFromDays(before).Month != CivilFromDays(day).Month ? DayMonthText(day)
                                                                                        : DayOfMonthText(day);
}

void AppendWeeklyChart(std::string& out, const std::vector<TWeekTally>& weeks) {
  // Small enough to stand beside the weeks' table, its words as large as the table's.
  constexpr int kW = 320, kH = 170, kL = 34, kR = 6, kT = 10, kB = 24;
  constexpr int kPlotW = kW - kL - kR, kPlotH = kH - kT - kB;
  // Counting at least four slots keeps bars from growing too wide: one week gets 280 / 4 = 70
  // units, and eight weeks get 35 each.
  const int slot = kPlotW / std::max<int>(4, static_cast<int>(weeks.size()));
  std::uint32_t most = 1;
  // Only Known sets the scale, so the fluent part stays inside the plot as long as Fluent is no
  // larger than Known.
  for (const TWeekTally& week : weeks) most = std::max(most, week.Known);
  const std::uint32_t step = AxisStep(most);
  const std::uint32_t top = (most + step - 1) / step * step;
  const auto y = [&](std::uint32_t value) { return kT + kPlotH - static_cast<std::int64_t>(value) * kPlotH / top; };
  out += "<svg class=\"chart week\" viewBox=\"0 0 320 170\" role=\"img\" "
         "aria-label=\"Fakta bisa dan lancar di akhir tiap minggu\"><g stroke=\"#bbb\">";
  for (std::uint32_t value = 0; value <= top; value += step) {
    out += "<line";
    Attr(out, "x1", kL);
    Attr(out, "x2", kL + kPlotW);
    Attr(out, "y1", y(value));
    Attr(out, "y2", y(value));
    out += "/>";
  }
  out += "</g><g font-size=\"12\" fill=\"#222\">";
  for (std::uint32_t value = 0; value <= top; value += step) Text(out, kL - 4, y(value) + 4, "end", std::to_string(value));
  out += "</g><g font-size=\"10.5\" fill=\"#222\">";
  std::int32_t labelled = INT32_MIN;
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    Text(out, kL + static_cast<std::int64_t>(i) * slot + slot / 2, kH - 6, "middle",
         AxisDayText(weeks[i].FirstDay, labelled));
    labelled = weeks[i].FirstDay;
  }
  out += "</g>";
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    const TWeekTally& week = weeks[i];
    // A fifth of the slot stays free on either side: a slot of 35 leaves 7 and 7, and a bar 21
    // wide.
    const std::int64_t x = kL + static_cast<std::int64_t>(i) * slot + slot / 5;
    const std::int64_t width = slot - 2 * (slot / 5);
    out += "<g><title>";
    AppendEscaped(out, "Minggu " + DayText(week.FirstDay) + ": " + std::to_string(week.Known) + " fakta bisa, " +
                           std::to_string(week.Fluent) + " lancar");
    out += "</title>";
    if (week.Known > week.Fluent) {
      // Heights are differences of rounded positions, so the two parts meet without a gap. With a
      // top of 8, Known 7 and Fluent 3 lie at 27 and 95: the light part is 68 high and the solid
      // one 51, down to 146.
      Rect(out, x, y(week.Known), width, y(week.Fluent) - y(week.Known), kWrongColour);
      out.insert(out.size() - 2, " stroke=\"#000\"");
    }
    Rect(out, x, y(week.Fluent), width, y(0) - y(week.Fluent), kRightColour);
    out += "</g>";
  }
  out += "</svg>";
}

void AppendDailyChart(std::string& out, const std::map<std::int32_t, TDayTally>& days, std::int32_t today) {
  const std::int32_t first = today - (kChartDays - 1);
  std::uint32_t most = 1;
  // Days before the window or after its end affect neither the scale nor the bars. A day without
  // an entry simply leaves its slot empty.
  for (auto it = days.lower_bound(first); it != days.end() && it->first <= today; ++it)
    most = std::max(most, it->second.Answers);
  const std::uint32_t step = AxisStep(most);
  const std::uint32_t top = (most + step - 1) / step * step;
  out += "<svg class=\"chart\" viewBox=\"0 0 640 200\" role=\"img\" "
         "aria-label=\"Jawaban per hari, 30 hari terakhir\">";
  AppendAxes(out, top, step, today);
  const int slot = kPlotWidth / kChartDays;
  std::string line;
  for (auto it = days.lower_bound(first); it != days.end() && it->first <= today; ++it) {
    const TDayTally& tally = it->second;
    const std::int64_t x = kLeft + static_cast<std::int64_t>(it->first - first) * slot + 2;
    const std::int64_t rightHeight = static_cast<std::int64_t>(tally.Right) * kPlotHeight / top;
    const std::int64_t allHeight = static_cast<std::int64_t>(tally.Answers) * kPlotHeight / top;
    out += "<g>";
    DayTitle(out, it->first, tally);
    // Wrong answers light with an outline, right ones solid: told apart without colour.
    if (allHeight > rightHeight) {
      Rect(out, x, kTop + kPlotHeight - allHeight, slot - 4, allHeight - rightHeight, kWrongColour);
      out.insert(out.size() - 2, " stroke=\"#000\"");
    }
    Rect(out, x, kTop + kPlotHeight - rightHeight, slot - 4, rightHeight, kRightColour);
    out += "</g>";
    // The share has its own scale, where the full height is 100%: 3 right of 4 lies at 172 - 120 =
    // 52 whatever the bar's height. It divides by the day's answers, so an entry in the window
    // must hold at least one.
    const std::int64_t shareY = kTop + kPlotHeight - static_cast<std::int64_t>(tally.Right) * kPlotHeight / tally.Answers;
    line += line.empty() ? "" : " ";
    // Takes back the bar's 2 units of margin, so that the point stands in the middle of the slot.
    AppendNumber(line, x + slot / 2 - 2);
    line += ',';
    AppendNumber(line, shareY);
  }
  if (!line.empty()) {
    // Written after the bars because SVG paints in document order, which keeps the line and its
    // dots on top.
    out += "<polyline fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\" points=\"" + line + "\"/>";
    out += "<g fill=\"#fff\" stroke=\"#000\" stroke-width=\"1.5\">";
    std::size_t at = 0;
    // Reads the "x,y x,y" list back to put a dot on each point; a single day would otherwise show
    // nothing, as a line of one point has no length. The last pair has no space after it, which
    // ends the loop.
    while (at < line.size()) {
      const std::size_t comma = line.find(',', at), space = line.find(' ', comma);
      out += "<circle cx=\"" + line.substr(at, comma - at) + "\" cy=\"" +
             line.substr(comma + 1, space == std::string::npos ? std::string::npos : space - comma - 1) +
             "\" r=\"2.5\"/>";
      at = space == std::string::npos ? line.size() : space + 1;
    }
    out += "</g>";
  }
  out += "</svg>";
}
