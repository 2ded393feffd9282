#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/AudioDecoder.h"

namespace quorin {

// Keeps a compressed stream decoded ahead of playback. Looping, at the end
// the stream is rewound and the first piece after the rewind is marked;
// otherwise the end is the end. With a thread, decoding runs there; without
// one, the owner calls Fill in step with the rendering. The consumer (the
// audio thread) only copies.
class TDecodeAhead {
 public:
  TDecodeAhead(std::unique_ptr<platform::IAudioStream> stream, bool threaded,
               size_t lookaheadFrames, bool loop);
  ~TDecodeAhead();
  TDecodeAhead(const TDecodeAhead&) = delete;
  TDecodeAhead& operator=(const TDecodeAhead&) = delete;

  int SampleRate() const { return rate_; }
  // Decodes until at least frames are queued (or the stream holds nothing).
  void Fill(size_t frames);
  // How much the thread keeps queued.
  void SetLookahead(size_t frames);
  // Takes up to frames stereo frames from the front piece. position is the
  // stream frame of the first one; wrapped is set when they begin the stream
  // again after a rewind.
  size_t Pull(float* buffer, size_t frames, uint64_t& position, bool& wrapped);
  size_t Queued() const;
  // Nothing more will come and everything decoded has been taken.
  bool Drained() const;

 private:
  struct TPiece {
    std::vector<float> Samples;
    size_t Offset = 0;  // frames already taken
    uint64_t Start = 0;
    bool Wrapped = false;
  };
  static constexpr size_t kPieceFrames = 4096;

  // Decodes one piece outside the lock; false when nothing more will come.
  bool DecodeOne();
  void Run();

  std::unique_ptr<platform::IAudioStream> stream_;
  const int rate_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<TPiece> pieces_;
  size_t queued_ = 0;
  size_t lookahead_;
  const bool loop_;
  bool stop_ = false;
  bool exhausted_ = false;
  // Producer state (only the producer touches these).
  uint64_t decoded_ = 0;
  bool wrapNext_ = false;
  std::thread thread_;
};

}  // namespace quorin
