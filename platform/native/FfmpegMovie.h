#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDecoder.h"
#include "platform/Movie.h"

namespace quorin::platform {

// Movies through the codec library: whatever video and audio it decodes, in
// the common movie containers, read from local files only.
class TFfmpegMovieDecoder final : public IMovieDecoder {
 public:
  std::unique_ptr<IMovie> Open(const std::string& path) override;
};

// Writes a movie file for tests and sample games: frames of width x height
// 5-6-5 pixels at fps frames per second with the sound, if any (stereo at its
// own rate): MPEG-1 video and MP2 sound in an MPEG program stream, or MPEG-4
// video and PCM sound in an AVI. MPEG-1 takes only the standard frame rates
// (24, 25, 30, 50, 60). Raises EMovieError when it cannot.
void WriteMovieFile(const std::string& path, const std::vector<std::vector<uint16_t>>& frames,
                    int width, int height, int fps, const TPcmSound& sound, bool avi = false);

}  // namespace quorin::platform
