/*
 * Turns the best audio stream of a media file into interleaved stereo floats at the rate found on
 * opening. Read copies out of pending_; when that runs dry, DecodeMore feeds packets to the
 * decoder and Drain converts the resulting frames through a resampler that PrepareConverter keeps
 * matched to them. Rewinding closes everything and opens the file again, while the frame and
 * packet objects made by the constructor live on.
 */
#include "platform/native/FfmpegAudioStream.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace quorin::platform {

void QuietLibraryLog() {
  // The log level is global to the library, so one call per process is enough, and call_once
  // covers first calls from several threads.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

AVFormatContext* OpenLocalMedia(const std::string& path, const char* formats) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", formats, 0);
  // The explicit prefix keeps a path with a colon in it from being read as another protocol's
  // name.
  const std::string url = "file:" + path;
  AVFormatContext* format = nullptr;
  const int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  // A failed open has already freed the context; from here on a failure must close it.
  if (opened < 0) return nullptr;
  if (avformat_find_stream_info(format, nullptr) < 0) {
    avformat_close_input(&format);
    return nullptr;
  }
  return format;
}

const TAudioSource kMp3Source{"mp3", true, "Not an MP3 file"};

TFfmpegAudioStream::TFfmpegAudioStream(const std::string& path, const TAudioSource& source)
    : path_(path), source_(source), frame_(av_frame_alloc()), packet_(av_packet_alloc()) {
  QuietLibraryLog();
  if (!frame_ || !packet_) {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    throw EAudioDecodeError("Out of memory");
  }
  // The destructor does not run for a constructor that throws, so everything is released by hand
  // before rethrowing.
  try {
    Open();
    // A file that holds no frame fails here, not while playing.
    if (!DecodeMore() && pending_.empty()) Refuse();
  } catch (...) {
    Close();
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    throw;
  }
}

TFfmpegAudioStream::~TFfmpegAudioStream() {
  Close();
  av_frame_free(&frame_);
  av_packet_free(&packet_);
}

void TFfmpegAudioStream::Refuse() {
  Close();
  throw EAudioDecodeError(std::string(source_.NotThisKind) + ": " + path_);
}

size_t TFfmpegAudioStream::Read(float* buffer, size_t frames) {
  size_t done = 0;
  while (done < frames) {
    // pendingPos_ counts stereo frames and pending_ holds single floats: with 2304 floats stored,
    // position 1152 means all are handed out.
    if (pendingPos_ * 2 >= pending_.size()) {
      pending_.clear();
      pendingPos_ = 0;
      if (!DecodeMore()) break;
      continue;
    }
    const size_t available = pending_.size() / 2 - pendingPos_;
    const size_t n = std::min(available, frames - done);
    std::memcpy(buffer + done * 2, pending_.data() + pendingPos_ * 2, n * 2 * sizeof(float));
    pendingPos_ += n;
    done += n;
  }
  return done;
}

void TFfmpegAudioStream::Rewind() {
  Close();
  Open();
}

void TFfmpegAudioStream::Open() {
  format_ = OpenLocalMedia(path_, source_.Formats);
  if (!format_) Refuse();
  if (source_.MpegAudioOnly && std::strcmp(format_->iformat->name, "mp3") != 0) Refuse();
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream_ < 0) Refuse();
  const AVCodecParameters* par = format_->streams[stream_]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  const bool mpeg = par->codec_id == AV_CODEC_ID_MP3 || par->codec_id == AV_CODEC_ID_MP2 ||
                    par->codec_id == AV_CODEC_ID_MP1;
  if (!codec || (source_.MpegAudioOnly && !mpeg)) Refuse();
  codec_ = avcodec_alloc_context3(codec);
  if (!codec_ || avcodec_parameters_to_context(codec_, par) < 0 ||
      avcodec_open2(codec_, codec, nullptr) < 0 || codec_->sample_rate <= 0) {
    Close();
    throw EAudioDecodeError("Cannot decode " + path_);
  }
  rate_ = codec_->sample_rate;
  flushed_ = false;
  ended_ = false;
}

// Also runs on a half-opened stream, since the free functions accept null pointers and null what
// they free. Without codec_, DecodeMore returns false.
void TFfmpegAudioStream::Close() {
  swr_free(&swr_);
  av_channel_layout_uninit(&swrLayout_);
  swrFormat_ = -1;
  swrRate_ = 0;
  avcodec_free_context(&codec_);
  if (format_) avformat_close_input(&format_);
  pending_.clear();
  pendingPos_ = 0;
}

void TFfmpegAudioStream::PrepareConverter(const AVFrame* frame) {
  AVChannelLayout in{};
  // A frame without a named channel order gets the default layout for its channel count, and a
  // count of zero is taken as mono.
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0) {
    av_channel_layout_default(&in, std::max(frame->ch_layout.nb_channels, 1));
  } else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0) {
    throw EAudioDecodeError("Cannot convert " + path_);
  }
  const int inRate = frame->sample_rate > 0 ? frame->sample_rate : rate_;
  const bool same = swr_ && av_channel_layout_compare(&in, &swrLayout_) == 0 &&
                    frame->format == swrFormat_ && inRate == swrRate_;
  if (same) {
    av_channel_layout_uninit(&in);
    return;
  }
  swr_free(&swr_);
  av_channel_layout_uninit(&swrLayout_);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  const int made =
      swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, rate_, &in,
                          static_cast<AVSampleFormat>(frame->format), inRate, 0, nullptr);
  if (made < 0 || swr_init(swr_) < 0) {
    av_channel_layout_uninit(&in);
    swr_free(&swr_);
    throw EAudioDecodeError("Cannot convert " + path_);
  }
  // The assignment hands over whatever the layout owns, so the local copy must not be
  // uninitialised after it.
  swrLayout_ = in;
  swrFormat_ = frame->format;
  swrRate_ = inRate;
}

bool TFfmpegAudioStream::Drain() {
  bool any = false;
  while (avcodec_receive_frame(codec_, frame_) == 0) {
    PrepareConverter(frame_);
    const int count = frame_->nb_samples;
    // This is an upper bound that includes samples held back in the resampler. The vector grows to
    // it and is then trimmed: a bound of 1200 with 1152 converted leaves 2304 new floats.
    const int capacity = swr_get_out_samples(swr_, count);
    if (capacity <= 0) {
      av_frame_unref(frame_);
      continue;
    }
    const size_t base = pending_.size();
    pending_.resize(base + static_cast<size_t>(capacity) * 2);
    auto* out = reinterpret_cast<uint8_t*>(pending_.data() + base);
    const int got = swr_convert(swr_, &out, capacity,
                                const_cast<const uint8_t**>(frame_->extended_data), count);
    pending_.resize(base + static_cast<size_t>(std::max(got, 0)) * 2);
    av_frame_unref(frame_);
    any = any || got > 0;
  }
  return any;
}

bool TFfmpegAudioStream::DecodeMore() {
  if (ended_ || !codec_) return false;
  for (;;) {
    if (Drain()) return true;
    if (flushed_) {
      ended_ = true;
      return false;
    }
    const int result = av_read_frame(format_, packet_);
    if (result < 0) {
      // A null packet makes the decoder give up the frames it still holds; the next Drain collects
      // them, and once it brings nothing the stream has ended.
      avcodec_send_packet(codec_, nullptr);
      flushed_ = true;
      continue;
    }
    // The result is ignored, so a packet the decoder rejects is skipped and reading goes on.
    if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
  }
}

}  // namespace quorin::platform
