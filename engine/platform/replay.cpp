/*
 * Turns a Replay into a compact sealed byte string and back. encode() runs the fields through a
 * Writer, deflates them, and adds the magic, format version and unpacked size in front and a
 * checksum behind. decode() works from the outside in: magic, format, checksum, size limit,
 * unpacking, then the fields through a Reader. A Reader keeps its first failure and gives zeros
 * from then on, so decode() can read on and report once at the end. Writing and reading must name
 * the same fields in the same order, since the body has no field tags.
 */
#include "engine/platform/replay.hpp"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/fnv1a.hpp"
#include "engine/core/os.hpp"
#include "engine/resources/file_text.hpp"
#include "engine/resources/saved_file.hpp"

namespace engine {
namespace {

constexpr std::string_view MAGIC = "DODGEROOM-REPLAY";
// The width of what Writer::u64 appends last; decode() cuts this many bytes off before it hashes
// the rest.
constexpr size_t CHECKSUM_BYTES = 8;

// The kinds of external event, as stored; the order of ExternalEvent's alternatives.
enum class Kind : uint8_t { KEY, MOUSE_BUTTON, MOUSE_MOTION, TOUCH, DRAG, JOY_BUTTON, JOY_MOTION,
                            FOCUS_LOST, WINDOW_SIZE, COUNT };
// write_event stores the variant's index and read_event casts it back to Kind. This catches a
// changed number of alternatives, but not a changed order.
static_assert(static_cast<size_t>(Kind::COUNT) == std::variant_size_v<ExternalEvent>);

// Moves the sign into the lowest bit, so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. For a negative v, v >> 63 is all ones and flips the doubled value.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
// The low bit gives a mask of 0 or -1: 3 becomes 1 ^ -1, which is -2.
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

class Writer {
 public:
  void byte(uint8_t b) { _out.push_back(static_cast<char>(b)); }
  void varint(uint64_t v) {
    // Seven bits a byte, lowest first, with the top bit set on all but the last byte: 300 is
    // stored as 0xAC 0x02.
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  void signed_varint(int64_t v) { varint(zigzag(v)); }
  void text(std::string_view s) {
    varint(s.size());
    _out.append(s);
  }
  void u64(uint64_t v) {
    // Fixed width and lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 8; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Pointer and window coordinates are mostly whole numbers: those take a byte or two,
  // anything else its exact bits.
  void real(float f) {
    if (std::isfinite(f) && f == std::trunc(f) && std::fabs(f) < 1e6f) {
      // The extra shift makes the number even, which leaves 1 free to mark raw bits: 5.0 becomes
      // 10 and then 20, while 0.5 is a 1 followed by four bytes.
      varint(zigzag(static_cast<int64_t>(f)) << 1);
      return;
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    varint(1);
    for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(bits >> (8 * i)));
  }
  void vec(glm::vec2 v) {
    real(v.x);
    real(v.y);
  }
  std::string& bytes() { return _out; }

 private:
  std::string _out;
};

// Reads what Writer wrote; any read past the end, or a value out of its range, marks the
// reader failed, and every later read then gives zeros.
class Reader {
 public:
  explicit Reader(std::string_view in) : _in(in) {}
  bool failed() const { return !_why.empty(); }
  const std::string& why() const { return _why; }
  void fail(std::string why) {
    // The first reason is kept, as later failures often just follow from it. The reason must not
    // be empty, since failed() goes by its text.
    if (_why.empty()) _why = std::move(why);
  }
  bool at_end() const { return _pos == _in.size(); }
  size_t remaining() const { return _in.size() - _pos; }

  uint8_t byte() {
    // After a failure this gives 0 without moving on. A 0 has no continuation bit, so it also ends
    // the loop in varint().
    if (failed() || _pos >= _in.size()) {
      fail("it ends too early");
      return 0;
    }
    return static_cast<uint8_t>(_in[_pos++]);
  }
  uint64_t varint() {
    uint64_t v = 0;
    // Ten rounds at most, with shifts from 0 to 63, which covers 64 bits. A tenth byte that still
    // announces another one is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = byte();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    fail("a number in it is too long");
    return 0;
  }
  // A count of items that take at least one byte each: no more than the bytes left.
  uint64_t count() {
    const uint64_t n = varint();
    // Refused here, a damaged count cannot drive a long loop or a huge copy in the callers.
    if (n > remaining()) {
      fail("a count in it is larger than the file");
      return 0;
    }
    return n;
  }
  int64_t signed_varint() { return unzigzag(varint()); }
  int32_t int32() {
    const int64_t v = signed_varint();
    if (v < INT32_MIN || v > INT32_MAX) fail("a number in it is out of range");
    // The cast is made only when the value fits; after any failure, this one or an earlier one,
    // the result is 0.
    return failed() ? 0 : static_cast<int32_t>(v);
  }
  uint32_t uint32() {
    const uint64_t v = varint();
    if (v > UINT32_MAX) fail("a number in it is out of range");
    return failed() ? 0 : static_cast<uint32_t>(v);
  }
  bool flag() {
    const uint8_t b = byte();
    if (b > 1) fail("a yes-or-no in it is neither");
    return b == 1;
  }
  std::string text() {
    const uint64_t n = count();
    if (failed()) return {};
    // count() has held n to the bytes left, so neither the copy nor the step forward runs past the
    // end.
    std::string s(_in.substr(_pos, n));
    _pos += n;
    return s;
  }
  uint64_t u64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
    return v;
  }
  float real() {
    const uint64_t head = varint();
    if (head == 1) {
      uint32_t bits = 0;
      for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(byte()) << (8 * i);
      float f = 0.0f;
      std::memcpy(&f, &bits, sizeof f);
      if (!std::isfinite(f)) fail("a coordinate in it is not a number");
      return failed() ? 0.0f : f;
    }
    // Among odd numbers only 1 has a meaning, and it was dealt with above.
    if (head & 1) fail("a coordinate in it is malformed");
    const int64_t whole = unzigzag(head >> 1);
    // The same open range as in Writer::real, which stores larger whole numbers as raw bits.
    if (whole <= -1000000 || whole >= 1000000) fail("a coordinate in it is out of range");
    return failed() ? 0.0f : static_cast<float>(whole);
  }
  glm::vec2 vec() {
    const float x = real();
    return {x, real()};
  }
  template <class Enum>
  Enum enumerated(int last) {
    const uint64_t v = varint();
    // Accepts 0 to last. The comparison comes before the cast, so a number outside the enum's
    // range never becomes an Enum.
    if (v > static_cast<uint64_t>(last)) fail("it holds an unknown button or axis");
    return failed() ? Enum{} : static_cast<Enum>(v);
  }

 private:
  std::string_view _in;
  size_t _pos = 0;
  std::string _why;
};

void write_event(Writer& w, const ExternalEvent& event) {
  // The index goes first to tell read_event which fields follow. FocusLost matches none of the
  // branches below, so this byte is all it takes.
  w.byte(static_cast<uint8_t>(event.index()));
  std::visit(
      [&w](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, InputEventKey>) {
          w.signed_varint(e.keycode);
          w.byte(e.pressed);
          w.byte(e.echo);
        } else if constexpr (std::is_same_v<T, InputEventMouseButton>) {
          w.varint(static_cast<uint64_t>(e.button));
          w.byte(e.pressed);
          w.byte(e.double_click);
          w.vec(e.position);
        } else if constexpr (std::is_same_v<T, InputEventMouseMotion>) {
          w.vec(e.position);
          w.vec(e.relative);
          w.varint(e.button_mask);
        } else if constexpr (std::is_same_v<T, InputEventScreenTouch>) {
          w.signed_varint(e.index);
          w.byte(e.pressed);
          w.vec(e.position);
        } else if constexpr (std::is_same_v<T, InputEventScreenDrag>) {
          w.signed_varint(e.index);
          w.vec(e.position);
          w.vec(e.relative);
        } else if constexpr (std::is_same_v<T, InputEventJoypadButton>) {
          w.varint(static_cast<uint64_t>(e.button));
          w.byte(e.pressed);
          w.signed_varint(e.device);
        } else if constexpr (std::is_same_v<T, InputEventJoypadMotion>) {
          w.varint(static_cast<uint64_t>(e.axis));
          w.real(e.value);
          w.signed_varint(e.device);
        } else if constexpr (std::is_same_v<T, WindowSize>) {
          w.signed_varint(e.size.x);
          w.signed_varint(e.size.y);
        }
      },
      event);
}

ExternalEvent read_event(Reader& r) {
  // Fields go into locals one by one, with at most one read inside a constructor call: the order
  // in which call arguments are evaluated is not fixed, but the order of the bytes is.
  switch (static_cast<Kind>(r.byte())) {
    case Kind::KEY: {
      const int32_t key = r.int32();
      const bool pressed = r.flag();
      return InputEventKey(key, pressed, r.flag());
    }
    case Kind::MOUSE_BUTTON: {
      // WHEEL_RIGHT is the highest value accepted here. A button numbered after it would be
      // written without complaint but refused on reading, unless this limit moves too.
      const auto button = r.enumerated<MouseButton>(static_cast<int>(MouseButton::WHEEL_RIGHT));
      const bool pressed = r.flag();
      const bool double_click = r.flag();
      InputEventMouseButton e(button, pressed, r.vec());
      e.double_click = double_click;
      return e;
    }
    case Kind::MOUSE_MOTION: {
      const glm::vec2 position = r.vec();
      InputEventMouseMotion e(position, r.vec());
      e.button_mask = r.uint32();
      return e;
    }
    case Kind::TOUCH: {
      const int32_t index = r.int32();
      const bool pressed = r.flag();
      return InputEventScreenTouch(index, pressed, r.vec());
    }
    case Kind::DRAG: {
      const int32_t index = r.int32();
      const glm::vec2 position = r.vec();
      return InputEventScreenDrag(index, position, r.vec());
    }
    case Kind::JOY_BUTTON: {
      const auto button = r.enumerated<JoyButton>(static_cast<int>(JoyButton::DPAD_RIGHT));
      const bool pressed = r.flag();
      return InputEventJoypadButton(button, pressed, r.int32());
    }
    case Kind::JOY_MOTION: {
      const auto axis = r.enumerated<JoyAxis>(static_cast<int>(JoyAxis::TRIGGER_RIGHT));
      const float value = r.real();
      // The range that SdlInput::normalise_axis clamps to.
      if (value < -1.0f || value > 1.0f) r.fail("a stick position in it is out of range");
      return InputEventJoypadMotion(axis, value, r.int32());
    }
    case Kind::FOCUS_LOST:
      return FocusLost{};
    case Kind::WINDOW_SIZE: {
      const int32_t w = r.int32();
      const int32_t h = r.int32();
      if (w < 1 || h < 1 || w > 65536 || h > 65536) r.fail("a window size in it is out of range");
      return WindowSize{{w, h}};
    }
    case Kind::COUNT:
      break;
  }
  // Reached for COUNT and for any byte above it. The FocusLost returned is a filler, as decode()
  // gives up the whole replay once the reader has failed.
  r.fail("it holds an event of an unknown kind");
  return FocusLost{};
}

void write_pairs(Writer& w, const Replay::Pairs& pairs) {
  w.varint(pairs.size());
  for (const auto& [name, value] : pairs) {
    w.text(name);
    w.text(value);
  }
}

Replay::Pairs read_pairs(Reader& r) {
  Replay::Pairs pairs;
  const uint64_t n = r.count();
  // Without the failed() test, a failure early on would still add a pair of empty strings for each
  // one left in the count.
  for (uint64_t i = 0; i < n && !r.failed(); ++i) {
    std::string name = r.text();
    pairs.emplace_back(std::move(name), r.text());
  }
  return pairs;
}

// Unpacks all of packed into exactly out's size, with nothing left over on either side.
bool inflate_exactly(std::string_view packed, std::string& out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  // zlib declares next_in without const by default, though inflate only reads from it.
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  zs.avail_in = static_cast<uInt>(packed.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH asks for everything in one call. Z_STREAM_END means that the deflated data came to
  // its own end, and the two zero counts that no input is left and no output is unfilled.
  const int result = inflate(&zs, Z_FINISH);
  const bool whole = result == Z_STREAM_END && zs.avail_in == 0 && zs.avail_out == 0;
  inflateEnd(&zs);
  return whole;
}

// A saved file's name goes into a folder path when a replay is played: a plain name only.
bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
  // A slash is not among the allowed characters, and "." and ".." are refused above, so a name
  // that passes stands for an entry directly in the folder.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

uint64_t checksum(std::string_view bytes) {
  Fnv1a hash;
  hash.add(bytes);
  return hash.value();
}

}  // namespace

std::string Replay::encode() const {
  Writer w;
  w.text(game_version);
  w.u64(seed);
  w.varint(user_args.size());
  for (const std::string& arg : user_args) w.text(arg);
  write_pairs(w, selections);
  write_pairs(w, data_files);
  w.signed_varint(window_size.x);
  w.signed_varint(window_size.y);
  w.varint(events.size());
  uint64_t step = 0;
  for (const TimedEvent& e : events) {
    // The events must be in step order, because the subtraction is unsigned and a step back would
    // wrap to a huge gap. Steps 10, 10, 13 are stored as 10, 0, 3.
    w.varint(e.step - step);  // steps as differences: mostly one byte
    step = e.step;
    write_event(w, e.event);
  }
  w.varint(checkpoints.size());
  // Checkpoints have differences of their own, counted from step 0 again.
  step = 0;
  for (const Checkpoint& c : checkpoints) {
    w.varint(c.step - step);
    step = c.step;
    w.u64(c.digest);
  }
  w.varint(end_step);

  // Pointer motion repeats itself a lot: deflated, a minute of play is a few kilobytes.
  const std::string& body = w.bytes();
  // The worst case, so the buffer is large enough even for a body that does not shrink. compress2
  // then sets packed_size to the real length, and the string is cut to it.
  uLongf packed_size = compressBound(body.size());
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
            reinterpret_cast<const Bytef*>(body.data()), body.size(), Z_BEST_COMPRESSION);
  packed.resize(packed_size);
  Writer file;
  file.bytes().append(MAGIC);
  file.varint(FORMAT_VERSION);
  // The unpacked size lets decode() refuse an oversized body before making room for it, and then
  // unpack in one go.
  file.varint(body.size());
  file.bytes().append(packed);
  // The hash is taken before u64 appends anything, so it covers the magic up to the end of the
  // deflated body, but not itself.
  file.u64(checksum(file.bytes()));
  // bytes() returns a reference to a member, which would be copied without the move.
  return std::move(file.bytes());
}

std::variant<Replay, std::string> Replay::decode(std::string_view bytes) {
  // substr gives what there is when the input is shorter than the magic, and the comparison then
  // fails.
  if (bytes.substr(0, MAGIC.size()) != MAGIC) return std::string("it is not a replay of this game");
  Reader head(bytes.substr(MAGIC.size()));
  const uint64_t format = head.varint();
  if (head.failed()) return "it is damaged: " + head.why();
  // Judged before the checksum, so that a replay of another format is reported as that and not as
  // damaged.
  if (format != FORMAT_VERSION)
    return "it is a replay of another format (" + std::to_string(format) + "; this game reads " +
           std::to_string(FORMAT_VERSION) + ")";
  if (bytes.size() < MAGIC.size() + CHECKSUM_BYTES) return std::string("it is damaged: it ends too early");
  const std::string_view sealed = bytes.substr(0, bytes.size() - CHECKSUM_BYTES);
  Reader sum(bytes.substr(sealed.size()));
  if (checksum(sealed) != sum.u64()) return std::string("it is damaged: its checksum does not match");

  const uint64_t body_size = head.varint();
  if (head.failed()) return "it is damaged: " + head.why();
  if (body_size > MAX_BODY_BYTES) return std::string("it is damaged: it claims to be far too large");
  // head read on from behind the magic with the checksum still in its view, so this is its
  // position within the whole input. It lies beyond sealed if the size number ran into the
  // checksum.
  const size_t packed_at = bytes.size() - head.remaining();
  if (packed_at > sealed.size()) return std::string("it is damaged: it ends too early");
  const std::string_view packed = sealed.substr(packed_at);
  std::string body(body_size, '\0');
  if (!inflate_exactly(packed, body)) return std::string("it is damaged: its content does not unpack");

  Reader r(body);
  Replay replay;
  replay.game_version = r.text();
  replay.seed = r.u64();
  const uint64_t args = r.count();
  for (uint64_t i = 0; i < args && !r.failed(); ++i) replay.user_args.push_back(r.text());
  replay.selections = read_pairs(r);
  replay.data_files = read_pairs(r);
  for (const auto& file : replay.data_files)
    if (!is_plain_file_name(file.first)) r.fail("a saved file in it has no plain file name");
  replay.window_size.x = r.int32();
  replay.window_size.y = r.int32();
  if (replay.window_size.x < 1 || replay.window_size.y < 1 || replay.window_size.x > 65536 ||
      replay.window_size.y > 65536)
    r.fail("its window size is out of range");
  const uint64_t events = r.count();
  // The bound for a recording of full length: 256 + 432001 * 600 / 60 = 4320266 events. The loop
  // below then holds every step to its own share.
  if (events > event_allowance(MAX_STEPS)) r.fail("it holds more events than a game can");
  uint64_t step = 0;
  uint64_t in_step = 0;
  for (uint64_t i = 0; i < events && !r.failed(); ++i) {
    const uint64_t gap = r.varint();
    // Written as a subtraction because step + gap could wrap around. step never passes MAX_STEPS,
    // so the right side cannot wrap either.
    if (gap > MAX_STEPS - step) {
      r.fail("its steps run past the longest recording");
      break;
    }
    step += gap;
    // Counts the events that share a step, this one included. The very first event starts at 1
    // even at step 0, where its gap is 0 like that of a repeated step.
    in_step = gap > 0 || i == 0 ? 1 : in_step + 1;
    if (in_step > MAX_EVENTS_PER_STEP)
      r.fail("it holds more events in one step than input devices make");
    // i + 1 is the number of events so far. Up to step 59, for example, there may be 256 + 60 *
    // 600 / 60 = 856.
    if (i + 1 > event_allowance(step))
      r.fail("it holds more events than input devices make in its time");
    replay.events.push_back({step, read_event(r)});
  }
  const uint64_t checkpoints = r.count();
  uint64_t checkpoint_step = 0;
  for (uint64_t i = 0; i < checkpoints && !r.failed(); ++i) {
    const uint64_t gap = r.varint();
    // One digest a step at most, in order; the first may be at step 0.
    if (gap > MAX_STEPS - checkpoint_step || (i > 0 && gap == 0)) {
      r.fail("its checks of the game's state are out of order");
      break;
    }
    checkpoint_step += gap;
    replay.checkpoints.push_back({checkpoint_step, r.u64()});
  }
  // Stored as the step itself, not as a difference.
  replay.end_step = r.varint();
  if (replay.end_step > MAX_STEPS) r.fail("it is longer than the longest recording");
  if (!r.failed() && !r.at_end()) r.fail("it has bytes after its end");
  // step and checkpoint_step now hold the last event's and the last checkpoint's step, or 0 if
  // there were none. Both only ever grew, so testing the last covers them all.
  if (!r.failed() && (step > replay.end_step || checkpoint_step > replay.end_step))
    r.fail("it holds steps after its end");
  if (r.failed()) return "it is damaged: " + r.why();
  return replay;
}

std::variant<Replay, std::string> Replay::load(const std::filesystem::path& path) {
  const FileText file = FileText::read(path, MAX_FILE_BYTES);
  switch (file.status) {
    case FileText::OK:
      return decode(file.text);
    case FileText::MISSING:
      return std::string("there is no such file");
    case FileText::NOT_A_FILE:
      return std::string("it is not a file");
    case FileText::UNREADABLE:
      // Leaves the switch for the message below, which includes the reason from file.why.
      break;
  }
  return "it cannot be read (" + file.why + ")";
}

std::string Replay::destination_problem(const std::filesystem::path& path) {
  struct stat info {};
  // A path that does not exist yet passes here, as the file may be new; trouble with its folder
  // shows up below.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a file";
  // A bare file name has no parent part, and stat fails on an empty path, so the current folder is
  // named instead.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (::stat(folder.c_str(), &info) != 0) return "its folder " + std::string(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return "its folder is not a folder";
  return Os::new_file_problem(folder);
}

// Goes by the magic alone: a file damaged further on still counts as a replay.
bool Replay::is_replay(std::string_view bytes) { return bytes.starts_with(MAGIC); }

SaveResult Replay::save(const std::filesystem::path& path) const {
  return SavedFile(path, SavedFile::LOCK_WAIT, &Replay::is_replay).save_bytes(encode());
}

}  // namespace engine
