#pragma once
// Small questions on the host that the games ask through the utility names.

// Whether the host allows sharing (its "isShowShare"); true when the host cannot answer.
bool PUB_IsShowShare();
// The host's market test for the end screens: 1 when the games follow the home-market flow
// (rating prompt, else interstitial), 0 when not; 0 when the host cannot answer.
int PUB_getAppLocal();
