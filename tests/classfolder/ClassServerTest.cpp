// The class folder on a real WebDAV server (Apache, started by the test):
// the device account may only put files, the teacher's may only list and
// read them; games of the driver send their month files there, also after
// the server was away, and the teacher's report reads them all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <map>
#include <thread>

#include "ClassFolder.h"
#include "DavServer.h"
#include "E2eSupport.h"
#include "UClassFiles.h"
#include "UForgetList.h"
#include "URecordWriter.h"

namespace fs = std::filesystem;

namespace {

fs::path TempPath(const std::string& what) {
  return fs::temp_directory_path() / ("classserver-" + std::to_string(::getpid()) + "-" + what);
}

std::string Text(const fs::path& file) {
  std::ifstream input(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(input), {});
}

// The lines of a record's text after its header.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream input(text);
  for (std::string line; std::getline(input, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.rfind("id,", 0) != 0) lines.push_back(line);
  }
  return lines;
}

class ClassServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TDavServer::Available()) GTEST_SKIP() << "apache2 is not installed (scripts/setup.sh --test)";
    Root = TempPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Root);
    fs::create_directories(Root);
    Server = std::make_unique<TDavServer>(Root / "server");
    DeviceAccountFile = AccountFile("perangkat", TDavServer::DeviceAccount);
    TeacherAccountFile = AccountFile("guru", TDavServer::TeacherAccount);
  }
  void TearDown() override {
    Server.reset();
    fs::remove_all(Root);
  }

  std::string AccountFile(const std::string& name, const std::string& account) const {
    const fs::path file = Root / name;
    std::ofstream(file) << account << "\n";
    ::chmod(file.c_str(), 0600);
    return file.string();
  }

  // A game of the driver in its own folder: a child enters the first door and
  // types "1" to each question (right or wrong, every answer is scored).
  e2e::TDriverRun Play(const e2e::TGameFolder& game, const std::string& child, int answers,
                       const std::string& name) const {
    std::string script = "clock 43200000\ntype " + child + "\nkey Enter\nkey Enter\nkey Right 41\nkey Enter\n"
                         "frames 191\nkey 1\nframes 1\n";
    for (int i = 0; i < answers; ++i) script += "ms 900\nkey 1\nkey Enter\nkey Space\nframes 1\n";
    return game.Run(script, "--kelas '" + Server->Url() + "' --akun '" + DeviceAccountFile + "' --nama '" + name + "'");
  }

  fs::path Root;
  std::unique_ptr<TDavServer> Server;
  std::string DeviceAccountFile, TeacherAccountFile;
};

// The class folder's rules, as the hosting guide gives them, on a server.
void ExpectTheClassFolderRules(TDavServer& server, const std::string& deviceFile, const std::string& teacherFile,
                               const std::string& wrongFile) {
  const auto device = OpenClassFolder(server.Url(), deviceFile);
  const auto teacher = OpenClassFolder(server.Url(), teacherFile);
  device->Put("3f2a-2026-12.csv", "id,device\r\n");
  device->Put("3f2a-2026-12.csv", "id,device,time\r\n");  // replaced whole
  device->Put("3f2a-nama.txt", "Komputer 3\n");
  const std::vector<TFolderFile> files = teacher->List();
  std::set<std::string> names;
  for (const TFolderFile& file : files) {
    names.insert(file.Name);
    EXPECT_GT(file.Modified, 0) << file.Name;
  }
  EXPECT_EQ(names, (std::set<std::string>{"3f2a-2026-12.csv", "3f2a-nama.txt"}));
  EXPECT_EQ(teacher->Get("3f2a-2026-12.csv"), "id,device,time\r\n");

  EXPECT_THROW(device->Get("3f2a-2026-12.csv"), EClassRefused);
  EXPECT_THROW(device->List(), EClassRefused);
  EXPECT_THROW(teacher->Put("3f2a-2026-12.csv", "gone"), EClassRefused);
  EXPECT_THROW(OpenClassFolder(server.Url(), wrongFile)->Put("3f2a-2026-12.csv", "x"), EClassRefused);
  EXPECT_EQ(Text(server.ClassFolder() / "3f2a-2026-12.csv"), "id,device,time\r\n");

  // The forget list: written by the teacher only, read by both.
  std::string list;
  EXPECT_FALSE(device->TryGet(kForgetListName, list));
  EXPECT_THROW(device->Put(kForgetListName, "x"), EClassRefused);
  teacher->Put(kForgetListName, "2026-12-18T10:42:00+07:00,Budi\r\n");
  EXPECT_TRUE(device->TryGet(kForgetListName, list));
  EXPECT_EQ(list, "2026-12-18T10:42:00+07:00,Budi\r\n");

  // A server that is away is a failure of its own, said at once.
  server.Stop();
  try {
    device->Put("3f2a-2026-12.csv", "x");
    ADD_FAILURE() << "no failure";
  } catch (const EClassRefused&) {
    ADD_FAILURE() << "said to be refused";
  } catch (const Exception& error) {
    EXPECT_NE(error.Message().find("PUT " + server.Url() + "3f2a-2026-12.csv"), std::string::npos)
        << error.Message();
  }
}

}  // namespace

TEST_F(ClassServer, TheDeviceMayOnlyPutAndTheTeacherOnlyListAndRead) {
  ExpectTheClassFolderRules(*Server, DeviceAccountFile, TeacherAccountFile,
                            AccountFile("salah", "perangkat-5a:salah"));
}

TEST_F(ClassServer, TheSameRulesHoldOnNginx) {
  if (!TDavServer::Available("nginx")) GTEST_SKIP() << "nginx is not installed (scripts/setup.sh --test)";
  TDavServer nginx(Root / "nginx", 0, "nginx");
  ExpectTheClassFolderRules(nginx, DeviceAccountFile, TeacherAccountFile, AccountFile("salah", "perangkat-5a:salah"));
}

// Two computers play; one of them while the server is away, and again once
// it is back: every line reaches the folder, and the teacher's report shows
// each child and each device, every line once. Children the teacher forgets
// leave the report at once and a device's files at its next round.
TEST_F(ClassServer, GamesSendTheirMonthFilesAndTheReportReadsThemAll) {
  e2e::TGameFolder first, second;
  const e2e::TDriverRun one = Play(first, "budi", 3, "Komputer 1");
  ASSERT_EQ(one.ExitCode, 0) << one.Errors;
  EXPECT_EQ(one.Errors.find("class folder"), std::string::npos) << one.Errors;

  Server->Stop();
  const e2e::TDriverRun away = Play(second, "siti", 2, "Komputer 2");
  ASSERT_EQ(away.ExitCode, 0) << away.Errors;
  EXPECT_NE(away.Errors.find("could not be sent to the class folder"), std::string::npos) << away.Errors;
  Server->Start(Server->Port);
  const e2e::TDriverRun back = Play(second, "ani", 1, "Komputer 2");
  ASSERT_EQ(back.ExitCode, 0) << back.Errors;

  // Each device's month file holds its whole record.
  std::map<std::string, std::string> sent;
  for (const fs::directory_entry& entry : fs::directory_iterator(Server->ClassFolder()))
    sent[entry.path().filename().string()] = Text(entry.path());
  std::size_t monthFiles = 0;
  for (const e2e::TGameFolder* game : {&first, &second}) {
    const std::vector<std::string> lines = LinesOf(Text(game->File("RIWAYAT.CSV")));
    ASSERT_FALSE(lines.empty());
    const std::string device = lines[0].substr(lines[0].find(',') + 1, 16);
    const std::string month = lines[0].substr(lines[0].find(',') + 18, 7);
    const auto file = sent.find(MonthFileName(device, month));
    ASSERT_NE(file, sent.end()) << device;
    EXPECT_EQ(LinesOf(file->second), lines);
    EXPECT_EQ(sent[DeviceNameFileName(device)], game == &first ? "Komputer 1\n" : "Komputer 2\n");
    ++monthFiles;
  }
  EXPECT_EQ(sent.size(), 2 * monthFiles);

  // The teacher's report from the folder.
  const fs::path page = Root / "laporan.html";
  const std::string command = std::string(NUMBRINA_PROGRAM) + " --report '" + page.string() + "' '" +
                              Server->Url() + "' --akun '" + TeacherAccountFile + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string report = Text(page);
  for (const char* child : {"BUDI", "SITI", "ANI"}) EXPECT_NE(report.find(child), std::string::npos) << child;
  for (const char* device : {"Komputer 1", "Komputer 2"}) EXPECT_NE(report.find(device), std::string::npos);
  // 3 + 2 + 1 answers, each once.
  EXPECT_TRUE(std::regex_search(report, std::regex("Komputer 1 <small>[0-9a-f]{16}</small></td><td>[^<]*</td>"
                                                   "<td>[^<]*</td><td>3</td>")));
  EXPECT_TRUE(std::regex_search(report, std::regex("Komputer 2 <small>[0-9a-f]{16}</small></td><td>[^<]*</td>"
                                                   "<td>[^<]*</td><td>3</td>")));

  // The teacher forgets two children on every device: the first computer
  // takes the list at its next round; the report leaves both out at once.
  const std::string now = LocalTimeText(std::chrono::system_clock::now());
  OpenClassFolder(Server->Url(), TeacherAccountFile)->Put(kForgetListName, now + ",Budi\r\n" + now + ",siti\r\n");
  const e2e::TDriverRun later = Play(first, "eko", 1, "Komputer 1");
  ASSERT_EQ(later.ExitCode, 0) << later.Errors;
  const std::string firstRecord = Text(first.File("RIWAYAT.CSV"));
  EXPECT_EQ(firstRecord.find(",BUDI,"), std::string::npos);
  EXPECT_NE(firstRecord.find(",EKO,"), std::string::npos);
  for (const fs::directory_entry& entry : fs::directory_iterator(Server->ClassFolder())) {
    if (entry.path().extension() == ".csv") {
      EXPECT_EQ(Text(entry.path()).find(",BUDI,"), std::string::npos);
    }
  }
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string afterForgetting = Text(page);
  EXPECT_EQ(afterForgetting.find("BUDI"), std::string::npos);
  EXPECT_EQ(afterForgetting.find("SITI"), std::string::npos) << "left out before its device took the list";
  for (const char* child : {"ANI", "EKO"}) EXPECT_NE(afterForgetting.find(child), std::string::npos) << child;
}

TEST(ClassFolderDriver, TheDriverWritesItsMonthFileIntoAFolder) {
  e2e::TGameFolder game;
  const fs::path folder = TempPath("folder");
  fs::create_directories(folder);
  std::string script = "clock 43200000\ntype budi\nkey Enter\nkey Enter\nkey Right 41\nkey Enter\nframes 191\n"
                       "key 1\nframes 1\n";
  for (int i = 0; i < 2; ++i) script += "ms 900\nkey 1\nkey Enter\nkey Space\nframes 1\n";
  const e2e::TDriverRun run = game.Run(script, "--kelas '" + folder.string() + "'");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << "the month file only (no name given, no temporary file left)";
  const std::string record = Text(game.File("RIWAYAT.CSV"));
  EXPECT_EQ(Text(files[0]), record);
  EXPECT_EQ(LinesOf(record).size(), 2u);
  fs::remove_all(folder);
}
