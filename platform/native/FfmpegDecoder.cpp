/*
 * Decodes MS-ADPCM data to 16-bit PCM in memory, opens MP3 files as streams, and encodes PCM into
 * MS-ADPCM wave or MP3 bytes. Errors are thrown through Fail, so small owning structs hold the
 * library objects and release them during unwinding. Both encoders set up a context with a sample
 * format from PickFormat and pass it to EncodeFrames, which returns one byte vector per packet.
 * The wave writer then puts RIFF chunks around the joined packets, while the MP3 writer just joins
 * them.
 */
#include "platform/native/FfmpegDecoder.h"

#include "platform/native/FfmpegAudioStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace quorin::platform {

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw EAudioDecodeError(what);
}

// Freeing the context also frees the extradata attached to it, which is why that buffer has no
// owner of its own. A null Ptr is accepted.
struct TCodecContext {
  AVCodecContext* Ptr = nullptr;
  ~TCodecContext() { avcodec_free_context(&Ptr); }
};
struct TFrame {
  AVFrame* Ptr = av_frame_alloc();
  ~TFrame() { av_frame_free(&Ptr); }
};
struct TPacket {
  AVPacket* Ptr = av_packet_alloc();
  ~TPacket() { av_packet_free(&Ptr); }
};

// Appends a decoded frame as interleaved 16-bit samples.
void AppendS16(const AVFrame* frame, int channels, std::vector<int16_t>& out) {
  const auto format = static_cast<AVSampleFormat>(frame->format);
  // Other formats are refused instead of converted, so the samples are exactly what the decoder
  // produced.
  if (format != AV_SAMPLE_FMT_S16 && format != AV_SAMPLE_FMT_S16P) Fail("Unexpected sample format");
  const size_t n = static_cast<size_t>(frame->nb_samples);
  const size_t base = out.size();
  out.resize(base + n * channels);
  // Packed samples are already interleaved in the first plane and can be copied as one block.
  if (format == AV_SAMPLE_FMT_S16) {
    std::memcpy(out.data() + base, frame->data[0], n * channels * sizeof(int16_t));
    return;
  }
  // Planar samples are spread out by channel: in stereo, sample 3 of the second channel lands at
  // base + 7.
  for (int c = 0; c < channels; ++c) {
    const auto* plane = reinterpret_cast<const int16_t*>(frame->extended_data[c]);
    for (size_t i = 0; i < n; ++i) out[base + i * channels + c] = plane[i];
  }
}

// Low byte first, with the upper half of v dropped: 0x1234 is stored as 34 12.
void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
// Exactly four characters are written and no terminator, so a shorter chunk name needs its
// trailing space, as in "fmt ".
void PutId(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

// Feeds samples (frame-sized, the last padded) through an encoder.
std::vector<std::vector<uint8_t>> EncodeFrames(AVCodecContext* ctx, const TPcmSound& sound) {
  std::vector<std::vector<uint8_t>> packets;
  TFrame frame;
  TPacket packet;
  const int channels = sound.Channels;
  // An encoder that reports no frame size takes blocks of varying length, and 1152 is then used as
  // the block size.
  const size_t frameSize = static_cast<size_t>(ctx->frame_size > 0 ? ctx->frame_size : 1152);
  const size_t total = sound.Frames();
  // Takes out all packets that are ready, copying the bytes before the packet is released for
  // reuse. It stops when the encoder wants more input or has finished.
  auto receive = [&] {
    while (avcodec_receive_packet(ctx, packet.Ptr) == 0) {
      packets.emplace_back(packet.Ptr->data, packet.Ptr->data + packet.Ptr->size);
      av_packet_unref(packet.Ptr);
    }
  };
  // The frame count is rounded up to whole blocks: 2500 frames in blocks of 1152 start at 0, 1152
  // and 2304, and the last block has 196 real frames and 956 of silence.
  for (size_t start = 0; start < total; start += frameSize) {
    // The fields are set again for each block because av_frame_unref below resets them along with
    // the buffer.
    frame.Ptr->nb_samples = static_cast<int>(frameSize);
    frame.Ptr->format = ctx->sample_fmt;
    av_channel_layout_copy(&frame.Ptr->ch_layout, &ctx->ch_layout);
    frame.Ptr->sample_rate = ctx->sample_rate;
    if (av_frame_get_buffer(frame.Ptr, 0) < 0) Fail("Encoder buffer");
    for (size_t i = 0; i < frameSize; ++i) {
      for (int c = 0; c < channels; ++c) {
        const size_t at = (start + i) * channels + c;
        // The range test comes first, so padding never reads past the end of the samples.
        const int16_t s = start + i < total ? sound.Samples[at] : 0;
        switch (ctx->sample_fmt) {
          case AV_SAMPLE_FMT_S16:
            reinterpret_cast<int16_t*>(frame.Ptr->data[0])[i * channels + c] = s;
            break;
          case AV_SAMPLE_FMT_S16P:
            reinterpret_cast<int16_t*>(frame.Ptr->extended_data[c])[i] = s;
            break;
          case AV_SAMPLE_FMT_S32P:
            // Widens to the full 32-bit range; the lowest sample, -32768, becomes -2147483648,
            // which still fits.
            reinterpret_cast<int32_t*>(frame.Ptr->extended_data[c])[i] = int32_t{s} * 65536;
            break;
          case AV_SAMPLE_FMT_FLTP:
            reinterpret_cast<float*>(frame.Ptr->extended_data[c])[i] = s / 32768.0f;
            break;
          default:
            Fail("Unsupported encoder sample format");
        }
      }
    }
    if (avcodec_send_frame(ctx, frame.Ptr) < 0) Fail("Encoder rejected a frame");
    av_frame_unref(frame.Ptr);
    receive();
  }
  // A null frame tells the encoder that the input is over, and the second receive collects the
  // packets it had held back.
  avcodec_send_frame(ctx, nullptr);
  receive();
  return packets;
}

// The preference order decides, not the codec's own: a codec listing FLTP before S16P gets S16P.
// Every format named here needs a case in the switch of EncodeFrames.
AVSampleFormat PickFormat(const AVCodec* codec) {
  const AVSampleFormat preferred[] = {AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S32P,
                                      AV_SAMPLE_FMT_FLTP};
  for (AVSampleFormat want : preferred) {
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
      if (*f == want) return want;
    }
  }
  Fail("No usable encoder sample format");
}

}  // namespace

TPcmSound TFfmpegAudioDecoder::DecodeMsAdpcm(const TWaveFormat& format,
                                             std::span<const uint8_t> data) {
  // A zero BlockAlign must be stopped here, because the block loop below advances by it and would
  // never end.
  if (format.Channels < 1 || format.Channels > 2 || format.BlockAlign == 0 ||
      format.SamplesPerSec == 0) {
    Fail("Bad MS-ADPCM format");
  }
  QuietLibraryLog();
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_MS);
  if (!codec) Fail("No MS-ADPCM decoder");
  TCodecContext ctx;
  ctx.Ptr = avcodec_alloc_context3(codec);
  if (!ctx.Ptr) Fail("Out of memory");
  ctx.Ptr->sample_rate = static_cast<int>(format.SamplesPerSec);
  av_channel_layout_default(&ctx.Ptr->ch_layout, format.Channels);
  ctx.Ptr->block_align = format.BlockAlign;
  ctx.Ptr->bits_per_coded_sample = 4;
  if (!format.Extra.empty()) {
    // The buffer must come from the library's allocator because the context frees it. Its zeroed
    // padding is there for readers that run past the end and is not counted in extradata_size.
    ctx.Ptr->extradata =
        static_cast<uint8_t*>(av_mallocz(format.Extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!ctx.Ptr->extradata) Fail("Out of memory");
    std::memcpy(ctx.Ptr->extradata, format.Extra.data(), format.Extra.size());
    ctx.Ptr->extradata_size = static_cast<int>(format.Extra.size());
  }
  if (avcodec_open2(ctx.Ptr, codec, nullptr) < 0) Fail("Cannot open the MS-ADPCM decoder");

  TPcmSound sound;
  sound.Channels = format.Channels;
  sound.SampleRate = static_cast<int>(format.SamplesPerSec);
  TPacket packet;
  TFrame frame;
  // Each channel's header is a predictor byte, a 16-bit delta and two 16-bit samples, so 7 bytes
  // for mono and 14 for stereo.
  const size_t headerBytes = 7u * format.Channels;
  // Blocks are sent one per packet, and the last may be short: 2500 bytes with a BlockAlign of
  // 1024 give 1024, 1024 and 452.
  for (size_t offset = 0; offset < data.size(); offset += format.BlockAlign) {
    const size_t size = std::min<size_t>(format.BlockAlign, data.size() - offset);
    if (size <= headerBytes) break;  // a cut-off block header holds no samples
    if (av_new_packet(packet.Ptr, static_cast<int>(size)) < 0) Fail("Out of memory");
    std::memcpy(packet.Ptr->data, data.data() + offset, size);
    const int sent = avcodec_send_packet(ctx.Ptr, packet.Ptr);
    av_packet_unref(packet.Ptr);
    if (sent < 0) Fail("Bad MS-ADPCM block");
    while (avcodec_receive_frame(ctx.Ptr, frame.Ptr) == 0) {
      AppendS16(frame.Ptr, format.Channels, sound.Samples);
      av_frame_unref(frame.Ptr);
    }
  }
  return sound;
}

// A file that cannot be read as MP3 throws from the stream's constructor, so the result is never
// null.
std::unique_ptr<IAudioStream> TFfmpegAudioDecoder::OpenMp3(const std::string& path) {
  QuietLibraryLog();
  return std::make_unique<TFfmpegAudioStream>(path, kMp3Source);
}

std::vector<uint8_t> EncodeMsAdpcmWave(const TPcmSound& sound, int blockAlign) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_ADPCM_MS);
  if (!codec) Fail("No MS-ADPCM encoder");
  TCodecContext ctx;
  ctx.Ptr = avcodec_alloc_context3(codec);
  ctx.Ptr->sample_rate = sound.SampleRate;
  av_channel_layout_default(&ctx.Ptr->ch_layout, sound.Channels);
  ctx.Ptr->sample_fmt = PickFormat(codec);
  ctx.Ptr->block_align = blockAlign;
  AVDictionary* options = nullptr;
  // The block size is also passed as an encoder option. The header below reads block_align back
  // from the opened context, so it states the size in use.
  av_dict_set_int(&options, "block_size", blockAlign, 0);
  const int opened = avcodec_open2(ctx.Ptr, codec, &options);
  av_dict_free(&options);
  if (opened < 0) Fail("Cannot open the MS-ADPCM encoder");
  const auto packets = EncodeFrames(ctx.Ptr, sound);

  std::vector<uint8_t> data;
  for (const auto& p : packets) data.insert(data.end(), p.begin(), p.end());
  const uint32_t extra = static_cast<uint32_t>(ctx.Ptr->extradata_size);
  std::vector<uint8_t> out;
  out.reserve(64 + extra + data.size());
  PutId(out, "RIFF");
  // The size is not known yet; these four bytes are filled in at the end.
  PutLe32(out, 0);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  // The chunk has 16 bytes of basic fields, 2 for the length of the extra data, and the extra data
  // itself: 32 extra bytes make 50.
  PutLe32(out, 18 + extra);
  PutLe16(out, 2);
  PutLe16(out, static_cast<uint32_t>(sound.Channels));
  PutLe32(out, static_cast<uint32_t>(sound.SampleRate));
  PutLe32(out, static_cast<uint32_t>(ctx.Ptr->bit_rate / 8));
  PutLe16(out, static_cast<uint32_t>(ctx.Ptr->block_align));
  PutLe16(out, 4);
  PutLe16(out, extra);
  out.insert(out.end(), ctx.Ptr->extradata, ctx.Ptr->extradata + extra);
  PutId(out, "fact");
  PutLe32(out, 4);
  // The true frame count, without the padding of the last block, which lets a reader cut that
  // silence off.
  PutLe32(out, static_cast<uint32_t>(sound.Frames()));
  PutId(out, "data");
  PutLe32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  // The RIFF size leaves out its own 8 bytes of name and size, so a file of 1100 bytes stores
  // 1092, low byte first at offsets 4 to 7.
  const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  return out;
}

bool HaveMp3Encoder() {
  return avcodec_find_encoder(AV_CODEC_ID_MP3) != nullptr;
}

std::vector<uint8_t> EncodeMp3(const TPcmSound& sound, int bitRate) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  // Only a missing encoder gives this empty result; failures after this point throw.
  if (!codec) return {};
  TCodecContext ctx;
  ctx.Ptr = avcodec_alloc_context3(codec);
  ctx.Ptr->sample_rate = sound.SampleRate;
  av_channel_layout_default(&ctx.Ptr->ch_layout, sound.Channels);
  ctx.Ptr->sample_fmt = PickFormat(codec);
  ctx.Ptr->bit_rate = bitRate;
  if (avcodec_open2(ctx.Ptr, codec, nullptr) < 0) Fail("Cannot open the MP3 encoder");
  std::vector<uint8_t> out;
  for (const auto& p : EncodeFrames(ctx.Ptr, sound)) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace quorin::platform
