/*
 * Turns the bytes of a Standard MIDI File into one event list in tick order. ParseMidiFile checks
 * the headers and gives each track its own reader; Merge then keeps picking the reader whose
 * pending event is earliest and has ReadEvent decode that one event. The readers only view the
 * caller's bytes, while the song gets copies. Faults in the headers reach the caller, faults among
 * the events are caught and empty the song.
 */
#include "audio/MidiFile.h"

#include "audio/AudioErrors.h"

namespace quorin {

namespace {

const std::vector<uint8_t> kGmSystemOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// A track's bytes and its reading state.
struct TTrackReader {
  std::span<const uint8_t> Bytes;
  size_t Offset = 0;
  uint8_t RunningStatus = 0;
  // Absolute tick of the event at Offset. It is known before that event is decoded, which lets
  // Merge compare tracks without reading ahead.
  uint32_t NextTick = 0;

  size_t Left() const { return Bytes.size() - Offset; }
  uint8_t Byte() {
    if (Offset >= Bytes.size()) throw EInvalidMidiFile();
    return Bytes[Offset++];
  }
  // Seven bits per byte, high bit set on all but the last: 0x81 0x48 gives (1 << 7) | 0x48 = 200.
  uint32_t VarLen() {
    uint32_t value = 0;
    uint8_t b;
    do {
      b = Byte();
      value = (value << 7) | (b & 0x7F);
    } while (b & 0x80);
    return value;
  }
  // n bytes, checked against what is left before anything is allocated.
  void Append(std::vector<uint8_t>& out, uint32_t n) {
    if (n > Left()) throw EInvalidMidiFile();
    out.insert(out.end(), Bytes.begin() + Offset, Bytes.begin() + Offset + n);
    Offset += n;
  }
};

uint32_t BigEndian(std::span<const uint8_t> bytes, size_t at, size_t count) {
  if (at + count > bytes.size()) throw EInvalidMidiFile();
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

TMidiEvent ReadEvent(TTrackReader& track) {
  TMidiEvent event;
  event.Tick = track.NextTick;
  const uint8_t b = track.Byte();
  if (b <= 0xEF) {
    uint8_t status;
    uint8_t data1;
    if (b >= 0x80) {
      status = b;
      track.RunningStatus = b;
      data1 = track.Byte();
    } else {
      // Stored statuses are at least 0x80, so 0 means that no channel message came before this
      // data byte.
      if (track.RunningStatus == 0) throw EInvalidMidiFile();
      status = track.RunningStatus;
      data1 = b;
    }
    uint8_t data2 = 0;
    // Statuses 0xC0 to 0xDF carry one data byte, the other channel messages two. Reading a wrong
    // count would misplace every later byte of the track.
    if (status < 0xC0 || status > 0xDF) data2 = track.Byte();
    event.Short = status | (uint32_t{data1} << 8) | (uint32_t{data2} << 16);
  } else if (b == 0xFF) {
    const uint8_t type = track.Byte();
    const uint32_t n = track.VarLen();
    // The tempo is taken from Data[2] to Data[4] below, so its length must be exactly 3. Bytes 07
    // A1 20 give 500000.
    if (type == 0x51 && n != 3) throw EInvalidMidiFile();
    event.Data = {0xFF, type};
    track.Append(event.Data, n);
    if (type == 0x51) {
      event.Tempo =
          (uint32_t{event.Data[2]} << 16) | (uint32_t{event.Data[3]} << 8) | event.Data[4];
    }
  } else {
    const uint32_t n = track.VarLen();
    event.Data = {b};
    track.Append(event.Data, n);
  }
  // The last event has no delta after it; its track then has nothing left and drops out of the
  // merge.
  if (track.Left() > 0) track.NextTick += track.VarLen();
  return event;
}

bool IsLoopMarker(const TMidiEvent& event) {
  const uint32_t status = event.Short & 0xFF;
  return status >= 0xB0 && status <= 0xBF &&
         ((event.Short >> 8) & 0xFF) == TMidiSong::kLoopController;
}

void Merge(std::vector<TTrackReader>& tracks, TMidiSong& song) {
  for (;;) {
    TTrackReader* next = nullptr;
    for (TTrackReader& track : tracks) {
      // The strict comparison keeps the earlier track when ticks are equal.
      if (track.Left() > 0 && (!next || track.NextTick < next->NextTick)) next = &track;
    }
    if (!next) break;
    if (song.Events.size() >= TMidiSong::kMaxEvents) throw EInvalidMidiFile();
    TMidiEvent event = ReadEvent(*next);
    if (IsLoopMarker(event)) {
      song.LoopTick = event.Tick;
      // Backs up to the first event of the marker's tick, so a loop also repeats what was listed
      // before the marker at that tick. A later marker replaces an earlier one.
      size_t index = song.Events.size();
      while (index > 0 && song.Events[index - 1].Tick >= event.Tick) --index;
      song.LoopIndex = static_cast<uint32_t>(index);
    }
    if (!event.Data.empty() && event.Data[0] == 0xF0) {
      event.SysExIndex = static_cast<uint16_t>(song.SysEx.size());
      song.SysEx.push_back(event.Data);
    }
    song.Events.push_back(std::move(event));
  }
  if (song.Events.empty()) throw EInvalidMidiFile();
  song.EndTick = song.Events.back().Tick;
}

}  // namespace

TMidiSong ParseMidiFile(std::span<const uint8_t> bytes) {
  TMidiSong song;
  if (bytes.size() < 8 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' ||
      bytes[3] != 'd' || BigEndian(bytes, 4, 4) != 6) {
    throw EInvalidMidiFile();
  }
  song.TrackCount = static_cast<uint16_t>(BigEndian(bytes, 10, 2));
  song.Division = static_cast<uint16_t>(BigEndian(bytes, 12, 2));
  size_t offset = 14;
  std::vector<TTrackReader> tracks(song.TrackCount);
  for (TTrackReader& track : tracks) {
    if (offset + 8 > bytes.size() || bytes[offset] != 'M' || bytes[offset + 1] != 'T' ||
        bytes[offset + 2] != 'r' || bytes[offset + 3] != 'k') {
      throw EInvalidMidiFile();
    }
    const uint32_t length = BigEndian(bytes, offset + 4, 4);
    offset += 8;
    // The check above has shown that offset is within the input, so this subtraction cannot wrap,
    // whereas adding length to offset could.
    if (length > bytes.size() - offset) throw EInvalidMidiFile();
    track.Bytes = bytes.subspan(offset, length);
    offset += length;
    track.NextTick = track.VarLen();
  }
  // Must come before Merge, which numbers the file's messages by the current size of SysEx.
  song.SysEx.push_back(kGmSystemOn);
  try {
    Merge(tracks, song);
  } catch (const EInvalidMidiFile&) {
    song.Events.clear();
    song.SysEx.clear();
    song.EndTick = song.LoopTick = song.LoopIndex = 0;
  }
  return song;
}

}  // namespace quorin
