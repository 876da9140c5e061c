#pragma once
// Painters turn one recipe, in one language, into a picture. The recipe's `kind` picks the
// painter; content/README.md lists the kinds and their keys.
#include <string>
#include <vector>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/recipe_view.h"
#include "tools/assetgen/text.h"

namespace assetgen {

using Painter = Surface (*)(const Spec&);

// Null when no painter has that name.
Painter painterFor(const std::string& kind);
std::vector<std::string> painterKinds();

// Shared by the painters.
Face faceFor(const Spec& s, const std::string& look);
TextStyle textStyle(const Spec& s, const std::string& prefix, double px, const std::string& colour,
                    bool bold);
Surface paintBackground(const Spec&);
Surface paintPanel(const Spec&);
Surface paintButton(const Spec&);
Surface paintText(const Spec&);
Surface paintIcon(const Spec&);
Surface paintCell(const Spec&);
Surface paintBar(const Spec&);
Surface paintDot(const Spec&);
Surface paintSwitch(const Spec&);
Surface paintCheckbox(const Spec&);
Surface paintRibbon(const Spec&);
Surface paintDigits(const Spec&);
Surface paintGrid(const Spec&);
Surface paintSparkle(const Spec&);
Surface paintBurst(const Spec&);
Surface paintShine(const Spec&);
Surface paintGiftbox(const Spec&);
Surface paintGuide(const Spec&);
Surface paintLogo(const Spec&);
Surface paintAppIcon(const Spec&);
Surface paintHexagon(const Spec&);
Surface paintHexSide(const Spec&);

// Board geometry: the lower-left corner of cell index i along one axis, and the whole span.
int cellStart(int i, int cell, int box);
int gridSpan(int n, int cell, int box);

}  // namespace assetgen
