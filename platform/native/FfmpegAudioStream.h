#pragma once
// The codec library's audio decoding as a stream of stereo floats at the
// source's rate: MP3 music and the sound tracks of movies.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <cstddef>
#include <string>
#include <vector>

#include "platform/AudioDecoder.h"

namespace quorin::platform {

// The library's notes and complaints about damaged data are not for players.
void QuietLibraryLog();

// Opens a local file (no other protocol) with only the listed container
// formats; nullptr when it cannot be opened as one of them.
AVFormatContext* OpenLocalMedia(const std::string& path, const char* formats);

// Which files a stream may read: the container formats allowed, whether only
// MPEG audio is accepted, and the words of the error text.
struct TAudioSource {
  const char* Formats;
  bool MpegAudioOnly;
  const char* NotThisKind;  // "Not an MP3 file"
};

extern const TAudioSource kMp3Source;

// A file that holds no decodable audio fails in the constructor
// (EAudioDecodeError), not while playing.
class TFfmpegAudioStream final : public IAudioStream {
 public:
  TFfmpegAudioStream(const std::string& path, const TAudioSource& source);
  ~TFfmpegAudioStream() override;
  TFfmpegAudioStream(const TFfmpegAudioStream&) = delete;
  TFfmpegAudioStream& operator=(const TFfmpegAudioStream&) = delete;

  int SampleRate() const override { return rate_; }
  size_t Read(float* buffer, size_t frames) override;
  void Rewind() override;

 private:
  [[noreturn]] void Refuse();
  void Open();
  void Close();
  // (Re)configures the converter for the frame: a stream may change its
  // channel count (or even its rate) from one frame to the next.
  void PrepareConverter(const AVFrame* frame);
  // Converts every frame the decoder has ready; true when any came out.
  bool Drain();
  // Decodes until some frames are pending; false at the end of the file.
  bool DecodeMore();

  std::string path_;
  TAudioSource source_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVChannelLayout swrLayout_{};
  int swrFormat_ = -1;
  int swrRate_ = 0;
  int stream_ = -1;
  int rate_ = 0;
  bool flushed_ = false;
  bool ended_ = false;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::vector<float> pending_;
  size_t pendingPos_ = 0;
};

}  // namespace quorin::platform
