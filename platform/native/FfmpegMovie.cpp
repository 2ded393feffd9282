/*
 * Plays movies picture by picture and writes them from RGB565 pictures and PCM sound. For playing,
 * SeekPicture moves forward to a given time with two frames, one on show and one decoded ahead,
 * and Scale converts the shown one into the caller's pixels; sound comes from a separate audio
 * stream that opens the file again, so the two have their own read positions. For writing,
 * pictures and sound blocks are encoded in turns to keep their times close together in the file,
 * and both encoders are flushed before the trailer.
 */
#include "platform/native/FfmpegMovie.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "platform/native/FfmpegAudioStream.h"

namespace quorin::platform {

namespace {

// The containers movies come in. Everything else (playlists, image
// sequences, network streams) is refused.
constexpr const char* kMovieFormats = "avi,mpeg,mpegts,mpegvideo,m4v,mov,asf,matroska,flv,ogg";
// Shares the container list with the pictures, so a movie accepted for one is not refused by
// format for the other, and takes other codecs besides MPEG audio.
const TAudioSource kMovieSound{kMovieFormats, false, "No sound in the movie"};

// Pictures above this size are refused rather than decoded.
constexpr int kMaxPictureSide = 4096;

// A null codec_ after opening marks a movie with sound only: its size is 0 by 0 and SeekPicture
// returns false at once.
class TFfmpegMovie final : public IMovie {
 public:
  explicit TFfmpegMovie(const std::string& path) : path_(path) {
    QuietLibraryLog();
    current_ = av_frame_alloc();
    next_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    // The destructor does not run when the constructor throws, so both failure paths call Close
    // themselves.
    if (!current_ || !next_ || !packet_) {
      Close();
      throw EMovieError("Out of memory opening the movie " + path);
    }
    try {
      Open();
    } catch (...) {
      Close();
      throw;
    }
  }
  ~TFfmpegMovie() override { Close(); }
  TFfmpegMovie(const TFfmpegMovie&) = delete;
  TFfmpegMovie& operator=(const TFfmpegMovie&) = delete;

  int Width() const override { return codec_ ? codec_->width : 0; }
  int Height() const override { return codec_ ? codec_->height : 0; }

  // Only moves forward; an earlier time leaves the shown picture as it is. With pictures at 0, 40
  // and 80 ms, asking for 50 passes through 0, shows 40 and keeps 80 decoded ahead. Asking for 50
  // again decodes nothing.
  bool SeekPicture(int64_t ms) override {
    if (!codec_) return false;
    for (;;) {
      if (!haveNext_ && !ended_) haveNext_ = DecodeNext();
      if (!haveNext_ || nextMs_ > ms) break;
      // Swapping avoids a copy, and the old picture's frame becomes the target of the next decode.
      // haveNext_ must be cleared afterwards, or the loop would take the old picture for a new
      // one.
      std::swap(current_, next_);
      currentMs_ = nextMs_;
      haveCurrent_ = true;
      haveNext_ = false;
      changed_ = true;
    }
    // A picture still waiting means the movie is not over, even if none has been shown yet.
    if (haveNext_) return true;
    // The last picture lasts one frame period.
    return haveCurrent_ && ms < currentMs_ + periodMs_;
  }

  bool PictureChanged() const override { return changed_; }

  void Scale(int width, int height, uint16_t* pixels, ptrdiff_t pitch) override {
    changed_ = false;
    if (!haveCurrent_ || width <= 0 || height <= 0) return;
    // The scaler is reused while sizes and format stay the same and is rebuilt otherwise. The
    // values come from the frame, not the codec, so they describe the picture being drawn.
    sws_ = sws_getCachedContext(sws_, current_->width, current_->height,
                                static_cast<AVPixelFormat>(current_->format), width, height,
                                AV_PIX_FMT_RGB565, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return;
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
    // The pitch is in pixels and the scaler wants bytes: 640 becomes 1280.
    int strides[4] = {static_cast<int>(pitch * 2), 0, 0, 0};
    sws_scale(sws_, current_->data, current_->linesize, 0, current_->height, planes, strides);
  }

  int64_t DurationMs() const override {
    // The library counts in microseconds, so this divides by 1000; an unknown duration is negative
    // and gives 0.
    return format_ && format_->duration > 0 ? format_->duration / (AV_TIME_BASE / 1000) : 0;
  }

  std::unique_ptr<IAudioStream> OpenSound() override {
    try {
      // A movie without usable sound is normal, so a decode error becomes null; other exceptions
      // pass through.
      return std::make_unique<TFfmpegAudioStream>(path_, kMovieSound);
    } catch (const EAudioDecodeError&) {
      return nullptr;
    }
  }

 private:
  void Open() {
    format_ = OpenLocalMedia(path_, kMovieFormats);
    if (!format_) throw EMovieError("Cannot open the movie " + path_);
    const bool hasSound = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) {
      if (!hasSound) throw EMovieError("Nothing to play in the movie " + path_);
      return;  // sound only
    }
    const AVStream* stream = format_->streams[stream_];
    const AVCodecParameters* par = stream->codecpar;
    // Tested before the decoder is created: a side of 4096 passes and 4097 is refused.
    if (par->width > kMaxPictureSide || par->height > kMaxPictureSide)
      throw EMovieError("The movie's pictures are too large: " + path_);
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) throw EMovieError("No decoder for the movie " + path_);
    codec_ = avcodec_alloc_context3(codec);
    if (!codec_ || avcodec_parameters_to_context(codec_, par) < 0) {
      throw EMovieError("Cannot decode the movie " + path_);
    }
    codec_->thread_count = 1;
    if (avcodec_open2(codec_, codec, nullptr) < 0 || codec_->width <= 0 || codec_->height <= 0)
      throw EMovieError("Cannot decode the movie " + path_);
    timeBase_ = stream->time_base;
    const AVRational rate =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // The period is cut to whole milliseconds: 25/1 gives 40 and 30000/1001 gives 33. The minimum
    // of 1 keeps rates above 1000 from giving zero.
    if (rate.num > 0 && rate.den > 0) periodMs_ = std::max<int64_t>(1, 1000 * rate.den / rate.num);
    // Times count from the start of the whole movie, sound included.
    if (format_->start_time != AV_NOPTS_VALUE)
      startMs_ = av_rescale_q(format_->start_time, AV_TIME_BASE_Q, AVRational{1, 1000});
  }

  void Close() {
    // This call takes the pointer by value, so it has to be nulled by hand; the other free calls
    // null theirs.
    sws_freeContext(sws_);
    sws_ = nullptr;
    avcodec_free_context(&codec_);
    if (format_) avformat_close_input(&format_);
    av_frame_free(&current_);
    av_frame_free(&next_);
    av_packet_free(&packet_);
  }

  // The next picture into next_ with its start time; false at the end of
  // the stream or of its readable part.
  bool DecodeNext() {
    for (;;) {
      // Asked before reading more, because one packet may give several pictures and the decoder
      // may hold some back.
      const int received = avcodec_receive_frame(codec_, next_);
      if (received == 0) {
        nextMs_ = StartOf(next_);
        return true;
      }
      // After the flush any failure ends the stream, since no further input could clear it and the
      // loop would not stop.
      if (received == AVERROR_EOF || flushed_) {
        ended_ = true;
        return false;
      }
      // Needs more input (or the last packet was damaged): read on.
      if (av_read_frame(format_, packet_) < 0) {
        avcodec_send_packet(codec_, nullptr);
        flushed_ = true;
        continue;
      }
      // The result is ignored, so a packet the decoder rejects does not end the movie.
      if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
    }
  }

  int64_t StartOf(const AVFrame* frame) {
    const int64_t pts = frame->best_effort_timestamp;
    // A picture without a timestamp follows one period after the previous one. Otherwise the
    // movie's start is subtracted: with a start of 500 ms, a picture stamped 540 ms starts at 40.
    int64_t ms = pts == AV_NOPTS_VALUE
                     ? lastStartMs_ + periodMs_
                     : av_rescale_q(pts, timeBase_, AVRational{1, 1000}) - startMs_;
    // Pictures never go back in time.
    ms = std::max(ms, lastStartMs_);
    lastStartMs_ = ms;
    return ms;
  }

  std::string path_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwsContext* sws_ = nullptr;
  AVFrame* current_ = nullptr;
  AVFrame* next_ = nullptr;
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  AVRational timeBase_{1, 1000};
  // Stays at 40 ms, or 25 pictures a second, when the stream gives no usable rate.
  int64_t periodMs_ = 40;
  int64_t startMs_ = 0;
  int64_t currentMs_ = 0;
  // Means something only while haveNext_ is set.
  int64_t nextMs_ = 0;
  // The latest start given out by StartOf, and the lower limit for the next one. Being 0 at first,
  // it also keeps starts from being negative.
  int64_t lastStartMs_ = 0;
  bool haveCurrent_ = false;
  bool haveNext_ = false;
  bool changed_ = false;
  bool flushed_ = false;
  bool ended_ = false;
};

// --- Writing movies ----------------------------------------------------------

struct TFreeCodec {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct TFreeFrame {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct TFreePacket {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct TFreeScaler {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
// The output file is closed first because the context holds the only pointer to it. That pointer
// is still null if writing failed before the file was opened.
struct TFreeOutput {
  void operator()(AVFormatContext* f) const {
    if (f->pb) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};
using TFrame = std::unique_ptr<AVFrame, TFreeFrame>;

// A default-made one has no codec and stands for a movie without sound.
struct TEncoder {
  std::unique_ptr<AVCodecContext, TFreeCodec> Codec;
  AVStream* Stream = nullptr;  // owned by the output
};

[[noreturn]] void FailWriting(const std::string& what) {
  throw EMovieError("Cannot write the movie: " + what);
}

// Only creates the codec and its stream. The caller fills in sizes, rates and the time base before
// OpenEncoder, which copies them to the stream.
TEncoder AddEncoder(AVFormatContext* format, AVCodecID id) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) FailWriting(std::string("no encoder ") + avcodec_get_name(id));
  TEncoder e;
  e.Codec.reset(avcodec_alloc_context3(codec));
  e.Stream = avformat_new_stream(format, nullptr);
  if (!e.Codec || !e.Stream) FailWriting("out of memory");
  // Containers with this flag keep the codec setup in their own header; the codec must know this
  // before it is opened.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) e.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  return e;
}

void OpenEncoder(TEncoder& e) {
  if (avcodec_open2(e.Codec.get(), e.Codec->codec, nullptr) < 0 ||
      avcodec_parameters_from_context(e.Stream->codecpar, e.Codec.get()) < 0)
    FailWriting(std::string("cannot open ") + e.Codec->codec->name);
  e.Stream->time_base = e.Codec->time_base;
}

// Sends one frame (none: flush) and writes every packet that comes out.
void Encode(AVFormatContext* format, TEncoder& e, AVFrame* frame) {
  if (avcodec_send_frame(e.Codec.get(), frame) < 0) FailWriting("the encoder refused a frame");
  std::unique_ptr<AVPacket, TFreePacket> packet(av_packet_alloc());
  if (!packet) FailWriting("out of memory");
  while (avcodec_receive_packet(e.Codec.get(), packet.get()) == 0) {
    // The muxer may choose its own time base when the header is written. With 1/25 in the codec
    // and 1/90000 in the stream, picture 3 moves from 3 to 10800.
    av_packet_rescale_ts(packet.get(), e.Codec->time_base, e.Stream->time_base);
    packet->stream_index = e.Stream->index;
    // The muxer takes over the packet's data and leaves it blank, so it can be filled again
    // without an unref.
    if (av_interleaved_write_frame(format, packet.get()) < 0)
      FailWriting("the muxer refused a packet");
  }
}

// Stereo 16-bit blocks of the encoder's frame size from the sound, the last
// one padded with silence.
class TSoundFeed {
 public:
  // Keeps a reference to the sound and a pointer to the encoder, so both must outlive it. The
  // encoder must already be open, as its frame size is read here; a null encoder makes WriteUntil
  // do nothing.
  TSoundFeed(const TPcmSound& sound, TEncoder* encoder)
      : sound_(sound), encoder_(encoder), frame_(av_frame_alloc()) {
    if (!frame_) FailWriting("out of memory");
    if (encoder_) block_ = encoder_->Codec->frame_size > 0 ? encoder_->Codec->frame_size : 1024;
  }
  // Writes blocks until the sound reaches frame until.
  void WriteUntil(AVFormatContext* format, int64_t until) {
    const size_t total = sound_.Frames();
    // Whole blocks are written, so the position may pass the limit: with blocks of 1152 and a
    // limit of 1764 it stops at 2304, and the next call goes on from there.
    while (encoder_ && at_ < total && static_cast<int64_t>(at_) < until) {
      frame_->nb_samples = block_;
      frame_->format = AV_SAMPLE_FMT_S16;
      frame_->sample_rate = sound_.SampleRate;
      av_channel_layout_default(&frame_->ch_layout, 2);
      if (av_frame_get_buffer(frame_.get(), 0) < 0) FailWriting("out of memory");
      auto* dst = reinterpret_cast<int16_t*>(frame_->data[0]);
      const auto channels = static_cast<size_t>(sound_.Channels);
      for (size_t i = 0; i < static_cast<size_t>(block_); ++i)
        for (size_t c = 0; c < 2; ++c) {
          const size_t from = at_ + i;
          // Mono goes to both sides, because the channel index is capped at 0; with more than two
          // channels the first two are kept.
          dst[i * 2 + c] =
              from < total ? sound_.Samples[from * channels + std::min(c, channels - 1)] : 0;
        }
      // Counted in sample frames, which matches the audio time base of one over the sample rate.
      frame_->pts = static_cast<int64_t>(at_);
      Encode(format, *encoder_, frame_.get());
      av_frame_unref(frame_.get());
      at_ += static_cast<size_t>(block_);
    }
  }

 private:
  const TPcmSound& sound_;
  TEncoder* encoder_;
  TFrame frame_;
  int block_ = 1024;
  size_t at_ = 0;
};

}  // namespace

std::unique_ptr<IMovie> TFfmpegMovieDecoder::Open(const std::string& path) {
  return std::make_unique<TFfmpegMovie>(path);
}

void WriteMovieFile(const std::string& path, const std::vector<std::vector<uint16_t>>& frames,
                    int width, int height, int fps, const TPcmSound& sound, bool avi) {
  QuietLibraryLog();
  AVFormatContext* made = nullptr;
  if (avformat_alloc_output_context2(&made, nullptr, avi ? "avi" : "mpeg", path.c_str()) < 0)
    FailWriting("no container");
  // Declared before the encoders so that it is destroyed after them; it owns the streams they
  // point to.
  std::unique_ptr<AVFormatContext, TFreeOutput> out(made);

  TEncoder video = AddEncoder(out.get(), avi ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_MPEG1VIDEO);
  video.Codec->width = width;
  video.Codec->height = height;
  video.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // With one tick per picture, the picture's index can serve as its timestamp.
  video.Codec->time_base = AVRational{1, fps};
  video.Codec->framerate = AVRational{fps, 1};
  video.Codec->gop_size = 12;
  // Without B-frames, pictures are coded in the order they are shown.
  video.Codec->max_b_frames = 0;
  // A fixed fine quantizer: the colours come back close to what went in.
  video.Codec->flags |= AV_CODEC_FLAG_QSCALE;
  video.Codec->global_quality = FF_QP2LAMBDA * 2;
  OpenEncoder(video);

  const bool withSound = !sound.Samples.empty() && sound.Channels > 0 && sound.SampleRate > 0;
  TEncoder audio;
  if (withSound) {
    audio = AddEncoder(out.get(), avi ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_MP2);
    audio.Codec->sample_fmt = AV_SAMPLE_FMT_S16;
    audio.Codec->sample_rate = sound.SampleRate;
    // Always stereo, whatever the source has, because the sound feed builds two-channel blocks.
    av_channel_layout_default(&audio.Codec->ch_layout, 2);
    audio.Codec->bit_rate = 192000;
    audio.Codec->time_base = AVRational{1, sound.SampleRate};
    OpenEncoder(audio);
  }
  TSoundFeed feed(sound, withSound ? &audio : nullptr);

  if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) FailWriting(path);
  // Both streams must be added and their encoders opened by now, since the header describes them.
  if (avformat_write_header(out.get(), nullptr) < 0) FailWriting("header");

  TFrame picture(av_frame_alloc());
  if (!picture) FailWriting("out of memory");
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = width;
  picture->height = height;
  if (av_frame_get_buffer(picture.get(), 0) < 0) FailWriting("out of memory");
  std::unique_ptr<SwsContext, TFreeScaler> toYuv(
      sws_getContext(width, height, AV_PIX_FMT_RGB565, width, height, AV_PIX_FMT_YUV420P,
                     SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!toYuv) FailWriting("no scaler");
  for (size_t n = 0; n < frames.size(); ++n) {
    if (frames[n].size() < static_cast<size_t>(width) * static_cast<size_t>(height))
      FailWriting("a picture smaller than the movie");
    // The encoder may still hold the previous picture's buffer; this call gives the frame its own
    // copy before it is overwritten.
    if (av_frame_make_writable(picture.get()) < 0) FailWriting("out of memory");
    const uint8_t* src[4] = {reinterpret_cast<const uint8_t*>(frames[n].data()), nullptr, nullptr,
                             nullptr};
    const int srcStride[4] = {width * 2, 0, 0, 0};
    sws_scale(toYuv.get(), src, srcStride, 0, height, picture->data, picture->linesize);
    picture->pts = static_cast<int64_t>(n);
    Encode(out.get(), video, picture.get());
    // Brings the sound up to the end of picture n: at 44100 Hz and 25 fps the first limit is 1764
    // and the second 3528. Working from the index each time keeps rounding from adding up.
    feed.WriteUntil(out.get(), static_cast<int64_t>(n + 1) * sound.SampleRate / fps);
  }
  // Writes what is left when the sound outlasts the pictures.
  feed.WriteUntil(out.get(), static_cast<int64_t>(sound.Frames()));
  // The encoders may still hold packets, and these must reach the file before the trailer closes
  // it.
  Encode(out.get(), video, nullptr);
  if (withSound) Encode(out.get(), audio, nullptr);
  if (av_write_trailer(out.get()) < 0) FailWriting("trailer");
}

}  // namespace quorin::platform
