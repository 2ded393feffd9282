/*
 * Finds a movie file and has the display play it while the wave player is shut down.
 */
#include "app/MoviePlayback.h"

#include <cstdio>

#include "base/AssetLookup.h"
#include "platform/DisplayText.h"

namespace quorin {

bool TMoviePlayback::PlayMovie(const std::string& name, int32_t x, int32_t y, int32_t width,
                               int32_t height) {
  // A missing movie returns before the audio is touched.
  const std::string path = FindAsset(name, "Movie", TAssetKind::Movie);
  if (path.empty()) {
    std::fprintf(stderr, "quorin: movie not played: no movie \"%s\" in the folder Movie\n",
                 platform::DisplayText(name).c_str());
    return false;
  }
  // Sound effects play again once the movie has ended, also after F12.
  struct TWaveBack {
    // Reopening from a destructor covers each way out of the playback, a thrown exception
    // included.
    TAudioSonvira& audio;
    ~TWaveBack() { audio.InitWave(); }
  } back{audio_};
  audio_.DoneWave();
  return draw_.PlayMovie(path, x, y, width, height, decoder_, audio_.MovieSound());
}

}  // namespace quorin
