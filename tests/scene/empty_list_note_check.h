#pragma once
// The note a pass list shows when a difficulty holds no passes (shell/empty_list_note.h), checked
// the same way for every game that uses it: both texts found, on the screen between the left edge
// and `bottom`, the headline wholly above the detail however either wraps.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "driver_session.h"

namespace tessera_test {

inline void ExpectEmptyListNoteLaidOut(DriverSession& s, const std::string& headline, const std::string& detail,
                                       float bottom) {
  rapidjson::Document head = s.send("find " + headline), below = s.send("find " + detail);
  ASSERT_TRUE(head["found"].IsObject() && below["found"].IsObject());
  const auto& h = head["found"]["box"];
  const auto& d = below["found"]["box"];
  EXPECT_FALSE(std::string(below["found"]["text"].GetString()).empty());
  for (const auto* b : {&h, &d}) {
    EXPECT_GE((*b)[0].GetFloat(), 20);
    EXPECT_LE((*b)[0].GetFloat() + (*b)[2].GetFloat(), 700);
    EXPECT_LE((*b)[1].GetFloat() + (*b)[3].GetFloat(), bottom);
    EXPECT_GT((*b)[3].GetFloat(), 0);
  }
  EXPECT_GE(h[1].GetFloat(), d[1].GetFloat() + d[3].GetFloat()) << "the headline overlaps the detail";
}

}  // namespace tessera_test
