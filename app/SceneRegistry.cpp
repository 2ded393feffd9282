// The nine scenes, created in the order of their numbers. A scene class
// joins here when it is built; until then its number has no scene and the
// frame loop shows the board as it stands (black) while that number is
// current.
#include "app/MainWindow.h"
#include "scenes/FieldScene.h"
#include "scenes/GameOverScene.h"
#include "scenes/TitleScene.h"
#include "world/WorldLinks.h"

namespace quorin {

void TFormLcfGameMain::CreateScenes() {
  windows_.System = WorldLinks().SystemGraphic;
  windows_.Input = input_.get();
  windows_.Board = &draw_->Board();
  windows_.State.Set(saveData_->System);
  windows_.Party.Set(saveData_->PartyInfo);

  auto field = std::make_unique<TLcfFieldScene>(*draw_, *input_);
  fieldWorld_->Link(*field);
  auto title = std::make_unique<TLcfTitleScene>(*draw_, *input_, windows_, *fieldWorld_, *field);

  scenes_[SceneIndex(EScene::Field)] = std::move(field);
  // scenes_[SceneIndex(EScene::Menu)]     = TLcfMenuScene
  // scenes_[SceneIndex(EScene::Battle)]   = TLcfBattleScene
  // scenes_[SceneIndex(EScene::Shop)]     = TLcfShopScene
  // scenes_[SceneIndex(EScene::Name)]     = TLcfNameScene
  // scenes_[SceneIndex(EScene::SaveFile)] = TLcfSaveFileScene
  scenes_[SceneIndex(EScene::Title)] = std::move(title);
  scenes_[SceneIndex(EScene::GameOver)] = std::make_unique<TLcfGameOverScene>(*draw_, *input_);
  // scenes_[SceneIndex(EScene::Debug)]    = TLcfDebugScene
}

}  // namespace quorin
