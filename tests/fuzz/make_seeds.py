"""Small hand-made seeds for the fuzz harnesses: bitmaps of every depth the
decoder reads, a few sound headers, and the sequencer's commands."""
import os
import struct
import sys


def bmp(width, height, bits, colours, top_down=False, compression=0):
    stride = ((width * bits + 31) // 32) * 4
    pixels = bytes((x * 37 + y * 11) & 0xFF for y in range(height) for x in range(stride))
    table = b"".join(struct.pack("<BBBB", (i * 40) & 255, (i * 90) & 255, (i * 150) & 255, 0) for i in range(colours))
    offset = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, compression,
                       len(pixels), 2835, 2835, colours, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + table + pixels


def wave(rate, bits, channels, samples):
    block = channels * bits // 8
    data = bytes((i * 13) & 0xFF for i in range(samples * block))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt +
            b"data" + struct.pack("<I", len(data)) + data)


def put(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main(seeds):
    b = os.path.join(seeds, "bitmap_fuzz")
    put(b, "one.bmp", bmp(5, 3, 1, 2))
    put(b, "four.bmp", bmp(3, 3, 4, 16, top_down=True))
    put(b, "eight.bmp", bmp(3, 2, 8, 256))
    put(b, "rgb.bmp", bmp(3, 3, 24, 0))
    put(b, "rgba.bmp", bmp(2, 2, 32, 0))
    # The bitmap bomb: 8192 x 8192 of run-length pixels that are one
    # end-of-picture code, a kilobyte that claims 64 million pixels.
    bomb = bytearray(bmp(1, 1, 8, 256))
    off = struct.unpack_from("<I", bomb, 10)[0]
    bomb = bomb[:off] + b"\x00\x01"
    struct.pack_into("<iiHHII", bomb, 18, 8192, 8192, 1, 8, 1, 2)
    struct.pack_into("<I", bomb, 2, len(bomb))
    put(b, "bomb.bmp", bytes(bomb))
    # A stage whose pictures are a FIFO beside it and a terminal up the tree.
    script = ("Nadir Blaze Script File\nStage Number, 1\nStage Name, FIFO\nCount, 1\nFIFO.PIC\n"
              "Count, 1\n../../../../../../dev/stdin\nCount, 0\nCount, 1\nBACK1.PIC\nENEMY\nCount, 0\n"
              "Count, 1\n400, END, 0\n").encode()
    for name in ("stage_script_fuzz", "stage_play_fuzz"):
        put(os.path.join(seeds, name), "fifo_pictures.srt", script)
    s = os.path.join(seeds, "settings_fuzz")
    put(s, "defaults.ini", b"# settings\nfullscreen = false\nscale = fit\nmusic_volume = 80\n"
        b"p1_fire = Return\np2_up = W\nautofire = true\n")
    put(s, "bad.ini", b"volume\n= 3\nscale = \nmusic_volume = 300\n" + b"x" * 200 + b" = 1\n" * 30)
    w = os.path.join(seeds, "wave_fuzz")
    put(w, "mono8.wav", wave(22050, 8, 1, 40))
    put(w, "stereo16.wav", wave(44100, 16, 2, 20))
    m = os.path.join(seeds, "music_fuzz")
    for i, text in enumerate([
        "open \"STAGE1.MID\" type sequencer alias STAGE",
        "open C:\\music dir\\a b.mid type sequencer alias Menu",
        "play STAGE from 0 notify",
        "play MENU from 0 repeat 3",
        "stop STAGE", "close STAGE", "close all",
    ]):
        put(m, "command%d.txt" % i, text.encode())
    track = bytes([0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00,
                   0x00, 0xFF, 0x2F, 0x00])
    put(m, "tiny.mid", b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + track)


main(sys.argv[1])
