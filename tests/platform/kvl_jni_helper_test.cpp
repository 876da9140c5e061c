/*
 * Checks the registry that stands in for static Java methods: a host registers functions under
 * class and method name, and the game calls them through typed calls. A call that finds no
 * function, or gets a value of another type, answers with the empty value of the type asked for.
 * The tests also cover what is logged, what an observer sees, and changes to the registry during a
 * call or from another thread.
 */
#include "platform/kvl_jni_helper.h"

#include <atomic>
#include <thread>

#include "host_fixture.h"

using platform::HostArgs;
using platform::HostValue;

namespace {
constexpr const char* kCls = "com/zorvane/ad/AdsManager";

class JniHelperTest : public HostTest {
 protected:
  CKvlJniHelper& jni() { return CKvlJniHelper::getInstance(); }
};

// The empty results are 0, false and an empty string, and a void call returns false. reached
// starts as true, so the call itself has to clear it.
TEST_F(JniHelperTest, UnreachableMethodsAnswerTheEmptyResultOfEachType) {
  bool reached = true;
  EXPECT_EQ(jni().call(kCls, "isVideoReadyStatic", {}, &reached), HostValue{});
  EXPECT_FALSE(reached);
  EXPECT_EQ(jni().callStaticIntMethod(kCls, "getShareMode"), 0);
  EXPECT_FALSE(jni().callStaticBoolMethod(kCls, "isShowVideoStatic"));
  EXPECT_EQ(jni().callStaticStringMethod(kCls, "getDeviceId"), "");
  EXPECT_FALSE(jni().callStaticVoidMethod(kCls, "showBannerStatic", {1}));
}

// The class and method are enough to find the gap; arguments can hold a user's text and must stay
// out of the log.
TEST_F(JniHelperTest, AnUnreachableMethodIsLoggedByNameWithoutItsArguments) {
  jni().callStaticVoidMethod("com/zorvane/game/GameActivity", "showHintStatic", {std::string("secret-text-42")});
  const std::string log = logText();
  EXPECT_NE(log.find("com/zorvane/game/GameActivity.showHintStatic"), std::string::npos) << log;
  EXPECT_EQ(log.find("secret-text-42"), std::string::npos) << log;
}

// A void call returns whether a function was reached, not what it answered: showVideoStatic gives
// an empty value and the call is still true.
TEST_F(JniHelperTest, RegisteredOperationsGetTheArgumentsAndAnswerTyped) {
  HostArgs seen;
  jni().registerMethod(kCls, "showVideoStatic", [&](const HostArgs& a) {
    seen = a;
    return HostValue{};
  });
  jni().registerMethod(kCls, "isVideoReadyStatic", [](const HostArgs&) { return HostValue{true}; });
  jni().registerMethod(kCls, "offset", [](const HostArgs&) { return HostValue{42}; });
  jni().registerMethod(kCls, "name", [](const HostArgs&) { return HostValue{std::string("desk")}; });

  EXPECT_TRUE(jni().callStaticVoidMethod(kCls, "showVideoStatic", {1, std::string("x")}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], HostValue{1});
  EXPECT_EQ(seen[1], HostValue{std::string("x")});
  EXPECT_TRUE(jni().callStaticBoolMethod(kCls, "isVideoReadyStatic"));
  EXPECT_EQ(jni().callStaticIntMethod(kCls, "offset"), 42);
  EXPECT_EQ(jni().callStaticStringMethod(kCls, "name"), "desk");
  // A number is no text, and a text is no number.
  EXPECT_EQ(jni().callStaticStringMethod(kCls, "offset"), "");
  EXPECT_EQ(jni().callStaticIntMethod(kCls, "name"), 0);
}

// The same method name under another class is a different entry, so GameActHelper does not get the
// answer registered for AdsManager.
TEST_F(JniHelperTest, MethodsAreKeyedByClassAndName) {
  jni().registerMethod(kCls, "isShowShare", [](const HostArgs&) { return HostValue{true}; });
  EXPECT_FALSE(jni().callStaticBoolMethod("com/zorvane/game/GameActHelper", "isShowShare"));
  EXPECT_TRUE(jni().callStaticBoolMethod(kCls, "isShowShare"));
  jni().unregisterMethod(kCls, "isShowShare");
  EXPECT_FALSE(jni().hasMethod(kCls, "isShowShare"));
  EXPECT_FALSE(jni().callStaticBoolMethod(kCls, "isShowShare"));
}

// Each call is seen once with its argument count, whether or not a function stands behind it: "a"
// with one argument gives "a/1", the unregistered "b" gives "b/0".
TEST_F(JniHelperTest, TheObserverSeesReachableAndUnreachableCalls) {
  std::vector<std::string> seen;
  jni().setCallObserver([&](const std::string& cls, const std::string& method, const HostArgs& args) {
    seen.push_back(cls + "." + method + "/" + std::to_string(args.size()));
  });
  jni().registerMethod(kCls, "a", [](const HostArgs&) { return HostValue{}; });
  jni().callStaticVoidMethod(kCls, "a", {1});
  jni().callStaticVoidMethod(kCls, "b");
  EXPECT_EQ(seen, (std::vector<std::string>{std::string(kCls) + ".a/1", std::string(kCls) + ".b/0"}));
}

// The first call answers 10 + 1 = 11 from the old function, although its entry was replaced while
// it ran; the second gets the new one's 2. For this the registry must keep a running function
// alive after its entry changes, and must not hold a lock that would block the calls made from
// inside it.
TEST_F(JniHelperTest, AnOperationMayCallTheRegistryAndReplaceItself) {
  jni().registerMethod(kCls, "outer", [this](const HostArgs&) {
    jni().registerMethod(kCls, "outer", [](const HostArgs&) { return HostValue{2}; });
    return HostValue{jni().callStaticIntMethod(kCls, "inner") + 1};
  });
  jni().registerMethod(kCls, "inner", [](const HostArgs&) { return HostValue{10}; });
  EXPECT_EQ(jni().callStaticIntMethod(kCls, "outer"), 11);
  EXPECT_EQ(jni().callStaticIntMethod(kCls, "outer"), 2);
}

TEST_F(JniHelperTest, CallsFromSeveralThreadsWhileTheHostIsReplaced) {
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::thread caller([&] {
    while (!stop) {
      const int v = jni().callStaticIntMethod(kCls, "value");
      // The functions answer 1 and 2 in turn, so neither is the 0 of a call made before the first
      // registration; such calls are not counted.
      if (v == 1 || v == 2) ++answered;
    }
  });
  for (int i = 0; i < 2000; ++i)
    jni().registerMethod(kCls, "value", [i](const HostArgs&) { return HostValue{i % 2 + 1}; });
  while (answered.load() == 0) std::this_thread::yield();
  // The loop above has seen at least one answer by now. The thread uses this function's locals by
  // reference, so it is joined before they go.
  stop = true;
  caller.join();
  EXPECT_GT(answered.load(), 0);
}

}  // namespace
