#pragma once
// Analytics counters: each sends one event to the host's analytics (zorvane::common::onEvent).
// Event names are the analytics service's own and must not change.
#include <string>

// "starttimes", "overtimes" and "buy_gameitem" with the label (no label when null).
void Stat_GameStartTimes(const char* label);
void Stat_GameOverTimes(const char* label);
void Stat_GameItemUseTimes(const char* label);
// An event of any id with a label; nothing when either is null.
void Stat_GameCustom(const char* eventId, const char* label);

// Play time, nested: the outermost start takes the tick, the matching stop sends the duration
// event "playtime" with the label and the milliseconds in between.
void Stat_GameStartTime();
void Stat_GameStopTime(const char* label);
// Forgets every open start.
void Stat_resetAll();

// "costgoldper_day" with the share of total that spent is, as a bucket of tens: "0", "1-10",
// ..., "91-100", "100+".
void Stat_CostGoldPerByDay(int spent, int total);
// "getgold_day" with the gold gained since the last call (count is the cumulative earned gold,
// the previous one is kept under "Stat_LastGetGoldCount"), as a bucket of 60: "0-59", "60-119", ...
void Stat_GetGoldNumByDay(int count);
// 1 the first time it is asked on a new local calendar day (kept under "Stat_LastDay"), else 0;
// the very first call only starts the count and answers 0.
int Stat_ByDay();

// The labels the two bucketed events send.
std::string Stat_CostGoldLabel(int spent, int total);
std::string Stat_GoldGainLabel(int gained);
