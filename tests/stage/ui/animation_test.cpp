// Frame animations from the named cache, and keyframe animation files played by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "stage/actions.h"
#include "stage/data/file_utils.h"
#include "stage/director.h"
#include "stage/texture.h"
#include "stage/sprite.h"
#include "stage/ui/animation_cache.h"
#include "stage/ui/keyframe_node.h"
#include "tests/stage/data/temp_dir.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

// Checks picture-by-picture animations held in a named cache, and keyframe animations that move
// the parts of a node described by a JSON file. Both fixtures build on UiTest, register small
// pictures by name, and let time pass by running frames at 60 a second. The cache is process-wide,
// so this fixture empties it before and after each test. Its pictures are 10, 20 and 30 wide and
// the start picture is 5 x 5, so a sprite's size tells which one it shows.
class AnimationTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    AnimationCache::instance().clear();
    for (int i = 1; i <= 3; ++i) {
      picture("all/Ani_Check/Ani_Check_" + std::to_string(i) + ".png", 10 * i, 10, Color4B(0, 0, 0, 255));
    }
    picture("start.png", 5, 5, Color4B(0, 0, 0, 255));
  }
  void TearDown() override {
    AnimationCache::instance().clear();
    UiTest::TearDown();
  }
};

TEST_F(AnimationTest, FrameNamesFollowThePattern) {
  EXPECT_EQ(AnimationCache::frameName("%s/%s_%d.png", {"all/Ani_Box", "Shudu_Box"}, 8),
            "all/Ani_Box/Shudu_Box_8.png");
  // The zeros here are plain text before the number, not padding: 12 gives 00012, while %03d below
  // pads 7 to 007.
  EXPECT_EQ(AnimationCache::frameName("fingerAnimation/guideFinger000%d.png", {}, 12),
            "fingerAnimation/guideFinger00012.png");
  EXPECT_EQ(AnimationCache::frameName("f%03d.png", {}, 7), "f007.png");
  // The double percent becomes one, the %s without a word becomes nothing and leaves its two
  // neighbouring blanks, and %x is copied.
  EXPECT_EQ(AnimationCache::frameName("100%% %s %x", {}, 1), "100%  %x") << "no words left, odd codes kept";
}

TEST_F(AnimationTest, AnimationsAreBuiltOnceAndPlayedByName) {
  // Folder, prefix and count give the names all/Ani_Check/Ani_Check_1.png to _3.png.
  Animation* a = AnimationCache::instance().loadFrames("Shudu_Ani_Check", "all/Ani_Check", "Ani_Check", 3, 0.1f);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->frames().size(), 3u);
  EXPECT_FLOAT_EQ(a->delayPerFrame(), 0.1f);
  EXPECT_TRUE(a->restoreOriginalFrame());
  EXPECT_EQ(AnimationCache::instance().loadFrames("Shudu_Ani_Check", "other", "x", 9, 1.f), a)
      << "a name already in the cache is kept as it is";
  EXPECT_EQ(AnimationCache::instance().get("Shudu_Ani_Check"), a);

  Sprite* s = Sprite::create("start.png");
  scene()->addChild(s);
  s->runAction(Animate::create(AnimationCache::instance().get("Shudu_Ani_Check")));
  frames(1);
  frames(8);  // 0.15 s in: the second frame
  EXPECT_EQ(s->size(), Size(20, 10));
  // Three frames of 0.1 s last 0.3 s, so another half second is well past the end.
  frames(30);
  EXPECT_EQ(s->size(), Size(5, 5)) << "the first picture comes back at the end";
}

TEST_F(AnimationTest, AfterASceneChangeUnplayedAnimationsGoAndComeBackByName) {
  AnimationCache& cache = AnimationCache::instance();
  Animation* played = cache.loadFrames("played", "all/Ani_Check", "Ani_Check", 3, 0.1f);
  // Numbers 2 to 3 of the pattern, so its first frame is the picture 20 wide. The unusual delay
  // and the false flag show later that the rebuilt animation got the same settings.
  cache.loadPattern("idle", "all/Ani_Check/Ani_Check_%d.png", {}, 2, 3, 0.25f, false);
  RefPtr<Animation> made(Animation::create({SpriteFrame::create("start.png")}, 0.1f));
  cache.add("made", made.get());
  // Drops the test's own reference, leaving the cache to keep this animation alive. It was not
  // loaded from picture names, so the cache could not build it again and must not let it go.
  made.reset();
  // Held by the picture cache and by a frame of each of the two loaded animations.
  AutoreleasePool::instance().drain();
  // Draining first drops the references still waiting in the autorelease pool, which would
  // otherwise be counted too.
  Texture* third = TextureCache::instance().get("all/Ani_Check/Ani_Check_3.png");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->referenceCount(), 3u);
  Sprite* s = Sprite::create("start.png");
  // The endless action keeps "played" in use by the sprite of the new scene, which is what saves
  // it at the scene change.
  s->runAction(RepeatForever::create(Animate::create(played)));
  Scene* next = Scene::create();
  next->addChild(s);
  Director::instance().replaceScene(next);
  frames(2);

  // The one being played and the one made by code stay; the idle one went and is made again.
  EXPECT_EQ(third->referenceCount(), 2u);
  // One frame reference fewer shows that "idle" was freed. Nothing is left to release because the
  // scene change has already done it.
  EXPECT_EQ(cache.releaseUnused(), 0u);
  EXPECT_EQ(cache.get("played"), played);
  ASSERT_NE(cache.get("made"), nullptr);
  // Asking by name loads the animation again from the pattern and settings the cache remembered.
  Animation* again = cache.get("idle");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->frames().size(), 2u);
  EXPECT_FLOAT_EQ(again->delayPerFrame(), 0.25f);
  EXPECT_FALSE(again->restoreOriginalFrame());
  EXPECT_EQ(again->frames()[0]->size(), Size(20, 10));
  EXPECT_TRUE(cache.has("idle"));
  // Unlike a release, remove also forgets how to load the animation, so get no longer brings it
  // back.
  cache.remove("idle");
  EXPECT_FALSE(cache.has("idle"));
  EXPECT_EQ(cache.get("idle"), nullptr);
}

TEST_F(AnimationTest, MissingFramesAreLeftOutAndNoFramesGiveNoAnimation) {
  // Keeps the messages about missing pictures out of the test output; their text is not checked.
  testing::internal::CaptureStderr();
  Animation* partial = AnimationCache::instance().loadFrames("partial", "all/Ani_Check", "Ani_Check", 5, 0.1f);
  Animation* none = AnimationCache::instance().loadFrames("none", "all/Nothing", "Nothing", 4, 0.1f);
  testing::internal::GetCapturedStderr();
  ASSERT_NE(partial, nullptr);
  // Five were asked for and only 1 to 3 exist, so the animation is shorter instead of failing.
  EXPECT_EQ(partial->frames().size(), 3u);
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(AnimationCache::instance().has("none"));
}

// The lid is a child of the body, so it moves with it. "open" has no loop and ends at 1 s; "shake"
// loops with a round of 1 s and is furthest out, x 10, in the middle.
const char* kBox = R"({
  "name": "liubianxing baoxiang",
  "parts": [
    {"name": "body", "picture": "box/body.png", "anchor": [0.5, 0]},
    {"name": "lid", "parent": "body", "picture": "box/lid.png", "position": [0, 40], "z": 1}
  ],
  "animations": [
    {"name": "open", "tracks": [
      {"part": "lid", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": -60}]},
      {"part": "body", "property": "opacity", "keys": [{"time": 0, "value": 255}, {"time": 1, "value": 55}]}]},
    {"name": "shake", "loop": true, "tracks": [
      {"part": "body", "property": "position", "keys": [{"time": 0, "value": [0, 0]},
        {"time": 0.5, "value": [10, 0]}, {"time": 1, "value": [0, 0]}]}]}
  ]
})";

class KeyframeTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    picture("box/body.png", 80, 60, Color4B(0, 0, 0, 255));
    picture("box/lid.png", 80, 20, Color4B(0, 0, 0, 255));
    std::filesystem::create_directories(dir.file("res/box"));
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // node reads it.
    std::ofstream(dir.file("res/box/box.json")) << kBox;
    FileUtils::instance().setResourceRoot(dir.file("res"));
    FileUtils::instance().setSearchPaths({});
  }
  stagetest::TempDir dir;
};

TEST_F(KeyframeTest, PartsMoveAlongTheTracksOfTheAnimationPlayed) {
  KeyframeNode* box = KeyframeNode::create("box/box.json");
  ASSERT_TRUE(box->loaded());
  box->setPosition(360, 400);
  scene()->addChild(box);
  EXPECT_EQ(box->setName(), "liubianxing baoxiang");
  EXPECT_EQ(box->animationNames(), (std::vector<std::string>{"open", "shake"}));
  Node* body = box->part("body");
  Node* lid = box->part("lid");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(lid->parent(), body);
  // The body is 80 wide with its anchor at half the width and the bottom edge: 80 x 0.5 + 0 = 40
  // across and 0 + 40 = 40 up.
  EXPECT_EQ(lid->position(), Vec2(40, 40)) << "measured from the body's anchor point";
  EXPECT_EQ(body->worldPosition(), Vec2(360, 400));

  std::vector<std::string> finished;
  box->setOnFinished([&](KeyframeNode*, const std::string& name) { finished.push_back(name); });
  EXPECT_FALSE(box->play("fly"));
  ASSERT_TRUE(box->play("open"));
  frames(30);
  // Half a second is halfway: -60 / 2 = -30, and 255 - 200 / 2 = 155. The tolerances allow for
  // about one frame, which turns the lid by 1 degree and changes the opacity by 3.3.
  EXPECT_NEAR(lid->rotation(), -30, 1.5);
  EXPECT_NEAR(body->opacity(), 155, 4);
  EXPECT_TRUE(box->isPlaying());
  frames(40);
  EXPECT_FLOAT_EQ(lid->rotation(), -60) << "a one-shot animation stops at its end";
  EXPECT_EQ(body->opacity(), 55);
  EXPECT_FALSE(box->isPlaying());
  // The refused "fly" reported nothing, and "open" reported its end once.
  EXPECT_EQ(finished, std::vector<std::string>{"open"});

  ASSERT_TRUE(box->play("shake"));
  frames(90);  // 1.5 s: halfway through the second round
  EXPECT_NEAR(body->position().x, 10, 0.5);
  EXPECT_TRUE(box->isPlaying());
  box->stop();
  float x = body->position().x;
  frames(10);
  EXPECT_EQ(body->position().x, x) << "stopped where it was";

  NodeDescription d;
  box->describe(d);
  EXPECT_EQ(d.kind, "KeyframeNode");
  EXPECT_EQ(d.picture, "box/box.json");
  // The description still names the last animation played, although it was stopped.
  EXPECT_EQ(d.text, "shake");
}

// Two nodes ask for the same absent file, and its name may appear only once in the log. The search
// restarts just after the first match to look for a second.
TEST_F(KeyframeTest, AMissingFileGivesAnEmptyNodeAndOneError) {
  testing::internal::CaptureStderr();
  KeyframeNode* a = KeyframeNode::create("box/none.json");
  KeyframeNode* b = KeyframeNode::create("box/none.json");
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(a->loaded());
  EXPECT_FALSE(a->play("open"));
  EXPECT_EQ(a->childCount(), 0u);
  size_t first = log.find("box/none.json");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("box/none.json", first + 1), std::string::npos) << log;
}

}  // namespace
