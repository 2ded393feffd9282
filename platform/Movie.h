#pragma once
// Movie files: their pictures in time order and their sound as a stream, and
// where that sound goes while a movie plays.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Errors.h"
#include "platform/AudioDecoder.h"

namespace quorin::platform {

// A movie that cannot be opened or decoded; the message names the file.
class EMovieError : public EQuorinError {
 public:
  using EQuorinError::EQuorinError;
};

// One open movie. The picture shown at a time is the last one that starts
// at or before it.
class IMovie {
 public:
  virtual ~IMovie() = default;
  // The pictures' own size (0 x 0 for a movie without pictures).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Decodes up to the picture shown at ms from the start. False once ms lies
  // past the end of the last picture (at once for a movie without pictures);
  // a damaged stream ends where its readable part ends.
  virtual bool SeekPicture(int64_t ms) = 0;
  // True when the picture changed since the last Scale.
  virtual bool PictureChanged() const = 0;
  // The current picture scaled to width x height 5-6-5 pixels, rows pitch
  // pixels apart. Nothing is written before the first picture.
  virtual void Scale(int width, int height, uint16_t* pixels, ptrdiff_t pitch) = 0;
  // The sound track as stereo floats, opened separately from the pictures;
  // none when the movie has no sound it can decode.
  virtual std::unique_ptr<IAudioStream> OpenSound() = 0;
  // The whole movie's length as its file tells it; 0 when it does not.
  virtual int64_t DurationMs() const = 0;
};

class IMovieDecoder {
 public:
  virtual ~IMovieDecoder() = default;
  // Raises EMovieError when the file cannot be read or holds nothing to play.
  virtual std::unique_ptr<IMovie> Open(const std::string& path) = 0;
};

// Where a movie's sound plays. Start takes the stream (none: a silent
// movie); Finished is true once everything started has been heard, or when
// nothing can be heard.
class IMovieSound {
 public:
  virtual ~IMovieSound() = default;
  virtual void Start(std::unique_ptr<IAudioStream> stream) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual bool Finished() = 0;
  virtual void Stop() = 0;
};

}  // namespace quorin::platform
