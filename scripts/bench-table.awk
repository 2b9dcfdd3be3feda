# The table of scripts/bench.sh, in Markdown: every screen's frame, the copies
# and the window times, beside the reference (peer_frame.c) with the ratios
# each goal is judged on. Reads Google Benchmark CSV files (run with the
# median and min aggregates) and the reference's printed lines. Frames and
# copies are compared in processor time, which other processes on a shared
# machine disturb far less than the wall clock.

function micro(value, unit) {
  return unit == "ns" ? value / 1000 : unit == "ms" ? value * 1000 : unit == "s" ? value * 1e6 : value
}

# The median and the least of list[1..n], into stat["median"], stat["min"].
function summarise(list, n, stat,    i, j, t, sorted) {
  for (i = 1; i <= n; i++) sorted[i] = list[i]
  for (i = 2; i <= n; i++)
    for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
  stat["min"] = sorted[1]
  stat["median"] = n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}

function shown(us) {
  if (us == "") return "—"
  return us >= 10000 ? sprintf("%.1f ms", us / 1000) : sprintf("%.1f µs", us)
}

# A row judged against a reference: ours <= factor x reference.
function ratioRow(label, name, refLabel, refMed, refMin, factor,    m, l, rm, rl) {
  m = median[name]; l = least[name]
  if (m == "") return
  if (refMed == "") {
    printf "| %s | %s | %s | ≤ %s × %s | — | — | no reference |\n", label, shown(m), shown(l), factor, refLabel
    return
  }
  rm = m / refMed; rl = l / refMin
  printf "| %s | %s | %s | ≤ %s × %s | %.2f | %.2f | %s |\n", label, shown(m), shown(l), factor, refLabel, rm, rl, verdict(rm <= factor, rl <= factor)
}

# A row with a limit of its own, in milliseconds.
function limitRow(label, name, limitMs,    m, l) {
  m = median[name]; l = least[name]
  if (m == "") return
  printf "| %s | %s | %s | < %d ms | — | — | %s |\n", label, shown(m), shown(l), limitMs, verdict(m < limitMs * 1000, l < limitMs * 1000)
  if (processorMedian[name] != "")
    printf "| … of which the program's own processor time | %.1f ms | | | | | |\n", processorMedian[name]
}

# A row of a processor share, in percent of one core, with its limit.
function shareRow(label, name, limitPercent,    m, l) {
  m = shareMedian[name]; l = shareLeast[name]
  if (m == "") return
  printf "| %s | %.2f %% | %.2f %% | < %g %% of a core | — | — | %s |\n", label, m, l, limitPercent, verdict(m < limitPercent, l < limitPercent)
}

function verdict(byMedian, byLeast) {
  return byMedian ? "met" : byLeast ? "least only" : "NOT MET"
}

# Practice mode's simulation (tests/practice_bench): the figures are counters,
# one row per draw and learner variant.
function practiceCell(q, cap) { return q >= cap ? "not within " cap : sprintf("%d", q) }
function practiceGoal(original, practice, cap, neverAsked) {
  return (practice * 3 <= original && neverAsked == 0) ? "met" : "NOT MET"
}

FNR == 1 { csv = 0 }
/^name,/ {
  csv = 1
  processorColumn = 0; reportBytesColumn = 0; bytesPerSecondColumn = 0; shareColumn = 0
  delete practiceColumn
  n = split($0, header, ",")
  for (i = 1; i <= n; i++) {
    column = header[i]; gsub(/"/, "", column)
    if (column == "processor_ms") processorColumn = i
    if (column == "report_bytes") reportBytesColumn = i
    if (column == "bytes_per_second") bytesPerSecondColumn = i
    if (column == "share_percent") shareColumn = i
    if (column == "questions") practiceColumn["questions"] = i
    if (column == "questions_drawable") practiceColumn["drawable"] = i
    if (column == "fluent_week") practiceColumn["week"] = i
    if (column == "never_asked") practiceColumn["never"] = i
    if (column == "cap") practiceColumn["cap"] = i
    if (column == "label") practiceColumn["label"] = i
    if (column == "children") practiceColumn["children"] = i
  }
  next
}
csv && /^"BM_Practice/ {
  split($0, field, ",")
  name = field[1]; gsub(/"/, "", name)
  split(name, part, "/")
  draw = part[1] == "BM_PracticeMode" ? "practice" : "original"
  variant = part[2] + 0
  if (variant + 1 > practiceVariants) practiceVariants = variant + 1
  for (key in practiceColumn) {
    value = field[practiceColumn[key]]; gsub(/"/, "", value)
    practice[draw, variant, key] = value
  }
  next
}
csv && /^"/ {
  split($0, field, ",")
  name = field[1]; gsub(/"/, "", name)
  # Processor time for frames and copies; the window times are wall-clock
  # (another process, the display server) and timed by the benchmark itself.
  value = micro(name ~ /manual_time/ ? field[3] : field[4], field[5])
  aggregate = name; sub(/.*_/, "", aggregate)
  sub(/_[a-z]+$/, "", name); sub(/\/.*/, "", name)
  if (aggregate == "median") median[name] = value
  if (aggregate == "min") least[name] = value
  if (processorColumn && aggregate == "median") processorMedian[name] = field[processorColumn]
  if (reportBytesColumn && aggregate == "median") reportBytes[name] = field[reportBytesColumn]
  if (bytesPerSecondColumn && aggregate == "median") bytesPerSecond[name] = field[bytesPerSecondColumn]
  if (shareColumn && field[shareColumn] != "") {
    if (aggregate == "median") shareMedian[name] = field[shareColumn]
    if (aggregate == "min") shareLeast[name] = field[shareColumn]
  }
  next
}
/^peer SDL2 walk frame:/ { walk[++walks] = $5; next }
/^peer SDL2 HEBAT frame:/ { hebat[++hebats] = $5; next }
/^memcpy of one 408x345 frame:/ { copy[++copies] = $6; next }

END {
  if (walks) { summarise(walk, walks, s); peerWalkMed = s["median"]; peerWalkMin = s["min"] }
  if (hebats) { summarise(hebat, hebats, s); peerHebatMed = s["median"]; peerHebatMin = s["min"] }
  if (copies) { summarise(copy, copies, s); peerCopyMed = s["median"]; peerCopyMin = s["min"] }
  print "| what | median | least | goal | ratio (median) | ratio (least) | goal met |"
  print "|---|---|---|---|---|---|---|"
  ratioRow("walk-mode frame (walking at a door, seam in view, bubble)", "BM_WalkFrame", "reference walk", peerWalkMed, peerWalkMin, 0.5)
  # The real path on a display, presented and stretched: the reference presents nothing, so no goal.
  if (median["BM_WalkFrameOnDisplay"] != "")
    printf "| walk-mode frame on the display (Xvfb, scale 2, presented; a step every frame) | %s | %s | | | | |\n", shown(median["BM_WalkFrameOnDisplay"]), shown(least["BM_WalkFrameOnDisplay"])
  ratioRow("quiz intro frame (opening step)", "BM_QuizIntroFrame", "reference HEBAT", peerHebatMed, peerHebatMin, 0.5)
  ratioRow("menu frame", "BM_QuizMenuFrame", "reference HEBAT", peerHebatMed, peerHebatMin, 0.5)
  ratioRow("line question frame", "BM_LineQuestionFrame", "reference HEBAT", peerHebatMed, peerHebatMin, 0.5)
  ratioRow("column question frame, numbers rolling", "BM_ColumnQuestionRollingFrame", "reference HEBAT", peerHebatMed, peerHebatMin, 0.5)
  ratioRow("BENAR frame, reward shrinking", "BM_BenarFrame", "reference HEBAT", peerHebatMed, peerHebatMin, 0.5)
  ratioRow("HEBAT frame, four fireworks of 300 particles", "BM_HebatFrame", "reference HEBAT", peerHebatMed, peerHebatMin, 0.5)
  ratioRow("SALAH frame, blinking", "BM_SalahFrame", "reference HEBAT", peerHebatMed, peerHebatMin, 0.5)
  ratioRow("stretched copy 400 × 300 → 408 × 345", "BM_StretchedCopy400x300To408x345", "memcpy of 408 × 345 pixels",
           median["BM_MemcpyDestinationBytes408x345"], least["BM_MemcpyDestinationBytes408x345"], 3)
  limitRow("start-up to the name entry shown (Xvfb)", "BM_StartUpToNameEntry", 300)
  limitRow("Enter on the main screen to the game window's first frame (Xvfb)", "BM_OpenGameWindow", 100)
  limitRow("recording an answer (a record of 30 000 lines)", "BM_RecordAnAnswer", 1)
  limitRow("recording the first answer of a run (the device id looked up)", "BM_FirstAnswerOfARun", 1)
  limitRow("report of one million answers (30 children, a school year), read and made", "BM_ReportOfAMillionAnswers", 2000)
  if (reportBytes["BM_ReportOfAMillionAnswers"] != "")
    printf "| … the page's size | %.2f MB | | < 2 MB | — | — | %s |\n", reportBytes["BM_ReportOfAMillionAnswers"] / 1e6, verdict(reportBytes["BM_ReportOfAMillionAnswers"] < 2e6, 0)
  good = bytesPerSecond["BM_ReadGoodRecord"]; damaged = bytesPerSecond["BM_ReadHalfDamagedRecord"]
  if (good != "" && damaged != "") {
    printf "| reading a record, every line good | %.0f MB/s | | | | | |\n", good / 1e6
    printf "| reading a record, half its lines damaged | %.0f MB/s | | ≥ 1 × good lines' speed | %.2f | — | %s |\n", damaged / 1e6, damaged / good, verdict(damaged >= good, 0)
  }
  shareRow("standing still where the game window opens, 5 s (Xvfb, scale 2): share of a core", "BM_StandingStillAtStartShare", 1)
  shareRow("standing still at a door, bubble up, its music playing, 5 s (Xvfb, scale 2): share of a core", "BM_StandingStillShare", 1)
  if (practice["practice", 0, "questions"] != "") {
    cap = practice["original", 0, "cap"] + 0
    o = practice["original", 0, "questions"] + 0; p = practice["practice", 0, "questions"] + 0
    printf "| learner model, 100 door: questions until all 198 facts are fluent, original draw (%d facts it never asks) | %s | | | | | |\n", practice["original", 0, "never"], practiceCell(o, cap)
    printf "| … until the %d facts it does ask are fluent, original draw | %s | | | | | |\n", 188, practiceCell(practice["original", 0, "drawable"] + 0, cap)
    printf "| … until all 198 are fluent, practice mode (%d facts never asked) | %d | | ≤ 1/3 × original draw, no fact unasked | %s | — | %s |\n", practice["practice", 0, "never"], p, (o >= cap ? sprintf("< %.3f", p / cap) : sprintf("%.3f", p / o)), practiceGoal(o, p, cap, practice["practice", 0, "never"])
    printf "| … facts fluent after 200 questions (a week), original draw / practice mode | %s / %s of 198 | | | | | |\n", practice["original", 0, "week"], practice["practice", 0, "week"]
  }
  printf "| reference: walk frame, usual SDL2 way | %s | %s | | | | |\n", shown(peerWalkMed), shown(peerWalkMin)
  printf "| reference: HEBAT frame, usual SDL2 way | %s | %s | | | | |\n", shown(peerHebatMed), shown(peerHebatMin)
  printf "| reference: memcpy of one 408 × 345 frame | %s | %s | | | | |\n", shown(peerCopyMed), shown(peerCopyMin)
  printf "| memcpy of 408 × 345 pixels (ours) | %s | %s | | | | |\n", shown(median["BM_MemcpyDestinationBytes408x345"]), shown(least["BM_MemcpyDestinationBytes408x345"])
  if (practiceVariants > 1) {
    print ""
    model = practice["practice", 0, "label"]; sub(/^[^;]*; /, "", model)
    print "Practice mode on the learner model (docs/practice.md), one parameter changed at a time; median of " practice["practice", 0, "children"] " children, the original draw stopped at " practice["original", 0, "cap"] " questions; the model as stated: " model ":"
    print ""
    print "| learner | original: until all 198 fluent | original: until its 188 fluent | practice: until all 198 fluent | fluent after 200, original / practice | never asked, original / practice | goal met |"
    print "|---|---|---|---|---|---|---|"
    for (v = 0; v < practiceVariants; v++) {
      label = practice["practice", v, "label"]; sub(/;.*/, "", label)
      cap = practice["original", v, "cap"] + 0
      o = practice["original", v, "questions"] + 0; p = practice["practice", v, "questions"] + 0
      printf "| %s | %s | %s | %d | %s / %s | %s / %s | %s |\n", label, practiceCell(o, cap), practiceCell(practice["original", v, "drawable"] + 0, cap), p, practice["original", v, "week"], practice["practice", v, "week"], practice["original", v, "never"], practice["practice", v, "never"], practiceGoal(o, p, cap, practice["practice", v, "never"])
    }
  }
}
