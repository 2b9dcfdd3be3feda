// A class folder on the file system: the device's month files cut from its
// record, the names of the folder's files, a folder of many device files read
// as one record, and the account file kept from other users.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ClassFolder.h"
#include "ClassLines.h"
#include "UClassFiles.h"
#include "UClassReport.h"
#include "URecordReader.h"

namespace fs = std::filesystem;

namespace {

// Gives a test a real folder of its own and removes it with everything in it when the object goes
// out of scope, also after a failed ASSERT. Copying one would make two objects remove the same
// folder.
class TTempFolder {
 public:
  TTempFolder() : Path(fs::temp_directory_path() / ("classfolder-" + std::to_string(::getpid()) + "-" + std::to_string(Next++))) {
    fs::create_directories(Path);
  }
  ~TTempFolder() { fs::remove_all(Path); }
  // An existing file of that name is replaced. The stream is a temporary, so the file is closed
  // and complete before its path is returned.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path / name, std::ios::binary) << text;
    return (Path / name).string();
  }
  fs::path Path;
  // The process id keeps test runs in parallel apart; this counter keeps apart folders of one
  // process, such as the two that one test below holds at once.
  static inline int Next = 0;
};

// Days run from 10 to 19 and then start over, so any count gives valid dates within the month. The
// number passed with each line starts at first, which lets batches of the same device carry
// different numbers.
std::string Lines(const std::string& device, const std::string& month, int count, int first = 0) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += ClassLine(device, month + "-1" + std::to_string(i % 10) + "T09:15:02+07:00", "Budi", first + i);
  return text;
}

}  // namespace

TEST(ClassFiles, TheNewestMonthAndTheOneBeforeAreCutFromTheRecordFromItsEnd) {
  struct TCase {
    const char* what;
    std::string record;
    std::vector<std::pair<std::string, std::string>> months;  // month, its lines
  };
  // Enough lines of an older month that the record is read from its end
  // more than once before the months wanted are whole.
  const std::string october = Lines("d1", "2026-10", 6000);
  const std::string november = Lines("d1", "2026-11", 3, 7000);
  const std::string december = Lines("d1", "2026-12", 2, 8000);
  const std::string january = Lines("d1", "2027-01", 2, 9000);
  // Stands for a line whose writing was interrupted: fields are missing and there is no line end.
  // It is dated in the newest month, so it would show up in that month's text if it were kept.
  const std::string cut = "d1-x,d1,2026-12-18T10:00:00+07:00,Budi,10,x";
  const TCase cases[] = {
      {"two months after a long one, the line cut short left out", ClassRecord(october + november + december) + cut,
       {{"2026-12", december}, {"2026-11", november}}},
      {"over a year's end", ClassRecord(december + january), {{"2027-01", january}, {"2026-12", december}}},
      {"one month only", ClassRecord(november), {{"2026-11", november}}},
      {"lines of another device left out", ClassRecord(november + Lines("d9", "2026-12", 2, 100)),
       {{"2026-11", november}}},
      {"a record of another device only", ClassRecord(Lines("d9", "2026-12", 2)), {}},
      {"a header only", ClassRecord(""), {}},
  };
  TTempFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case writes over the same file, so the cases can't affect each other.
    const std::vector<TMonthText> months = RecentMonthsOf(folder.Write("RIWAYAT.CSV", c.record), "d1");
    // The loop below indexes the expected months by the position of the results, so a differing
    // count has to stop the test here.
    ASSERT_EQ(months.size(), c.months.size());
    for (std::size_t i = 0; i < months.size(); ++i) {
      EXPECT_EQ(months[i].Month, c.months[i].first);
      // Each month comes back as a record of its own, header included, with its lines in their old
      // order. The newest month is first.
      EXPECT_EQ(months[i].Text, ClassRecord(c.months[i].second));
    }
  }
  // A record that doesn't exist is no error; it simply has no months.
  EXPECT_TRUE(RecentMonthsOf((folder.Path / "none.csv").string(), "d1").empty());
}

TEST(ClassFiles, TheFolderFilesNamesTellTheirDevices) {
  EXPECT_EQ(MonthFileName("3f2a", "2026-12"), "3f2a-2026-12.csv");
  EXPECT_EQ(DeviceOfMonthFile("3f2a-2026-12.csv"), "3f2a");
  EXPECT_EQ(DeviceNameFileName("3f2a"), "3f2a-nama.txt");
  EXPECT_EQ(DeviceOfNameFile("3f2a-nama.txt"), "3f2a");
  // Near misses of the pattern: no month, month 13, nothing before the month, another extension,
  // and the ending of a name file.
  for (const char* other : {"3f2a.csv", "3f2a-2026-13.csv", "-2026-12.csv", "3f2a-2026-12.txt", "nama.txt"})
    EXPECT_EQ(DeviceOfMonthFile(other), "") << other;
  EXPECT_TRUE(IsRecordFileName("RIWAYAT.CSV") == false && IsRecordFileName("kelas5a.csv"));
  // Ends in .csv like a record, but the leading dot and the .tmp mark a file that is not to be
  // read as one.
  EXPECT_FALSE(IsRecordFileName(".3f2a-2026-12.csv.tmp.csv"));
  EXPECT_EQ(MonthOfTime("2026-12-16T09:15:02+07:00"), "2026-12");
  EXPECT_EQ(MonthOfTime("time"), "");
}

// Thirty devices' files of a folder make the same record as one file with
// every line, and the folder's devices come with their names and answers.
TEST(ClassFiles, AFolderOfThirtyFilesIsReadAsOneRecord) {
  TTempFolder folder, single;
  std::string all;
  for (int d = 0; d < 30; ++d) {
    const std::string device = "dev" + std::to_string(d);
    std::string lines;
    for (int i = 0; i < 40; ++i)
      lines += ClassLine(device, "2026-12-1" + std::to_string(i % 8) + "T09:15:02+07:00",
                         "Anak" + std::to_string((d + i) % 7), i);
    all += lines;
    folder.Write(MonthFileName(device, "2026-12"), ClassRecord(lines));
    // Only dev0 and dev1 get a name file, so the other 28 show that a device is listed without
    // one.
    if (d < 2) folder.Write(DeviceNameFileName(device), "Komputer " + std::to_string(d + 1) + "\n");
  }
  // A line found in two files counts once.
  folder.Write("kumpulan-lama.csv", ClassRecord(ClassLine("dev0", "2026-12-10T09:15:02+07:00", "Anak0", 0)));
  const std::string one = single.Write("semua.csv", ClassRecord(all));

  TRecordSet fromFolder;
  TClassFolderNotes notes;
  ReadClassFolder(*OpenClassFolder(folder.Path.string(), ""), fromFolder, notes);
  const std::vector<TDeviceRow> devices = DeviceRowsOf(fromFolder, notes.DeviceNames, notes.LastSent);
  const TRecordSet fromFile = ReadRecordFiles({one});
  ASSERT_EQ(fromFolder.Lines.size(), 1200u);
  EXPECT_EQ(fromFolder.Duplicates, 1u);
  EXPECT_EQ(fromFolder.Skipped, 0u);
  TReportOptions options;
  // A fixed day keeps the reports from depending on when the test runs.
  options.Today = "2026-12-18";
  // The files of a folder may be read in another order than the lines of the single file, so both
  // sets are rebuilt in order of Id before their reports are compared. A line is read through the
  // set that holds it, hence the full records are taken out first.
  auto byId = [](const TRecordSet& set) {
    std::vector<TAnswerRecord> lines;
    for (const TRecordLine& line : set.Lines) lines.push_back(set.Record(line));
    std::sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.Id < b.Id; });
    TRecordSet sorted;
    for (const TAnswerRecord& line : lines) sorted.Add(line);
    return sorted;
  };
  // Compared before the devices are put into the options, so both reports are made from the
  // answers alone.
  EXPECT_EQ(MakeReport(byId(fromFolder), options), MakeReport(byId(fromFile), options));

  ASSERT_EQ(devices.size(), 30u);
  EXPECT_EQ(devices[0].Name, "Komputer 1");
  EXPECT_EQ(devices[0].Device, "dev0");
  EXPECT_EQ(devices[1].Name, "Komputer 2");
  for (const TDeviceRow& row : devices) {
    // For dev0 this also shows that the repeated line was not counted, which would make 41.
    EXPECT_EQ(row.Answers, 40u) << row.Device;
    EXPECT_GT(row.LastSent, 0) << row.Device;
  }
  options.Devices = devices;
  const std::string page = MakeReport(fromFolder, options);
  EXPECT_NE(page.find("Komputer 2 <small>dev1</small>"), std::string::npos);
}

TEST(ClassFiles, AnAccountFileOthersMayReadIsRefusedUnread) {
  TTempFolder folder;
  const std::string file = folder.Write("akun", "perangkat:rahasia\n");
  ::chmod(file.c_str(), 0600);
  // The line end is not part of the account; left in, it would become part of the password.
  EXPECT_EQ(ReadAccountFile(file), "perangkat:rahasia");
  // The modes open the file to group and others, to the group alone, and to others alone. 0620
  // lets the group write but not read, and is refused as well.
  for (const mode_t mode : {0644, 0640, 0604, 0620}) {
    ::chmod(file.c_str(), mode);
    try {
      ReadAccountFile(file);
      ADD_FAILURE() << std::oct << mode;
    } catch (const Exception& error) {
      // The message has to name the command that puts the file right, since the user sees only
      // this text.
      EXPECT_NE(error.Message().find("chmod 600"), std::string::npos) << error.Message();
    }
  }
  // The permissions are right this time, so the refusal comes from the content, which has no colon
  // and no password.
  const std::string bad = folder.Write("tanpa-sandi", "perangkat\n");
  ::chmod(bad.c_str(), 0600);
  EXPECT_THROW(ReadAccountFile(bad), Exception);
  EXPECT_THROW(OpenClassFolder("https://sekolah.example/kelas/5a/", ""), Exception);
}
