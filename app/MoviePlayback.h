#pragma once
// The movie command's service: looks the movie up in the folder "Movie",
// hands the sound device over for it (the wave player is shut down and set
// up again afterwards, so its reserved channels start afresh) and lets the
// display play it.
#include <cstdint>
#include <string>

#include "audio/AudioFacade.h"
#include "graphics/FrameDisplay.h"
#include "platform/Movie.h"
#include "world/GameServices.h"

namespace quorin {

class TMoviePlayback final : public IMoviePlayer {
 public:
  TMoviePlayback(TKireloDraw& draw, platform::IMovieDecoder& decoder, TAudioSonvira& audio)
      : draw_(draw), decoder_(decoder), audio_(audio) {}

  bool PlayMovie(const std::string& name, int32_t x, int32_t y, int32_t width,
                 int32_t height) override;

 private:
  TKireloDraw& draw_;
  platform::IMovieDecoder& decoder_;
  TAudioSonvira& audio_;
};

}  // namespace quorin
