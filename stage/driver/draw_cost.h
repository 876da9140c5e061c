#pragma once
// The driver's `drawcost [N [NAME]]`: what drawing the running screen costs, for the benchmarks.
// It draws the canvas whole N times, then N times after one small change (the node of that name,
// or the smallest node on screen, changes its opacity by one step and back), and answers the
// medians in milliseconds:
// {"ok":true,"whole_ms":…,"small_ms":…,"idle_ms":…,"node":"Label clock","area":…}.
#include <string>
#include <vector>

#include "stage/driver/driver.h"

namespace stage {

DriverReply drawCostCommand(const std::vector<std::string>& args, const std::string& rest);

}  // namespace stage
