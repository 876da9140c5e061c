/*
 * Checks the parser that turns a JSON text into parts and animations, and the sampler that works
 * out the pose of every part at a given time. One sample text serves both, so the expected numbers
 * are derived from its keys. Poses come in the order of the parts, and a part refers to its parent
 * by index. The last test feeds damaged texts and expects a refusal, one logged line and an empty
 * result.
 */
#include "stage/data/keyframe_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace stage;

// The expected values below depend on these numbers. Each parent stands before its children, as
// the parser demands. An "ease" belongs to the key that begins a segment, so the "step" at time 2
// holds -40 until time 3. "open" gives no duration, while "still" gives one but has no tracks.
const char* kBox = R"({
  "name": "liubianxing baoxiang",
  "parts": [
    {"name": "body", "picture": "levelsLayer/boxAnimation/body.png", "position": [0, 0]},
    {"name": "lid", "parent": "body", "picture": "levelsLayer/boxAnimation/lid.png",
     "position": [0, 40], "anchor": [0.1, 0.0], "z": 2, "opacity": 200},
    {"name": "shine", "parent": "lid", "scale": 0.5}
  ],
  "animations": [
    {"name": "open", "loop": true, "tracks": [
      {"part": "lid", "property": "rotation", "keys": [
        {"time": 0, "value": 0}, {"time": 1, "value": -40}, {"time": 2, "value": -40, "ease": "step"},
        {"time": 3, "value": 0}]},
      {"part": "lid", "property": "position", "keys": [
        {"time": 0, "value": [0, 40], "ease": "in"}, {"time": 2, "value": [10, 60]}]},
      {"part": "shine", "property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 3, "value": [2, 3]}]},
      {"part": "body", "property": "opacity", "keys": [{"time": 0, "value": 255, "ease": "step"},
                                                       {"time": 1.5, "value": 0}]}
    ]},
    {"name": "still", "duration": 4}
  ]
})";

TEST(KeyframeFile, PartsAndAnimationsAreRead) {
  KeyframeFile file;
  std::string error;
  ASSERT_TRUE(parseKeyframeFile(kBox, "box.json", file, &error)) << error;
  EXPECT_EQ(file.name, "liubianxing baoxiang");
  ASSERT_EQ(file.parts.size(), 3u);
  // Parent names are resolved to positions in the list: the lid hangs on part 0, the body, and the
  // shine on part 1, the lid.
  EXPECT_EQ(file.parts[1].parent, 0);
  EXPECT_EQ(file.parts[2].parent, 1);
  EXPECT_EQ(file.parts[1].z, 2);
  EXPECT_EQ(file.parts[1].anchorX, 0.1f);
  // The scale is written as the single number 0.5 and applies to both axes.
  EXPECT_EQ(file.parts[2].scaleY, 0.5f);
  const KeyframeAnimation* open = file.animation("open");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->loop);
  EXPECT_EQ(open->duration, 3) << "the last key ends the animation";
  EXPECT_EQ(file.animation("still")->duration, 4);
  // An unknown name gives null, so callers have to check before they use the result.
  EXPECT_EQ(file.animation("close"), nullptr);
}

TEST(KeyframeFile, PosesFollowTheKeysAndTheirEasing) {
  KeyframeFile file;
  ASSERT_TRUE(parseKeyframeFile(kBox, "box.json", file));
  const KeyframeAnimation& open = *file.animation("open");
  std::vector<PartPose> pose;

  // At 0.5 s the lid is halfway between the rotation keys at 0 and 1 s. Its position track runs
  // for 2 s, so that one is a quarter through: 0.25 squared is 0.0625, and x is 0.625.
  samplePose(file, open, 0.5f, pose);
  ASSERT_EQ(pose.size(), 3u);
  EXPECT_FLOAT_EQ(pose[1].rotation, -20) << "linear halfway";
  EXPECT_FLOAT_EQ(pose[1].x, 10 * 0.0625f) << "ease in: a quarter of the way in time is 1/16 of the way";
  EXPECT_FLOAT_EQ(pose[0].opacity, 255) << "a step holds until the next key";
  // The track goes from 1 on both axes to (2, 3) in 3 s. At 0.5 s a sixth of the way is done,
  // which gives about 1.167 and 1.333. The tracked value replaces the rest scale of 0.5 and is not
  // multiplied with it.
  EXPECT_FLOAT_EQ(pose[2].scaleX, 1 + 0.5f / 3);
  EXPECT_FLOAT_EQ(pose[2].scaleY, 1 + 2 * 0.5f / 3);
  EXPECT_FLOAT_EQ(pose[1].opacity, 200) << "untracked values keep the rest pose";

  // The position track ended at 2 s and the opacity track at 1.5 s, so both hold their last value
  // here.
  samplePose(file, open, 2.5f, pose);
  EXPECT_FLOAT_EQ(pose[1].rotation, -40) << "step segment";
  EXPECT_FLOAT_EQ(pose[1].y, 60) << "after its last key a track holds it";
  EXPECT_FLOAT_EQ(pose[0].opacity, 0);

  // The animation loops over 3 s, so 3.5 s is the same moment as 0.5 s and the lid is back at -20.
  samplePose(file, open, 3.5f, pose);
  EXPECT_FLOAT_EQ(pose[1].rotation, -20) << "a looping animation wraps around";

  const KeyframeAnimation& still = *file.animation("still");
  // Without tracks every part keeps its rest pose, even far beyond the 4 s duration. The vector
  // still holds the poses of "open", so this also shows that old values are overwritten.
  samplePose(file, still, 100, pose);
  EXPECT_FLOAT_EQ(pose[1].y, 40);
  EXPECT_FLOAT_EQ(pose[2].scaleX, 0.5f);
}

TEST(KeyframeFile, DamagedFilesFailWithOneErrorNamingTheFile) {
  // The mention is a piece of text the error must contain, which shows that a case fails for its
  // intended reason and not for some other one.
  struct Case { const char* label; const char* json; const char* mention; };
  const Case cases[] = {
      {"not json", "{\"parts\": [", "line"},
      {"no parts", R"({"name": "x"})", "parts"},
      {"empty parts", R"({"parts": []})", "parts"},
      {"part without name", R"({"parts": [{"picture": "a.png"}]})", "name"},
      {"same part twice", R"({"parts": [{"name": "a"}, {"name": "a"}]})", "second part"},
      {"parent later", R"({"parts": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "parent"},
      {"parent itself", R"({"parts": [{"name": "a", "parent": "a"}]})", "parent"},
      {"track unknown part", R"({"parts": [{"name": "a"}], "animations": [{"name": "x",
         "tracks": [{"part": "b", "property": "rotation", "keys": [{"time": 0, "value": 1}]}]}]})", "\"b\""},
      {"unknown property", R"({"parts": [{"name": "a"}], "animations": [{"name": "x",
         "tracks": [{"part": "a", "property": "skew", "keys": [{"time": 0, "value": 1}]}]}]})", "property"},
      {"keys out of order", R"({"parts": [{"name": "a"}], "animations": [{"name": "x",
         "tracks": [{"part": "a", "property": "rotation", "keys": [{"time": 1, "value": 1},
         {"time": 0.5, "value": 2}]}]}]})", "time order"},
      {"no keys", R"({"parts": [{"name": "a"}], "animations": [{"name": "x",
         "tracks": [{"part": "a", "property": "rotation", "keys": []}]}]})", "keys"},
      {"position as number", R"({"parts": [{"name": "a"}], "animations": [{"name": "x",
         "tracks": [{"part": "a", "property": "position", "keys": [{"time": 0, "value": 3}]}]}]})", "value"},
      {"opacity too big", R"({"parts": [{"name": "a"}], "animations": [{"name": "x",
         "tracks": [{"part": "a", "property": "opacity", "keys": [{"time": 0, "value": 999}]}]}]})", "value"},
      {"bad ease", R"({"parts": [{"name": "a"}], "animations": [{"name": "x",
         "tracks": [{"part": "a", "property": "rotation", "keys": [{"time": 0, "value": 1, "ease": "wobble"}]}]}]})", "ease"},
      {"negative time", R"({"parts": [{"name": "a"}], "animations": [{"name": "x",
         "tracks": [{"part": "a", "property": "rotation", "keys": [{"time": -1, "value": 1}]}]}]})", "time"},
      {"same animation twice", R"({"parts": [{"name": "a"}], "animations": [{"name": "x"}, {"name": "x"}]})", "second animation"},
  };
  for (const Case& c : cases) {
    // Adds the label to any failure message in this round, since all cases share the same checks.
    SCOPED_TRACE(c.label);
    KeyframeFile file;
    std::string error;
    // Capturing starts anew for each case, so the line count below covers a single parse.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parseKeyframeFile(c.json, "anim/broken.json", file, &error));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    // Each log line ends in a newline, so one newline means one line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("anim/broken.json"), std::string::npos) << log;
    // Many cases have valid parts and fail only later, in the animations. The parts read up to
    // then must not remain in the result.
    EXPECT_TRUE(file.empty());
    EXPECT_TRUE(file.animations.empty());
  }
}

}  // namespace
