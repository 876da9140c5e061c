// The installed app: `cmake --install` into a fresh prefix, then the installed tessera run from
// there finds its resources beside itself and shows the start menu with every picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text instead of throwing, so it is usable inside a
// failure message even when the log was never written.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// GoogleTest makes a new fixture object for each test, so whatever the tests share is static here.
// One installation serves all of them, and a test that changes the tree has to put it back.
class Installed : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The outcome is only recorded here; each test
  // asserts it first and prints the install log when it is false.
  static void SetUpTestSuite() {
    // The process id keeps runs at the same time apart: process 4242 installs into
    // tessera-install-4242/prefix under the temporary directory and logs to
    // tessera-install-4242.log beside it. Because the log lies outside the root, the teardown
    // removes it separately.
    root_ = fs::temp_directory_path() / ("tessera-install-" + std::to_string(getpid()));
    fs::remove_all(root_);
    const std::string cmd = "cmake --install '" + std::string(TESSERA_BINARY_DIR) + "' --prefix '" +
                            (root_ / "prefix").string() + "' > '" + (root_.string() + ".log") + "' 2>&1";
    fs::create_directories(root_);
    installed_ = std::system(cmd.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    fs::remove_all(root_);
    fs::remove(root_.string() + ".log");
  }
  static fs::path prefix() { return root_ / "prefix"; }
  static inline fs::path root_;
  static inline bool installed_ = false;
};

TEST_F(Installed, EveryPartLandsInItsPlace) {
  ASSERT_TRUE(installed_) << readAll(root_.string() + ".log");
  for (const char* p : {"bin/tessera", "bin/tessera-server", "share/applications/tessera.desktop",
                        "share/man/man6/tessera.6.gz", "share/man/man8/tessera-server.8.gz",
                        "share/doc/tessera/copyright", "lib/systemd/system/tessera-server.service",
                        "share/tessera/shudu_v4", "share/tessera/logo"})
    EXPECT_TRUE(fs::exists(prefix() / p)) << p;
  // Size 16 gives share/icons/hicolor/16x16/apps/tessera.png, and the other sizes follow the same
  // pattern.
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const auto icon = prefix() / ("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size)) /
                      "apps/tessera.png";
    EXPECT_TRUE(fs::exists(icon)) << icon;
  }
  EXPECT_FALSE(fs::exists(prefix() / "share/tessera/appicon")) << "the desktop icons are not game resources";
  EXPECT_FALSE(fs::exists(prefix() / "share/tessera/.assetgen-files"));

  // The entries are searched as substrings, so their order is free and the translated text after a
  // key such as Name[ja]= is not pinned down.
  const std::string entry = readAll(prefix() / "share/applications/tessera.desktop");
  for (const char* line : {"Categories=Game;LogicGame;", "Name[zh_CN]=", "Name[ja]=", "Comment[zh_CN]=",
                           "Comment[ja]=", "Icon=tessera", "Exec=tessera"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  // The validator is optional: where the shell finds no such command, this check is skipped and
  // the test can still pass. The metainfo and service checks below do the same with their tools.
  if (std::system("command -v desktop-file-validate > /dev/null 2>&1") == 0) {
    const std::string validate =
        "desktop-file-validate '" + (prefix() / "share/applications/tessera.desktop").string() + "'";
    EXPECT_EQ(std::system(validate.c_str()), 0);
  }
}

TEST_F(Installed, TheMetainfoValidatesAndTheServiceUnitIsHardenedOnLoopback) {
  ASSERT_TRUE(installed_) << readAll(root_.string() + ".log");
  const fs::path metainfo = prefix() / "share/metainfo/org.example.tessera.metainfo.xml";
  ASSERT_TRUE(fs::exists(metainfo));
  // The launchable must name the very desktop file that the install puts under share/applications.
  EXPECT_NE(readAll(metainfo).find("<launchable type=\"desktop-id\">tessera.desktop</launchable>"), std::string::npos);
  if (std::system("command -v appstreamcli > /dev/null 2>&1") == 0) {
    const std::string validate = "appstreamcli validate --no-net --pedantic '" + metainfo.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(validate.c_str()), 0) << "appstreamcli validate --no-net --pedantic " << metainfo;
  }
  const fs::path unit = prefix() / "lib/systemd/system/tessera-server.service";
  const std::string text = readAll(unit);
  EXPECT_NE(text.find("--bind 127.0.0.1"), std::string::npos) << "loopback unless the operator says otherwise";
  EXPECT_NE(text.find("LimitNOFILE="), std::string::npos);
  if (std::system("command -v systemd-analyze > /dev/null 2>&1") == 0) {
    // Exposure on systemd's scale of 0 to 10, given in tenths: at most 3.0.
    const std::string analyze =
        "systemd-analyze security --offline=yes --threshold=30 '" + unit.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(analyze.c_str()), 0) << "systemd-analyze security --offline=yes " << unit;
  }
  // The man page names where the package puts the unit (the prefix /usr).
  const std::string man = readAll(std::string(TESSERA_SOURCE_DIR) + "/packaging/tessera-server.8");
  EXPECT_NE(man.find("/usr/lib/systemd/system/tessera-server.service"), std::string::npos);
}

TEST_F(Installed, TheRelocatedAppShowsItsMenuWithEveryPicture) {
  ASSERT_TRUE(installed_) << readAll(root_.string() + ".log");
  // Moved after installing: the resources are found from the executable's own place.
  const fs::path moved = root_ / "moved";
  // Both paths lie under the same root, so this is a plain rename and no copy. Nothing remains at
  // the old prefix while the app runs.
  fs::rename(prefix(), moved);
  const fs::path data = root_ / "data";
  fs::create_directories(data);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the app is started to read it.
  std::ofstream(root_ / "script.txt") << "frames 30\nfind MenuTitle\nquit\n";
  const std::string cmd = "'" + (moved / "bin/tessera").string() + "' --headless --data-dir '" + data.string() +
                          "' --script '" + (root_ / "script.txt").string() + "' > '" + (root_ / "out.txt").string() +
                          "' 2>&1";
  const int status = std::system(cmd.c_str());
  // Moved back before any expectation is checked, so the other tests find the prefix in its place
  // whatever their order and even if the app failed.
  fs::rename(moved, prefix());
  EXPECT_EQ(status, 0) << readAll(root_ / "out.txt");
  // The script's find command has to report an object for MenuTitle; an exit status of 0 alone
  // would not show that the menu came up.
  EXPECT_NE(readAll(root_ / "out.txt").find("\"found\":{"), std::string::npos);
  const std::string log = readAll(data / "tessera.log");
  EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

}  // namespace
