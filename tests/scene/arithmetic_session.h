#pragma once
// Quick arithmetic through build/tessera's headless driver: opening the level screen and the
// games, reading a game's state, answering the quiz and typing into the 24 game the way a player
// would (taps on buttons found by name, or keys).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "driver_session.h"

namespace arithtest {

class ArithSession {
 public:
  explicit ArithSession(const std::string& locale = "en_US", std::vector<std::string> storeLines = {})
      : app_({"--locale", locale, "--seed", "7"}) {
    Ok("frames 2");
    for (const auto& line : storeLines) Ok("setkv " + line);
  }

  rapidjson::Document Ok(const std::string& line) {
    rapidjson::Document d = app_.send(line);
    EXPECT_TRUE(d.IsObject() && d.HasMember("ok") && d["ok"].GetBool())
        << line << " -> " << tessera_test::DriverSession::toJson(d);
    return d;
  }
  rapidjson::Document Send(const std::string& line) { return app_.send(line); }

  rapidjson::Document Find(const std::string& name) { return app_.findNode(name); }
  bool Exists(const std::string& name) { return Find(name).IsObject(); }
  bool Visible(const std::string& name) {
    rapidjson::Document d = Find(name);
    return d.IsObject() && d["visible"].GetBool();
  }
  std::string Text(const std::string& name) {
    rapidjson::Document d = Find(name);
    return d.IsObject() ? d["text"].GetString() : "";
  }
  std::string Picture(const std::string& name) {
    rapidjson::Document d = Find(name);
    return d.IsObject() ? d["picture"].GetString() : "";
  }
  bool Enabled(const std::string& name) {
    rapidjson::Document d = Find(name);
    return d.IsObject() && d["enabled"].GetBool();
  }
  std::string Kv(const std::string& key) {
    rapidjson::Document d = Ok("kv " + key);
    return d.HasMember("value") ? tessera_test::DriverSession::toJson(d["value"]) : "";
  }

  // Taps the centre of a named node; false when there is none.
  bool Tap(const std::string& name) {
    rapidjson::Document d = Find(name);
    if (!d.IsObject()) return false;
    const auto& box = d["box"];
    Ok("tap " + std::to_string(box[0].GetFloat() + box[2].GetFloat() / 2) + " " +
       std::to_string(box[1].GetFloat() + box[3].GetFloat() / 2));
    return true;
  }

  // The running game's state ({} when none runs).
  rapidjson::Document State() {
    rapidjson::Document d = app_.send("arithmetic-state");
    rapidjson::Document out;
    out.SetObject();
    if (d.IsObject() && d.HasMember("state")) out.CopyFrom(d["state"], out.GetAllocator());
    return out;
  }
  int StateInt(const char* field) {
    rapidjson::Document s = State();
    return s.HasMember(field) ? s[field].GetInt() : -1;
  }
  std::string StateText(const char* field) {
    rapidjson::Document s = State();
    return s.HasMember(field) ? s[field].GetString() : "";
  }

  // Opens a game of the mode and presses its start button.
  void StartGame(int mode) {
    Ok("arithmetic-play " + std::to_string(mode));
    Ok("frames 2");
    ASSERT_TRUE(Tap("startButton"));
    Ok("frames 2");
  }

  // Types the characters of an expression with the keyboard, then Enter when check is set.
  void TypeKeys(const std::string& text, bool check) {
    for (char c : text) Ok(std::string("key ") + c);
    if (check) Ok("key enter");
  }

  // Quiz: answers the current question right or wrong by key, then waits for the next one.
  void AnswerQuiz(bool right) {
    const std::string letter = StateText("answer");
    ASSERT_FALSE(letter.empty());
    char key = letter[0];
    if (!right) key = key == 'A' ? 'B' : 'A';
    Ok(std::string("key ") + char(key - 'A' + 'a'));
    Ok("wait 1.05");
  }

  // 24 game: plays the current hand as 1 2 3 4, right (1*2*3*4) or wrong (1+2+3+4).
  void Play24(bool right) {
    Ok("arithmetic-hand 1 2 3 4");
    TypeKeys(right ? "1*2*3*4" : "1+2+3+4", true);
    Ok("wait 1.05");
  }

  int finish() { return app_.finish(); }

 private:
  tessera_test::DriverSession app_;
};

}  // namespace arithtest
