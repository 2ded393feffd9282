/*
 * Feeds one movie track at a time to a TStreamPlayback; while playback_ is null the sound counts
 * as finished at position 0.
 */
#include "audio/MovieSound.h"

namespace quorin {

void TMovieSound::Start(std::unique_ptr<platform::IAudioStream> stream) {
  // Dropping the old playback first means that a missing stream or engine leaves none behind, and
  // Finished() is then true.
  Stop();
  TAudioEngine* engine = engine_ ? engine_() : nullptr;
  if (!stream || !engine) return;
  playback_ = std::make_unique<TStreamPlayback>(engine->Mixer(), std::move(stream),
                                                engine->Realtime(), /*loop=*/false);
  playback_->Set(1.0, 1.0f, 1.0f);
  playback_->Start();
}

void TMovieSound::SetPaused(bool paused) {
  if (playback_) playback_->SetPaused(paused);
}

bool TMovieSound::Finished() {
  return !playback_ || playback_->Finished();
}

void TMovieSound::Stop() {
  playback_.reset();
}

double TMovieSound::Position() const {
  if (!playback_ || playback_->SampleRate() <= 0) return 0.0;
  return static_cast<double>(playback_->Position()) / playback_->SampleRate();
}

}  // namespace quorin
