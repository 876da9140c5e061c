#pragma once
// The tags of the star link game's keys: those of the game layer and those of its popups, which
// all report to the game layer's one key handler.
namespace starlink {

inline constexpr int kKeyHint = 4, kKeyPause = 5, kKeyRestart = 6, kKeyShop = 8;
inline constexpr int kKeyNext = 18, kKeyReplay = 20, kKeyReturn = 21, kKeyContinue = 22, kKeyBuyHint = 23,
                     kKeyCloseHint = 24, kKeyShare = 25;

}  // namespace starlink
