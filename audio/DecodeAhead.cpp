/*
 * Turns a compressed stream into a queue of decoded stereo pieces: DecodeOne appends at the back
 * and Pull copies from the front. The producer is either the thread in Run or an owner calling
 * Fill, not both at once, because decoded_ and wrapNext_ are touched without the lock. The mutex
 * guards the queue, its frame count and the stop and exhausted flags; wake_ rouses the thread when
 * the queue falls below the lookahead.
 */
#include "audio/DecodeAhead.h"

#include <algorithm>
#include <cstring>

namespace quorin {

TDecodeAhead::TDecodeAhead(std::unique_ptr<platform::IAudioStream> stream, bool threaded,
                           size_t lookaheadFrames, bool loop)
    : stream_(std::move(stream)),
      rate_(stream_->SampleRate()),
      lookahead_(lookaheadFrames),
      loop_(loop) {
  if (threaded) {
    Fill(kPieceFrames);  // the first piece is ready before playback starts
    thread_ = std::thread([this] { Run(); });
  }
}

TDecodeAhead::~TDecodeAhead() {
  {
    // The flag is set under the lock so the thread cannot miss it between testing and waiting; the
    // join keeps the members alive until Run has returned.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool TDecodeAhead::DecodeOne() {
  TPiece piece;
  piece.Samples.resize(kPieceFrames * 2);
  size_t got = 0;
  try {
    got = stream_->Read(piece.Samples.data(), kPieceFrames);
    if (got == 0) {
      // End of the stream (or of its readable part): loop, unless it held nothing.
      if (decoded_ == 0 || !loop_) return false;
      stream_->Rewind();
      decoded_ = 0;
      wrapNext_ = true;
      got = stream_->Read(piece.Samples.data(), kPieceFrames);
      if (got == 0) return false;
    }
  } catch (const platform::EAudioDecodeError&) {
    return false;
  }
  piece.Samples.resize(got * 2);
  piece.Start = decoded_;
  piece.Wrapped = wrapNext_;
  wrapNext_ = false;
  decoded_ += got;
  // Only the hand-over is locked; the decoding above runs without it, so Pull is not held up by
  // the decoder.
  std::lock_guard lock(mutex_);
  queued_ += got;
  pieces_.push_back(std::move(piece));
  return true;
}

void TDecodeAhead::Fill(size_t frames) {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (exhausted_ || stop_ || queued_ >= frames) return;
    }
    if (!DecodeOne()) {
      std::lock_guard lock(mutex_);
      exhausted_ = true;
      return;
    }
  }
}

void TDecodeAhead::SetLookahead(size_t frames) {
  {
    std::lock_guard lock(mutex_);
    lookahead_ = frames;
  }
  wake_.notify_all();
}

void TDecodeAhead::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_ && !exhausted_) {
    if (queued_ >= lookahead_) {
      wake_.wait(lock, [this] { return stop_ || queued_ < lookahead_; });
      continue;
    }
    lock.unlock();
    const bool more = DecodeOne();
    lock.lock();
    if (!more) exhausted_ = true;
  }
}

// Stays within one piece, so position and wrapped describe the whole run and a caller may get
// fewer frames than it asked for. With 4096 frames in the piece and 4000 taken, a request for 512
// gives 96. When nothing is queued it returns 0 and leaves both outputs untouched.
size_t TDecodeAhead::Pull(float* buffer, size_t frames, uint64_t& position, bool& wrapped) {
  size_t n = 0;
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (pieces_.empty()) return 0;
    TPiece& piece = pieces_.front();
    const size_t available = piece.Samples.size() / 2 - piece.Offset;
    n = std::min(frames, available);
    std::memcpy(buffer, piece.Samples.data() + piece.Offset * 2, n * 2 * sizeof(float));
    position = piece.Start + piece.Offset;
    wrapped = piece.Wrapped && piece.Offset == 0;
    piece.Offset += n;
    queued_ -= n;
    if (piece.Offset * 2 >= piece.Samples.size()) pieces_.pop_front();
    wake = queued_ < lookahead_;
  }
  if (wake) wake_.notify_one();
  return n;
}

size_t TDecodeAhead::Queued() const {
  std::lock_guard lock(mutex_);
  return queued_;
}

bool TDecodeAhead::Drained() const {
  std::lock_guard lock(mutex_);
  return exhausted_ && queued_ == 0;
}

}  // namespace quorin
