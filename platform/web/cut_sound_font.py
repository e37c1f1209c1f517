#!/usr/bin/env python3
"""Cuts a General MIDI sound font down to what the game's music plays.

A build step of the browser build: the page downloads its sound font
before the music can start, and the whole of Debian's TimGM6mb is 6 MB.
The game's pieces (MIDI files, packed or plain) are read for the
instruments each channel plays and the keys it plays them on; the sound
font keeps those presets, and of them only the zones those keys reach, the
instruments the zones name and the samples those instruments play. What
FluidSynth would fall back to for an instrument the font lacks (bank 0 of
the same program, bank 128's first kit for drums) is kept the same way.
The result is an ordinary SF2 file, written gzip-compressed.

    cut_sound_font.py [--unpack TOOL] FONT.sf2 OUT.sf2.gz PIECE...

--unpack names the game's packed-file tool (nadir-pack); a piece that does
not start as a MIDI file is expanded with "TOOL unpack PIECE FILE" first.
"""
import gzip
import os
import struct
import subprocess
import sys
import tempfile

DrumBank = 128
DrumChannel = 9
GenKeyRange = 43
GenInstrument = 41
GenSampleId = 53
SamplePadding = 46  # zero points the format asks for after every sample


class Refused(Exception):
    pass


# --- the pieces ---------------------------------------------------------

def ReadVarLen(data, at):
    value = 0
    for _ in range(4):
        if at >= len(data):
            raise Refused("a MIDI event runs past its track")
        byte = data[at]
        at += 1
        value = value << 7 | byte & 0x7F
        if not byte & 0x80:
            return value, at
    raise Refused("a MIDI length of more than four bytes")


def NotesOfPiece(data, name):
    """{(bank, program, drums): set of keys} for every note a piece plays."""
    if data[:4] != b"MThd":
        raise Refused(f"{name} is not a MIDI file")
    header = struct.unpack(">IHHH", data[4:14])
    at = 8 + header[0]
    played = {}
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack(">I", data[at + 4:at + 8])[0]
        track = data[at + 8:at + 8 + size]
        at += 8 + size
        if kind != b"MTrk":
            continue
        # Each track starts from the synthesiser's own defaults; a program or
        # bank set by another track on the same channel is honoured too,
        # since the tracks play at once (a channel's state is shared).
        ReadTrack(track, played)
    return played


channelPrograms = {}


def ReadTrack(track, played):
    at = 0
    status = 0
    while at < len(track):
        _, at = ReadVarLen(track, at)
        if at >= len(track):
            break
        if track[at] & 0x80:
            status = track[at]
            at += 1
        if status == 0xFF:
            at += 1
            length, at = ReadVarLen(track, at)
            at += length
            continue
        if status in (0xF0, 0xF7):
            length, at = ReadVarLen(track, at)
            at += length
            continue
        kind, channel = status & 0xF0, status & 0x0F
        state = channelPrograms.setdefault(channel, [0, 0])  # bank, program
        if kind in (0xC0, 0xD0):
            if kind == 0xC0:
                state[1] = track[at]
            at += 1
            continue
        if at + 2 > len(track):
            break
        a, b = track[at], track[at + 1]
        at += 2
        if kind == 0xB0 and a == 0:
            state[0] = b
        elif kind == 0x90 and b > 0:
            drums = channel == DrumChannel
            bank = DrumBank if drums else state[0]
            played.setdefault((bank, state[1], drums), set()).add(a)


# --- the sound font -----------------------------------------------------

def Chunks(data, at, end):
    while at + 8 <= end:
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        yield tag, at + 8, size
        at += 8 + size + (size & 1)


class SoundFont:
    Records = {  # record sizes of the preset data's sub-chunks
        b"phdr": 38, b"pbag": 4, b"pmod": 10, b"pgen": 4,
        b"inst": 22, b"ibag": 4, b"imod": 10, b"igen": 4, b"shdr": 46,
    }

    def __init__(self, data):
        if data[:4] != b"RIFF" or data[8:12] != b"sfbk":
            raise Refused("not a sound font (no RIFF sfbk header)")
        self.info = None
        self.samples = None
        self.samples24 = None
        self.lists = {}
        end = min(len(data), 8 + struct.unpack("<I", data[4:8])[0])
        for tag, at, size in Chunks(data, 12, end):
            if tag != b"LIST":
                continue
            kind = data[at:at + 4]
            if kind == b"INFO":
                self.info = data[at - 8:at + size]
            elif kind == b"sdta":
                for sub, sat, ssize in Chunks(data, at + 4, at + size):
                    if sub == b"smpl":
                        self.samples = data[sat:sat + ssize]
                    elif sub == b"sm24":
                        self.samples24 = data[sat:sat + ssize]
            elif kind == b"pdta":
                for sub, sat, ssize in Chunks(data, at + 4, at + size):
                    if sub in self.Records:
                        n = self.Records[sub]
                        self.lists[sub] = [data[sat + i:sat + i + n] for i in range(0, ssize - n + 1, n)]
        if self.info is None or self.samples is None or set(self.Records) - set(self.lists):
            raise Refused("a sound font without its INFO, sample data or preset data")
        for name, least in ((b"phdr", 2), (b"pbag", 1), (b"inst", 2), (b"ibag", 1), (b"shdr", 1)):
            if len(self.lists[name]) < least:
                raise Refused(f"a sound font whose {name.decode()} list is too short")

    def Presets(self):
        """{(bank, program): index} of every preset but the terminal one."""
        found = {}
        for i, record in enumerate(self.lists[b"phdr"][:-1]):
            program, bank = struct.unpack("<HH", record[20:24])
            found.setdefault((bank, program), i)
        return found


def Zones(headers, bags, gens, index):
    """The zones of header index: lists of (operator, amount bytes)."""
    at = 24 if len(headers[index]) == 38 else 20  # where a header keeps its first zone
    first = struct.unpack("<H", headers[index][at:at + 2])[0]
    last = struct.unpack("<H", headers[index + 1][at:at + 2])[0]
    if not first <= last <= len(bags) - 1:
        raise Refused("a zone list out of order")
    zones = []
    for b in range(first, last):
        g0 = struct.unpack("<H", bags[b][0:2])[0]
        g1 = struct.unpack("<H", bags[b + 1][0:2])[0]
        m0 = struct.unpack("<H", bags[b][2:4])[0]
        m1 = struct.unpack("<H", bags[b + 1][2:4])[0]
        if not g0 <= g1 <= len(gens):
            raise Refused("a generator list out of order")
        zone = [(struct.unpack("<H", gens[g][0:2])[0], gens[g][2:4]) for g in range(g0, g1)]
        zones.append((zone, (m0, m1), b))
    return zones


def KeyRange(zone):
    for operator, amount in zone:
        if operator == GenKeyRange:
            return amount[0], amount[1]
    return 0, 127


def Target(zone, operator):
    """The instrument or sample a zone names (its last generator), or None."""
    if zone and zone[-1][0] == operator:
        return struct.unpack("<H", zone[-1][1])[0]
    return None


def Wanted(font, played):
    """{preset index: keys}, following FluidSynth's fallbacks."""
    presets = font.Presets()
    wanted = {}
    for (bank, program, drums), keys in played.items():
        candidates = [(bank, program)] + ([(DrumBank, 0)] if drums else [(0, program), (0, 0)])
        for candidate in candidates:
            if candidate in presets:
                wanted.setdefault(presets[candidate], set()).update(keys)
                break
    return wanted


def Cut(font, played):
    L = font.lists
    wanted = Wanted(font, played)
    # Presets, and of each the zones the keys reach; the global zone stays.
    kept_presets = []
    instrument_keys = {}
    for p in sorted(wanted):
        zones = []
        for zone, mods, _ in Zones(L[b"phdr"], L[b"pbag"], L[b"pgen"], p):
            instrument = Target(zone, GenInstrument)
            low, high = KeyRange(zone)
            reached = {k for k in wanted[p] if low <= k <= high}
            if instrument is None:
                if not zones:
                    zones.append((zone, mods))
                continue
            if not reached:
                continue
            if instrument >= len(L[b"inst"]) - 1:
                raise Refused("a preset names an instrument the font does not have")
            zones.append((zone, mods))
            instrument_keys.setdefault(instrument, set()).update(reached)
        kept_presets.append((p, zones))
    # Instruments, and of each the zones the keys reach.
    kept_instruments = []
    sample_ids = set()
    for i in sorted(instrument_keys):
        zones = []
        for zone, mods, _ in Zones(L[b"inst"], L[b"ibag"], L[b"igen"], i):
            sample = Target(zone, GenSampleId)
            low, high = KeyRange(zone)
            if sample is None:
                if not zones:
                    zones.append((zone, mods))
                continue
            if not any(low <= k <= high for k in instrument_keys[i]):
                continue
            if sample >= len(L[b"shdr"]) - 1:
                raise Refused("an instrument names a sample the font does not have")
            zones.append((zone, mods))
            sample_ids.add(sample)
        kept_instruments.append((i, zones))
    # A stereo sample keeps its other side.
    for s in list(sample_ids):
        kind = struct.unpack("<H", L[b"shdr"][s][44:46])[0]
        link = struct.unpack("<H", L[b"shdr"][s][42:44])[0]
        if kind & 0x0E and kind & 0x8000 == 0 and link < len(L[b"shdr"]) - 1:
            sample_ids.add(link)
    return kept_presets, kept_instruments, sorted(sample_ids)


def Build(font, kept_presets, kept_instruments, sample_ids):
    L = font.lists
    instrument_index = {old: new for new, (old, _) in enumerate(kept_instruments)}
    sample_index = {old: new for new, old in enumerate(sample_ids)}

    def Lists(headers, kept, mod_name, target, index, header_size):
        out_headers, bags, gens, mods = [], [], [], []
        source_mods = L[mod_name]
        bag_at = 24 if header_size == 38 else 20  # where a header keeps its first zone
        for old, zones in kept:
            record = bytearray(headers[old])
            record[bag_at:bag_at + 2] = struct.pack("<H", len(bags))
            out_headers.append(bytes(record))
            for zone, (m0, m1) in zones:
                bags.append(struct.pack("<HH", len(gens), len(mods)))
                for operator, amount in zone:
                    if operator == target:
                        amount = struct.pack("<H", index[struct.unpack("<H", amount)[0]])
                    gens.append(struct.pack("<H", operator) + amount)
                mods.extend(source_mods[m0:m1])
        terminal = bytearray(headers[-1])
        terminal[bag_at:bag_at + 2] = struct.pack("<H", len(bags))
        out_headers.append(bytes(terminal))
        bags.append(struct.pack("<HH", len(gens), len(mods)))
        gens.append(bytes(4))
        mods.append(bytes(10))
        return out_headers, bags, gens, mods

    phdr, pbag, pgen, pmod = Lists(L[b"phdr"], kept_presets, b"pmod", GenInstrument, instrument_index, 38)
    inst, ibag, igen, imod = Lists(L[b"inst"], kept_instruments, b"imod", GenSampleId, sample_index, 22)

    # The samples, each followed by its padding of zeros; their points move.
    points = bytearray()
    points24 = bytearray()
    shdr = []
    total_points = len(font.samples) // 2
    for old in sample_ids:
        r = L[b"shdr"][old]
        start, end, loop_start, loop_end = struct.unpack("<IIII", r[20:36])
        if not start <= end <= total_points:
            raise Refused("a sample runs past the sample data")
        moved = len(points) // 2 - start
        points += font.samples[start * 2:end * 2] + bytes(SamplePadding * 2)
        if font.samples24 is not None:
            points24 += font.samples24[start:end] + bytes(SamplePadding)
        link = struct.unpack("<H", r[42:44])[0]
        new_link = sample_index.get(link, 0)
        shdr.append(r[:20] + struct.pack("<IIII", start + moved, end + moved, loop_start + moved, loop_end + moved) +
                    r[36:42] + struct.pack("<H", new_link) + r[44:46])
    shdr.append(L[b"shdr"][-1][:20] + bytes(26))

    def Chunk(tag, body):
        return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")

    def ListChunk(kind, parts):
        body = kind + b"".join(parts)
        return b"LIST" + struct.pack("<I", len(body)) + body

    sdta = [Chunk(b"smpl", bytes(points))]
    if font.samples24 is not None:
        sdta.append(Chunk(b"sm24", bytes(points24)))
    pdta = [Chunk(tag, b"".join(records)) for tag, records in (
        (b"phdr", phdr), (b"pbag", pbag), (b"pmod", pmod), (b"pgen", pgen),
        (b"inst", inst), (b"ibag", ibag), (b"imod", imod), (b"igen", igen), (b"shdr", shdr))]
    body = b"sfbk" + font.info + ListChunk(b"sdta", sdta) + ListChunk(b"pdta", pdta)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ReadPiece(path, unpack):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] == b"MThd" or unpack is None:
        return data
    with tempfile.TemporaryDirectory() as scratch:
        plain = os.path.join(scratch, "piece.mid")
        result = subprocess.run([unpack, "unpack", path, plain], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if result.returncode != 0:
            raise Refused(f"{path} cannot be expanded: {result.stderr.decode(errors='replace').strip()}")
        with open(plain, "rb") as f:
            return f.read()


def Main(argv):
    unpack = None
    if len(argv) > 2 and argv[1] == "--unpack":
        unpack = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) < 4:
        print("usage: cut_sound_font.py [--unpack TOOL] FONT.sf2 OUT.sf2.gz PIECE...", file=sys.stderr)
        return 2
    font_path, out_path, pieces = argv[1], argv[2], argv[3:]
    try:
        played = {}
        for piece in pieces:
            channelPrograms.clear()
            for key, keys in NotesOfPiece(ReadPiece(piece, unpack), piece).items():
                played.setdefault(key, set()).update(keys)
        with open(font_path, "rb") as f:
            font = SoundFont(f.read())
        kept = Cut(font, played)
        cut = Build(font, *kept)
    except (Refused, OSError) as error:
        print(f"cut_sound_font.py: {error}", file=sys.stderr)
        return 1
    temporary = out_path + ".part"
    with open(temporary, "wb") as f:
        with gzip.GzipFile(fileobj=f, mode="wb", compresslevel=9, mtime=0, filename="") as z:
            z.write(cut)
    os.replace(temporary, out_path)
    print(f"cut_sound_font.py: {len(played)} instruments played, {len(kept[0])} presets, "
          f"{len(kept[1])} instruments and {len(kept[2])} samples kept: "
          f"{len(cut)} of {os.path.getsize(font_path)} bytes, {os.path.getsize(out_path)} compressed")
    return 0


if __name__ == "__main__":
    sys.exit(Main(sys.argv))
