/*
 * Turns a bare name and a folder into a path and loads that file into a sheet.
 */
#include "graphics/AssetImage.h"

#include <string>

#include "base/AssetLookup.h"

namespace quorin {

void LoadAssetImage(TKireloSheet& sheet, std::string_view name, std::string_view folder, int x,
                    int y, bool raiseErrors) {
  const std::string path = FindAsset(name, folder, TAssetKind::Image);
  if (path.empty() && !name.empty()) {
    // Whatever the sheet held before is dropped, even when no error is raised.
    sheet.Clear();
    if (raiseErrors) {
      throw EFileError("Cannot find image \"" + std::string(folder) + "\\" + std::string(name) +
                       "\"");
    }
    return;
  }
  sheet.LoadFromFile(path, x, y, raiseErrors);
}

}  // namespace quorin
