// The nine scenes, created in the order of their numbers. A scene class
// joins here when it is built; until then its number has no scene and the
// frame loop shows the board as it stands (black) while that number is
// current.
#include "app/FormLcfGameMain.h"
#include "scenes/FieldScene.h"

namespace quorin {

void TFormLcfGameMain::CreateScenes() {
  scenes_[scene::Field] = std::make_unique<TLcfFieldScene>(*draw_, *input_);
  // scenes_[scene::Menu]     = TLcfMenuScene
  // scenes_[scene::Battle]   = TLcfBattleScene
  // scenes_[scene::Shop]     = TLcfShopScene
  // scenes_[scene::Name]     = TLcfNameScene
  // scenes_[scene::SaveFile] = TLcfSaveFileScene
  // scenes_[scene::Title]    = TLcfTitleScene
  // scenes_[scene::GameOver] = TLcfGameOverScene
  // scenes_[scene::Debug]    = TLcfDebugScene
}

}  // namespace quorin
