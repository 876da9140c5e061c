#pragma once
// The app's calls on the host: start, device and app facts, toasts, pages, sharing, analytics,
// online configuration parameters, and the rating and share-reward bookkeeping.
//
// Everything goes through CKvlJniHelper; when the host cannot answer, each call gives the answer
// documented beside it (mostly 0, false or ""). Call from the main thread unless a line says
// otherwise.
#include <cstdint>
#include <functional>
#include <string>

#include "stage/geometry.h"

// True when the host's channel is "google" (set by initApp).
extern bool g_IsGoogleApp;

namespace zorvane::common {

// ---- start ----------------------------------------------------------------------------------
// Starts the framework once: the host's "initGame"; then the "PublicRes" folders appended to the
// search list, the start counters ("user_playTimes" + 1, "user_firstPlayTime" when it reads 0),
// g_IsGoogleApp, and the steps registered with addInitAppStep. When "initGame" is unreachable it
// shows the start-error toast in the system language, asks the engine to end the app and answers
// false (nothing is counted). Later calls after a success answer true at once.
bool initApp();
bool isAppInited();
// A step of initApp that an upper layer owns (the rating-settings synchronisation); they run in
// the order added, after the counters and the channel flag.
void addInitAppStep(std::function<void()> step);
// Forgets that initApp ran and the added steps (tests that start the app twice in one process).
void resetInitApp();
// The start-error toast texts.
inline constexpr const char* kStartErrorZh = "游戏初始化错误";
inline constexpr const char* kStartErrorEn = "Game Start Error";

// ---- device and app -------------------------------------------------------------------------
// The host's full locale string ("zh_HK", "ja_JP"); "" when the host cannot answer.
std::string getLocale();
// 0..19 from the locale's language: 0 en (and every language not in the table), 1 zh simplified,
// 2 zh traditional (zh_TW, zh_HK), 3 fr, 4 it, 5 de, 6 es, 7 nl, 8 ru, 9 ko, 10 ja, 11 hu, 12 pt,
// 13 ar, 14 nb, 15 pl, 16 tr, 17 uk, 18 ro, 19 bg.
int getSystemLanguage();
int systemLanguageForLocale(const std::string& locale);
// The code of a system language ("en", "zh", "zh-TW", "fr", ...); "en" outside 0..19.
const char* systemLanguageCode(int language);
std::string getAppChannel();
std::string getAppVerType();
std::string getAppPkgName();
std::string getVersionName();
std::string getDeviceId();

// ---- messages and pages ---------------------------------------------------------------------
// A short message over the screen (the host's toast).
void showToast(const std::string& text);
// The host's exit dialog.
void showExitGame();
// The host's feedback page.
void showFeedback(int flag);
// The store's rating page.
void showComment();
// Whether the host wants the feedback and share buttons; true when it cannot answer.
bool isShowFeedback();
bool isShowShare();
// Opens a web page; the host decides how (browser, in-app page).
void gotoUrl(const std::string& url);
void openUrl(const std::string& url);
void gotoAppStore();
// The store page of another app (a package name or store link the caller names).
void gotoAppStore(const std::string& target);

// ---- analytics ------------------------------------------------------------------------------
void onEvent(const std::string& id);
void onEvent(const std::string& id, const std::string& label);
void onEvent(const std::string& id, const std::string& label, int value);
void onEventDuration(const std::string& id, const std::string& label, int64_t milliseconds);

// ---- online configuration parameters --------------------------------------------------------
// The host's value for key, or "" (also when the host cannot answer). Any thread.
std::string getOnlineConfigParams(const std::string& key);

// ---- sharing --------------------------------------------------------------------------------
// The answer of a share: platform as the host reports it, state 1 success, 2 failed, 3 cancelled.
using ShareCallback = std::function<void(int platform, int state)>;
// 1: the host shares through "shareApp" and answers later through nativeAfterShareApp;
// 2: the host's system share; other values: no share route (0 when the host cannot answer).
int getShareMode();
// Shares the app by the host's share mode. Modes 1 and 2: the text is share text 1 of the
// server's share configuration (else the caller's text), the link share link 1 (else the host
// value "ShareUrl", else the link found in the text); the text is cut before any link and before
// "下载地址", and "NO_SHAREURL" in the version type drops the link. Mode 1 hands "text link" to
// the host's share, mode 2 the text and the link to the system share. Any other mode: the share
// kit, with the host's "ShareUrl" or the text's own link; without a link nothing is shared (a
// toast says why). The callback waits for the host's answer (a later share replaces an
// unanswered one); a host that cannot be reached tells it "failed" at once. position is where a
// share menu would point on a tablet.
void shareApp(const std::string& title, const std::string& text, ShareCallback callback,
              stage::Vec2 position);
void shareApp(const std::string& title, const std::string& text, const std::string& imagePath,
              ShareCallback callback, stage::Vec2 position);
// The host's answer to the pending share (the native entry points call this). A state without a
// pending share is ignored; the callback runs once.
void afterShare(int platform, int state);
// Share text (link false) or link (link true) number n of the server's share configuration; the
// profile store installs it (until then both are empty). Any thread.
using ShareConfigSource = std::function<std::string(bool link, int n)>;
void setShareConfigSource(ShareConfigSource source);
// The host value "ShareUrl", else the "share_url" setting.
std::string hostShareUrl();
// The text and link of a share in modes 1 and 2, as shareApp builds them.
struct ShareMessage {
  std::string text, link, message;
};
ShareMessage composeShareMessage(const std::string& callerText, const std::string& configText,
                                 const std::string& configLink, const std::string& hostLink, bool noShareUrl);
bool hasPendingShare();

// ---- rating and share rewards ---------------------------------------------------------------
// The rating mode: 0 never prompt, 1 prompt without reward, 2 prompt with reward. Starts at 1.
// Any thread.
int getCommentMode();
void setCommentMode(int mode);
// The host reports a rating visit: the first visit time is kept, visits are counted and the
// mode at the time is stored.
void afterComment();
// Pays reward once per install when a rating visit lies at least minSeconds back and the mode
// at the visit was 2. Answers whether it paid now.
bool checkComment(const std::function<void()>& reward, int minSeconds);
// The rating reward was paid.
bool isRewardComment();
// The version type asks for no rating reward ("NO_COMMENT_REWARD").
bool isLimitComment();
// The version type hides rating prompts during the first days ("HIDDEN_COMMENT" markers).
bool isHiddenComment();
// Pays reward for a share when no rewarded share is recorded, or when at least minSeconds and
// more than ten minutes of play ticks have passed since it; records the share then. With share
// mode 1 or 2 the reward runs 20 s later (after the host's share screen has closed), on the main
// thread. Answers whether a reward is due.
bool checkShare(const std::function<void()>& reward, int minSeconds);
// A rewarded share lies less than minSeconds (or at most ten minutes of ticks) back.
bool isRewardShare(int minSeconds);

}  // namespace zorvane::common
