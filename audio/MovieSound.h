#pragma once
#include <functional>
#include <memory>

#include "audio/AudioEngine.h"
#include "audio/StreamPlayback.h"
#include "platform/Movie.h"

namespace quorin {

// A movie's sound track through the mixer, at full volume and its own rate,
// played once. Without a sound device nothing is heard and the sound counts
// as finished at once.
class TMovieSound final : public platform::IMovieSound {
 public:
  // engine() is asked at each Start: the device may come and go.
  explicit TMovieSound(std::function<TAudioEngine*()> engine) : engine_(std::move(engine)) {}
  ~TMovieSound() override = default;

  void Start(std::unique_ptr<platform::IAudioStream> stream) override;
  void SetPaused(bool paused) override;
  bool Finished() override;
  void Stop() override;

  bool Playing() const { return playback_ != nullptr; }
  // Seconds of the track mixed so far.
  double Position() const;

 private:
  std::function<TAudioEngine*()> engine_;
  std::unique_ptr<TStreamPlayback> playback_;
};

}  // namespace quorin
