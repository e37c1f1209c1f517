// The messages' writer and their strict reader: a cursor over the bytes
// that refuses to read past their end, then one check per field.
#include "game/netplay/messages.h"

#include <algorithm>

namespace {

// Turns a Message into bytes and back. WriteMessage puts down a kind byte and then that kind's
// fields; ReadMessage checks the kind and passes the remaining bytes through a Reader to the code
// for that kind. A failed read that leaves why empty means the bytes ran out, while a filled why
// names a bad value, and ReadMessage builds its reason from that difference. Both sides must keep
// the same fields in the same order and widths, so a change to one needs the same change in the
// other.
const char* KindName(PacketKind kind) {
  switch (kind) {
    case PacketHello: return "hello";
    case PacketRefusal: return "refusal";
    case PacketReady: return "ready";
    case PacketInputs: return "inputs";
    case PacketChecksum: return "checksum";
    case PacketPause: return "pause";
    case PacketResume: return "resume";
    case PacketStageStart: return "stage start";
    case PacketStageEnd: return "stage end";
    case PacketDelay: return "delay";
    case PacketLeaving: return "leaving";
  }
  return "?";
}

// Borrows the bytes and keeps at_ no greater than size_, so size_ - at_ cannot wrap below zero.
// Each read checks what is left before it moves.
class Reader {
 public:
  Reader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  bool Byte(std::uint8_t* value) {
    if (size_ - at_ < 1) return false;
    *value = bytes_[at_++];
    return true;
  }
  bool Number(int width, std::uint64_t* value) {
    if (size_ - at_ < static_cast<std::size_t>(width)) return false;
    std::uint64_t v = 0;
    // The lowest byte comes first, so the loop starts from the last: 34 12 (hex) gives 0x12, then
    // 0x1234. This holds whatever the machine's own byte order.
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | bytes_[at_ + i];
    at_ += width;
    *value = v;
    return true;
  }
  bool U16(std::uint16_t* value) {
    std::uint64_t v;
    if (!Number(2, &v)) return false;
    *value = static_cast<std::uint16_t>(v);
    return true;
  }
  bool U32(std::uint32_t* value) {
    std::uint64_t v;
    if (!Number(4, &v)) return false;
    *value = static_cast<std::uint32_t>(v);
    return true;
  }
  bool U64(std::uint64_t* value) { return Number(8, value); }
  // A length byte and that many printable characters, at most limit.
  bool Text(std::size_t limit, std::string* text, std::string* why) {
    std::uint8_t length;
    if (!Byte(&length)) return false;
    // Only a length over the limit sets why; a text longer than the bytes left fails below without
    // it and is reported as cut short.
    if (length > limit) {
      *why = "a text of " + std::to_string(length) + " characters (at most " + std::to_string(limit) + ")";
      return false;
    }
    if (size_ - at_ < length) return false;
    text->assign(reinterpret_cast<const char*>(bytes_ + at_), length);
    at_ += length;
    for (char c : *text) {
      // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
      // unsigned, they fail the second.
      if (c < 0x20 || c > 0x7e) {
        *why = "a text with an unprintable character";
        return false;
      }
    }
    return true;
  }
  bool AtEnd() const { return at_ == size_; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class Writer {
 public:
  void Byte(std::uint8_t value) { bytes.push_back(value); }
  void Number(int width, std::uint64_t value) {
    // Lowest byte first, the order Reader::Number expects: 0x1234 in two bytes goes out as 34 12
    // (hex).
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Text(const std::string& text) {
    // The length has to fit its one byte, so a longer text is cut at 255 characters. The reader's
    // own limit for the field still applies.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    Byte(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  }
  std::vector<std::uint8_t> bytes;
};

bool Fail(std::string* reason, const std::string& text) {
  if (reason) *reason = text;
  return false;
}

bool ReadHello(Reader& in, Message* out, std::string* why) {
  std::uint8_t role, count;
  std::uint64_t seed;
  if (!in.Byte(&out->protocol) || !in.Text(MaxVersionText, &out->version, why) || !in.U64(&out->dataHash) ||
      !in.Byte(&role) || !in.U64(&seed) || !in.Byte(&count))
    return false;
  if (role > 1) {
    *why = "a role that is neither host nor joiner";
    return false;
  }
  out->fromHost = role == 1;
  out->seed = static_cast<std::int64_t>(seed);
  // Only the host decides the seed and settings, so a joiner must send zero for both, as MakeHello
  // leaves them.
  if (!out->fromHost && (seed != 0 || count != 0)) {
    *why = "a joiner's hello with a seed or settings";
    return false;
  }
  if (count > MaxHelloSettings) {
    *why = std::to_string(count) + " settings (at most " + std::to_string(MaxHelloSettings) + ")";
    return false;
  }
  const auto& known = OnlineSettingNames();
  for (int i = 0; i < count; ++i) {
    std::string name, value;
    if (!in.Text(MaxSettingText, &name, why) || !in.Text(MaxSettingText, &value, why)) return false;
    // Only the name is judged here. Whether the value can be used is found out in TakeHostHello,
    // which also refuses a hello that lacks one of the names.
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      *why = "a setting \"" + name + "\" that does not cross the network";
      return false;
    }
    // A name given twice would leave it open which value counts, so the whole hello is refused.
    for (const auto& [seen, unused] : out->settings) {
      if (seen == name) {
        *why = "the setting \"" + name + "\" twice";
        return false;
      }
    }
    out->settings.emplace_back(name, value);
  }
  return true;
}

bool ReadTick(Reader& in, Message* out, std::string* why) {
  if (!in.U32(&out->tick)) return false;
  if (out->tick > MaxTick) {
    *why = "tick " + std::to_string(out->tick) + " (at most " + std::to_string(MaxTick) + ")";
    return false;
  }
  return true;
}

bool ReadInputs(Reader& in, Message* out, std::string* why) {
  std::uint8_t count;
  if (!ReadTick(in, out, why) || !in.Byte(&count)) return false;
  if (count == 0 || count > MaxInputTicks) {
    *why = std::to_string(count) + " ticks of inputs (1 to " + std::to_string(MaxInputTicks) + ")";
    return false;
  }
  // The count is at least 1 by now, so the last tick is tick + count - 1: one input at MaxTick
  // passes, two do not.
  if (out->tick + count - 1 > MaxTick) {
    *why = "inputs past tick " + std::to_string(MaxTick);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    TickInput input;
    if (!in.U16(&input)) return false;
    // Unknown bits are refused, not masked away: masking would let the two sides hold different
    // inputs for one tick. Sample masks its own input before sending.
    if (input & ~InputAllBits) {
      *why = "an input with keys no player has";
      return false;
    }
    out->inputs.push_back(input);
  }
  if (!in.U32(&out->needed)) return false;
  // One past MaxTick is allowed, since needed is the first tick the sender lacks, and a sender
  // that has them all lacks only the one after.
  if (out->needed > MaxTick + 1) {
    *why = "a needed tick " + std::to_string(out->needed) + " past the last";
    return false;
  }
  return true;
}

bool ReadStage(Reader& in, Message* out, std::string* why) {
  std::uint8_t stage;
  if (!in.Byte(&stage) || !ReadTick(in, out, why)) return false;
  if (stage < 1 || stage > MaxStageNumber) {
    *why = "stage " + std::to_string(stage) + " (1 to " + std::to_string(MaxStageNumber) + ")";
    return false;
  }
  out->stage = stage;
  return true;
}

}  // namespace

const std::vector<std::string>& OnlineSettingNames() {
  // TakeHostHello demands every name in this list from the host, so both sides need the same list.
  static const std::vector<std::string> names = {"autofire", "autofire_frames", "difficulty"};
  return names;
}

// The message is reset first because the readers append to settings and inputs. After a false
// return it may be partly filled, so use it only on true, as Lockstep::Service does.
bool ReadMessage(const std::uint8_t* bytes, std::size_t size, Message* out, std::string* reason) {
  *out = Message();
  if (bytes == nullptr || size == 0) return Fail(reason, "an empty message");
  Reader in(bytes + 1, size - 1);
  const std::uint8_t kind = bytes[0];
  // The range is checked on the raw byte, before the cast makes a PacketKind of it.
  if (kind < PacketHello || kind > PacketKindLast) return Fail(reason, "a message of unknown kind " + std::to_string(kind));
  out->kind = static_cast<PacketKind>(kind);
  std::string why;
  bool read = true;
  switch (out->kind) {
    case PacketHello: read = ReadHello(in, out, &why); break;
    case PacketRefusal: read = in.Text(MaxReasonText, &out->reason, &why); break;
    case PacketReady: break;
    case PacketInputs: read = ReadInputs(in, out, &why); break;
    case PacketChecksum:
      read = ReadTick(in, out, &why) && in.U32(&out->checksum);
      // Refused here because the checksums are paired by tick, and one from a tick outside the
      // common rhythm would find no match.
      if (read && out->tick % ChecksumTicks != 0) {
        why = "a checksum at tick " + std::to_string(out->tick) + ", not a multiple of " + std::to_string(ChecksumTicks);
        read = false;
      }
      break;
    case PacketPause:
    case PacketResume: read = ReadTick(in, out, &why); break;
    case PacketStageStart:
    case PacketStageEnd: read = ReadStage(in, out, &why); break;
    case PacketDelay: {
      std::uint8_t delay = 0;
      read = in.Byte(&delay) && ReadTick(in, out, &why);
      if (read && (delay < MinInputDelay || delay > MaxInputDelay)) {
        why = "an input delay of " + std::to_string(delay) + " ticks (" + std::to_string(MinInputDelay) + " to " +
              std::to_string(MaxInputDelay) + ")";
        read = false;
      }
      out->delay = delay;
      break;
    }
    case PacketLeaving: {
      std::uint8_t leaving = 0;
      read = in.Byte(&leaving) && ReadTick(in, out, &why);
      if (read && leaving > LeavingReasonLast) {
        why = "an unknown reason for leaving";
        read = false;
      }
      // Set even when the value was refused; read is false then, and the message fails below.
      out->leaving = static_cast<LeavingReason>(leaving);
      break;
    }
  }
  const std::string name = KindName(out->kind);
  const std::string what = (name[0] == 'i' ? "an " : "a ") + name + " message";
  // An empty why gives "an inputs message cut short"; a filled one gives "a stage start message
  // with stage 0 (1 to ...".
  if (!read) return Fail(reason, what + (why.empty() ? " cut short" : " with " + why));
  // Left-over bytes mean that the two sides disagree about the layout, so the message is refused
  // even though its fields could be read.
  if (!in.AtEnd()) return Fail(reason, what + " with bytes after its end");
  // Compared only once the whole hello has been read, so this reason appears just for a hello
  // whose other fields passed.
  if (out->kind == PacketHello && out->protocol != ProtocolVersion)
    return Fail(reason, "a hello of protocol " + std::to_string(out->protocol) + " (this game speaks " +
                            std::to_string(ProtocolVersion) + ")");
  return true;
}

// Ranges are not checked here, so callers must keep to what ReadMessage accepts: a value out of
// range makes the receiving Lockstep end the game as malformed.
std::vector<std::uint8_t> WriteMessage(const Message& message) {
  Writer out;
  out.Byte(message.kind);
  switch (message.kind) {
    case PacketHello:
      out.Byte(message.protocol);
      out.Text(message.version);
      out.Number(8, message.dataHash);
      out.Byte(message.fromHost ? 1 : 0);
      // A negative seed crosses as its two's complement bits, -1 as eight FF bytes, and ReadHello
      // casts it back.
      out.Number(8, static_cast<std::uint64_t>(message.seed));
      out.Byte(static_cast<std::uint8_t>(message.settings.size()));
      for (const auto& [name, value] : message.settings) {
        out.Text(name);
        out.Text(value);
      }
      break;
    case PacketRefusal: out.Text(message.reason); break;
    case PacketReady: break;
    case PacketInputs:
      out.Number(4, message.tick);
      out.Byte(static_cast<std::uint8_t>(message.inputs.size()));
      for (TickInput input : message.inputs) out.Number(2, input);
      out.Number(4, message.needed);
      break;
    case PacketChecksum:
      out.Number(4, message.tick);
      out.Number(4, message.checksum);
      break;
    case PacketPause:
    case PacketResume: out.Number(4, message.tick); break;
    case PacketStageStart:
    case PacketStageEnd:
      out.Byte(static_cast<std::uint8_t>(message.stage));
      out.Number(4, message.tick);
      break;
    case PacketDelay:
      out.Byte(static_cast<std::uint8_t>(message.delay));
      out.Number(4, message.tick);
      break;
    case PacketLeaving:
      out.Byte(message.leaving);
      out.Number(4, message.tick);
      break;
  }
  return out.bytes;
}
