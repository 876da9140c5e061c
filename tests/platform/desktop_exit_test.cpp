// Yes in the desktop's exit dialog ends the app (its own executable: the end cannot be undone).
#include "desktop_fixture.h"
#include "platform/desktop/exit_confirm_overlay.h"
#include "platform/zorvane_common.h"
#include "stage/application.h"

namespace {

TEST_F(DesktopHostTest, YesEndsTheApp) {
  zorvane::common::showExitGame();
  stage::Node* dialog = overlayChild(platform::kExitOverlayName);
  ASSERT_NE(dialog, nullptr);
  ASSERT_FALSE(stage::Application::instance().quitting());
  tap(dialog->childByName(platform::desktop::kExitYesName)->worldPosition());
  EXPECT_TRUE(stage::Application::instance().quitting());
  EXPECT_FALSE(platform::desktop::isExitConfirmShowing());
}

}  // namespace
