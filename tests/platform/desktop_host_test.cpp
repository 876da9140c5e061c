/*
 * Drives the desktop host through the calls the game uses, zorvane::common and ZorvaneAd, and
 * checks what the player would see and what the callbacks report. A typical test makes a call,
 * looks up the resulting node by name on the director's overlay, which is separate from the scene,
 * then moves time on with runSeconds or runFrames or sends taps and keys. Results are read from
 * overlay texts, captured variables, the log, the key-value store or files in the fixture's
 * directory. The address tests near the end call plain functions and need no fixture.
 */
#include "platform/desktop/desktop_host.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "case_name.h"
#include "desktop_fixture.h"
#include "platform/desktop/browser.h"
#include "platform/desktop/device_id.h"
#include "platform/desktop/exit_confirm_overlay.h"
#include "platform/desktop/video_overlay.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "stage/application.h"
#include "stage/input.h"

namespace zc = zorvane::common;

namespace {

// The two waits bracket the toast's life: at 1.9 s it is still the same node at full opacity, and
// at 2.5 s in total it has left the overlay. After that the old pointer must not be used.
TEST_F(DesktopHostTest, AToastShowsItsTextNearTheBottomAndFadesAway) {
  zc::showToast("gold not enough");
  stage::Node* toast = overlayChild(platform::kToastNodeName);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(textsBelow(toast), std::vector<std::string>{"gold not enough"});
  EXPECT_LT(toast->worldBoundingBox().maxY(), 400.f);
  EXPECT_NEAR(toast->worldBoundingBox().midX(), 360.f, 1.f);
  runSeconds(1.9f);
  ASSERT_EQ(overlayChild(platform::kToastNodeName), toast);
  EXPECT_EQ(toast->opacity(), 255);
  runSeconds(0.6f);
  EXPECT_EQ(overlayChild(platform::kToastNodeName), nullptr);
}

TEST_F(DesktopHostTest, ANewToastReplacesTheOneShowing) {
  zc::showToast("first");
  runSeconds(1.f);
  zc::showToast("second");
  int toasts = 0;
  // The comparison adds 1 for each child with the toast's name, so an old toast left beside the
  // new one would make the count 2.
  for (auto* c : stage::Director::instance().overlay()->children()) toasts += c->name() == platform::kToastNodeName;
  EXPECT_EQ(toasts, 1);
  EXPECT_EQ(textsBelow(overlayChild(platform::kToastNodeName)), std::vector<std::string>{"second"});
  // By now 2.5 s have passed since the first toast, long enough for it to be gone, but only 1.5 s
  // since the second. A second toast that inherited the first one's timer would fail here.
  runSeconds(1.5f);
  EXPECT_NE(overlayChild(platform::kToastNodeName), nullptr);  // the second keeps its full time
}

TEST_F(DesktopHostTest, ToastsStayAcrossSceneChanges) {
  zc::showToast("hello");
  stage::Director::instance().replaceScene(stage::Scene::create());
  runFrames(2);
  EXPECT_NE(overlayChild(platform::kToastNodeName), nullptr);
}

// Follows one video over its 5 seconds: the countdown, a tap that must be held back, one result of
// 0 at the end, and a tap that gets through again.
TEST_F(DesktopHostTest, AVideoWatchedToTheEndPaysAndTheSceneBeneathHearsNoTouch) {
  int sceneTouches = 0;
  auto* listener = stage::listenTouches(scene_, true);
  listener->onBegan = [&](const stage::Touch&) {
    ++sceneTouches;
    return true;
  };
  std::vector<int> results;
  ZorvaneAd::playVideo(0, [&](int code) { results.push_back(code); });
  stage::Node* video = overlayChild(platform::kVideoOverlayName);
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(platform::desktop::isRewardVideoShowing());
  auto* countdown = dynamic_cast<stage::Label*>(video->childByName(platform::desktop::kVideoCountdownName));
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->text(), "5");
  // After 2.5 of 5 seconds, 2.5 remain and the label reads 3, so the remainder is not simply cut
  // down to 2.
  runSeconds(2.5f);
  EXPECT_EQ(countdown->text(), "3");
  tap(stage::Vec2(100, 100));
  EXPECT_EQ(sceneTouches, 0);
  EXPECT_TRUE(results.empty());
  // Brings the total to 5.5 s, just past the end. The vector comparison also catches a callback
  // that is called twice.
  runSeconds(3.f);
  EXPECT_EQ(results, std::vector<int>{0});
  EXPECT_EQ(overlayChild(platform::kVideoOverlayName), nullptr);
  // The same point as before now reaches the scene, which proves that the earlier count of 0 came
  // from the overlay and not from a listener that never worked.
  tap(stage::Vec2(100, 100));
  EXPECT_EQ(sceneTouches, 1);
}

TEST_F(DesktopHostTest, AVideoClosedEarlyReportsNotWatched) {
  std::vector<int> results;
  ZorvaneAd::playVideo(1, [&](int code) { results.push_back(code); });
  stage::Node* video = overlayChild(platform::kVideoOverlayName);
  ASSERT_NE(video, nullptr);
  stage::Node* close = video->childByName(platform::desktop::kVideoCloseName);
  ASSERT_NE(close, nullptr);
  runSeconds(1.f);
  tap(close->worldPosition());
  EXPECT_EQ(results, std::vector<int>{1});
  EXPECT_EQ(overlayChild(platform::kVideoOverlayName), nullptr);
  // Runs past the moment the video would have ended by itself. The single 1 must stay alone:
  // closing early must not be followed by a late 0.
  runSeconds(6.f);
  EXPECT_EQ(results, std::vector<int>{1});
}

// The newer request takes over the answer. The first callback is dropped without being called at
// all, so a caller cannot count on hearing back once another request is made.
TEST_F(DesktopHostTest, ASecondVideoRequestWhileOneRunsKeepsOneOverlayAndAnswersTheNewest) {
  int first = 0, second = 0;
  ZorvaneAd::playVideo(0, [&](int) { ++first; });
  ZorvaneAd::playVideo(0, [&](int) { ++second; });
  int overlays = 0;
  for (auto* c : stage::Director::instance().overlay()->children()) overlays += c->name() == platform::kVideoOverlayName;
  EXPECT_EQ(overlays, 1);
  runSeconds(5.5f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(DesktopHostTest, SharingCopiesAndReportsSuccess) {
  int state = 0;
  // The callback's second argument carries the outcome, and 1 means success. One frame is run
  // before it is read.
  zc::shareApp("t", "Come and play", [&](int, int s) { state = s; }, stage::Vec2(420, 660));
  runFrames(1);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(textsBelow(overlayChild(platform::kToastNodeName)), std::vector<std::string>{"Copied to the clipboard"});
}

// Only the ways of staying in the game are tried here. Yes has its own executable, since quitting
// would carry over into the tests that follow.
TEST_F(DesktopHostTest, TheExitDialogClosesOnCancelAndOnATapBeside) {
  zc::showExitGame();
  stage::Node* dialog = overlayChild(platform::kExitOverlayName);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(textsBelow(dialog).front(), "Quit the game?");
  zc::showExitGame();  // the back key again while it shows
  int dialogs = 0;
  for (auto* c : stage::Director::instance().overlay()->children()) dialogs += c->name() == platform::kExitOverlayName;
  EXPECT_EQ(dialogs, 1);
  tap(dialog->childByName(platform::desktop::kExitNoName)->worldPosition());
  EXPECT_FALSE(platform::desktop::isExitConfirmShowing());
  EXPECT_FALSE(stage::Application::instance().quitting());
  // The dialog is opened anew because the cancel closed the previous one; the earlier pointer is
  // not used again.
  zc::showExitGame();
  tap(stage::Vec2(40, 1200));
  EXPECT_FALSE(platform::desktop::isExitConfirmShowing());
  EXPECT_FALSE(stage::Application::instance().quitting());
}

// Three presses in turn: the first closes the exit dialog, the second ends the video with 1, the
// same code as its close button, and the third, with no overlay left, reaches the scene. The scene
// counts releases, so each press needs both the down and the up.
TEST_F(DesktopHostTest, TheBackKeyAnswersTheOverlayNotTheScene) {
  int sceneBacks = 0;
  stage::listenKeys(scene_)->onReleased = [&](stage::Key k) { sceneBacks += k == stage::Key::Back; };
  auto& input = stage::Director::instance().input();
  zc::showExitGame();
  input.keyDown(stage::Key::Back);
  input.keyUp(stage::Key::Back);
  EXPECT_FALSE(platform::desktop::isExitConfirmShowing());
  EXPECT_FALSE(stage::Application::instance().quitting());
  int result = -1;
  ZorvaneAd::playVideo(0, [&](int code) { result = code; });
  input.keyDown(stage::Key::Back);
  input.keyUp(stage::Key::Back);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(sceneBacks, 0);
  input.keyDown(stage::Key::Back);
  input.keyUp(stage::Key::Back);
  EXPECT_EQ(sceneBacks, 1);
}

TEST_F(DesktopHostTest, AnalyticsGoToTheDebugLog) {
  zc::onEvent("starttimes", "Shudo_2");
  zc::onEventDuration("playtime", "Shudo_2", 5000);
  const std::string log = logText();
  EXPECT_NE(log.find("D/analytics: event \"starttimes\", \"Shudo_2\""), std::string::npos) << log;
  EXPECT_NE(log.find("D/analytics: duration \"playtime\", \"Shudo_2\", 5000"), std::string::npos) << log;
}

TEST_F(DesktopHostTest, AppFactsAndParametersComeFromTheSettings) {
  platform::Settings s;
  s.packageName = "org.example.game";
  s.versionName = "3.1";
  s.channel = "google";
  s.versionType = "NO_SHAREURL";
  s.hostParams["interadtimes"] = "4";
  platform::setSettings(s);
  EXPECT_EQ(zc::getAppPkgName(), "org.example.game");
  EXPECT_EQ(zc::getVersionName(), "3.1");
  EXPECT_EQ(zc::getAppChannel(), "google");
  EXPECT_EQ(zc::getAppVerType(), "NO_SHAREURL");
  EXPECT_EQ(zc::getOnlineConfigParams("interadtimes"), "4");
  // A parameter missing from the settings is answered with an empty string.
  EXPECT_EQ(zc::getOnlineConfigParams("shuduads"), "");
  EXPECT_EQ(zc::getLocale(), "en_US");
  for (const char* key : {"ShuDuAdOffset", "tetris_free", "pjlbx_free"}) EXPECT_EQ(ZorvaneAd::getAdBannerOffset(key), 0);
  EXPECT_TRUE(ZorvaneAd::isShowVideo());
  EXPECT_TRUE(ZorvaneAd::isVideoReady());
  EXPECT_EQ(zc::getShareMode(), 1);
}

TEST_F(DesktopHostTest, BannersAndInterstitialsDoNothingVisible) {
  ZorvaneAd::showBanner(1);
  // The interstitial reports success although nothing is shown; the empty overlay below confirms
  // that.
  EXPECT_TRUE(ZorvaneAd::showInterstitial(1));
  ZorvaneAd::hideBanner();
  EXPECT_TRUE(stage::Director::instance().overlay()->children().empty());
}

TEST_F(DesktopHostTest, OpeningTheRatingPageCountsAsAVisit) {
  zc::showComment();
  runFrames(1);
  EXPECT_EQ(kv().getInt("user_commentCount"), 1);
}

TEST_F(DesktopHostTest, TheDeviceIdIsMadeOnceAndKept) {
  const std::string id = zc::getDeviceId();
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Drops the id held in memory, so the next call has to take it from the file. An equal id
  // therefore proves that it was stored, not merely remembered.
  platform::desktop::forgetDeviceId();
  EXPECT_EQ(zc::getDeviceId(), id);
  std::ifstream in(dir_ + "/" + platform::desktop::kDeviceIdFile);
  std::string stored;
  std::getline(in, stored);
  EXPECT_EQ(stored, id);

  // With both the file and the remembered id gone, nothing is left to restore, so a different id
  // must be made.
  std::filesystem::remove(dir_ + "/" + platform::desktop::kDeviceIdFile);
  platform::desktop::forgetDeviceId();
  EXPECT_NE(zc::getDeviceId(), id);
  platform::desktop::forgetDeviceId();
}

TEST_F(DesktopHostTest, TheDeviceIdFileIsPrivateToTheUser) {
  const std::string path = dir_ + "/" + platform::desktop::kDeviceIdFile;
  // Keeps only the permission bits. A missing file gives 0, which can never pass for the expected
  // 0600.
  auto modeOf = [&] {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
  };
  // Made fresh, whatever the umask lets others see.
  const mode_t before = umask(022);
  platform::desktop::forgetDeviceId();
  const std::string id = zc::getDeviceId();
  EXPECT_EQ(modeOf(), 0600u);
  // One kept by an older version, open to everyone, is narrowed and keeps its id.
  chmod(path.c_str(), 0644);
  // Without this the remembered id would be returned and the file, now 0644, might not be opened
  // again; the narrowing is expected when the id is taken from it.
  platform::desktop::forgetDeviceId();
  EXPECT_EQ(zc::getDeviceId(), id);
  EXPECT_EQ(modeOf(), 0600u);
  // The umask belongs to the whole process, so it is put back for later tests. The checks above
  // are EXPECTs, which do not return early, so a failed one still gets here.
  umask(before);
  platform::desktop::forgetDeviceId();
}

struct UrlCase {
  const char* url;
  bool openable;
};

class BrowserUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(BrowserUrlTest, OnlyWebAddressesAreOpened) {
  EXPECT_EQ(platform::desktop::isOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

// An address needs http or https in either case, something after the slashes, and no space or line
// break anywhere, not even in front. The index keeps test names unique: the cases with a space and
// with a line break both turn into https___a_b and differ only by their 9_ and 10_.
INSTANTIATE_TEST_SUITE_P(Cases, BrowserUrlTest,
                         ::testing::Values(UrlCase{"https://example.org/store?id=1&x=2", true},
                                           UrlCase{"http://example.org", true}, UrlCase{"HTTPS://EXAMPLE.ORG", true},
                                           UrlCase{"https://", false}, UrlCase{"", false},
                                           UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"ftp://example.org", false}, UrlCase{"--help", false},
                                           UrlCase{"https://a b", false}, UrlCase{"https://a\nb", false},
                                           UrlCase{" https://example.org", false}),
                         [](const auto& info) { return caseName(info.index, info.param.url); });

// An empty target gives the store link itself, and a full web address replaces it. Anything else
// is percent-encoded and added as id, after ? or, if the link already has a query, after &. In
// x&ref=evil#top the three special characters become %26, %3D and %23, so the whole text stays one
// value.
TEST(StorePage, TheTargetIsTheIdOfTheStoreLinkEncodedOrAPageOfItsOwn) {
  const struct {
    const char *link, *target, *page;
  } cases[] = {
      {"https://s.example/store", "", "https://s.example/store"},
      {"https://s.example/store", "org.other.game", "https://s.example/store?id=org.other.game"},
      // A name cannot add to the query, start a fragment or break the address.
      {"https://s.example/store", "x&ref=evil#top", "https://s.example/store?id=x%26ref%3Devil%23top"},
      {"https://s.example/store", "a b\n/../c", "https://s.example/store?id=a%20b%0A%2F..%2Fc"},
      {"https://s.example/store?lang=en", "x", "https://s.example/store?lang=en&id=x"},
      {"https://s.example/store", "https://other.example/p", "https://other.example/p"},
  };
  for (const auto& c : cases) {
    const std::string page = platform::desktop::storePageUrl(c.link, c.target);
    EXPECT_EQ(page, c.page) << c.target;
    // Ties the two functions together: a space or line break in a target would make the address
    // unopenable, so this holds only because they are encoded as %20 and %0A.
    EXPECT_TRUE(platform::desktop::isOpenableUrl(page)) << page;
  }
}

// A desktop hands the locale over in its own form; the host answers the regular one.
class ChineseDesktopHostTest : public DesktopHostTest {
 protected:
  std::string locale() const override { return "zh-Hans"; }
};

// The one locale text decides three answers: the wording of the dialog, the language number 1, and
// the regular form zh_CN in place of zh-Hans.
TEST_F(ChineseDesktopHostTest, TheHostSpeaksTheLocalesLanguage) {
  zc::showExitGame();
  EXPECT_EQ(textsBelow(overlayChild(platform::kExitOverlayName)).front(), "确定退出游戏吗？");
  EXPECT_EQ(zc::getSystemLanguage(), 1);
  EXPECT_EQ(zc::getLocale(), "zh_CN");
}

}  // namespace
