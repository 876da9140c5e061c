/*
 * Answers questions about a technique from one constant table indexed by the enum value, and maps
 * a band back to its easiest and hardest technique through two switches. The table and the
 * switches state the band limits separately, so moving a technique to another band means changing
 * both.
 */
#include "games/sudoku/rules/technique.h"

namespace shudu {

namespace {

// Rows of kInfo must stay in enum order, because the lookups use the position alone: XWing has
// value 9 and so reads row 9, with weight 60 and band Master.
struct TechniqueInfo {
  std::string_view name;
  int weight;
  DifficultyBand band;
};

// Weights rise steeply with the band, so that one hard step counts for more than many easy ones.
constexpr std::array<TechniqueInfo, kTechniqueCount> kInfo = {{
    {"none", 0, DifficultyBand::Beginner},
    {"hidden single", 1, DifficultyBand::Beginner},
    {"naked single", 2, DifficultyBand::Beginner},
    {"locked candidates (pointing)", 12, DifficultyBand::Intermediate},
    {"locked candidates (claiming)", 14, DifficultyBand::Intermediate},
    {"naked pair", 18, DifficultyBand::Intermediate},
    {"hidden pair", 22, DifficultyBand::Intermediate},
    {"naked triple", 26, DifficultyBand::Intermediate},
    {"hidden triple", 30, DifficultyBand::Intermediate},
    {"x-wing", 60, DifficultyBand::Master},
    {"xy-wing", 70, DifficultyBand::Master},
    {"simple colouring", 80, DifficultyBand::Master},
    {"xyz-wing", 90, DifficultyBand::Master},
    {"swordfish", 100, DifficultyBand::Master},
}};

}  // namespace

DifficultyBand BandOf(Technique t) { return kInfo[static_cast<int>(t)].band; }

// Unsolved has no case of its own and falls to the default, giving the same ceiling as Master.
Technique HardestOfBand(DifficultyBand band) {
  switch (band) {
    case DifficultyBand::Beginner: return Technique::NakedSingle;
    case DifficultyBand::Intermediate: return Technique::HiddenTriple;
    default: return Technique::Swordfish;
  }
}

Technique EasiestOfBand(DifficultyBand band) {
  switch (band) {
    case DifficultyBand::Beginner: return Technique::None;
    case DifficultyBand::Intermediate: return Technique::LockedPointing;
    default: return Technique::XWing;
  }
}

// The index is not range-checked, so t must be one of the enumerators.
int WeightOf(Technique t) { return kInfo[static_cast<int>(t)].weight; }

std::string_view NameOf(Technique t) { return kInfo[static_cast<int>(t)].name; }

}  // namespace shudu
