#pragma once
// Images the game names by a bare name inside an asset folder ("CharSet",
// "Title", ...), found through the asset lookup.
#include <string_view>

#include "graphics/Sheet.h"

namespace quorin {

// Loads the image `name` of `folder` into the sheet as LoadFromFile does
// (cut at x, y). An empty name leaves the sheet empty. A name the game and
// package folders do not hold opens nothing: the sheet stays empty and, with
// raiseErrors, EFileError names the folder and the name.
void LoadAssetImage(TKireloSheet& sheet, std::string_view name, std::string_view folder, int x = 0,
                    int y = 0, bool raiseErrors = true);

}  // namespace quorin
