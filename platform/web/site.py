#!/usr/bin/env python3
"""Build steps of the browser build's folder, beside emscripten's own.

    site.py gzip IN OUT
        IN compressed into OUT, the same bytes from the same input.
    site.py font FONT.ttf OUT.ttf.gz [TEXT_FILE...]
        The font cut to the characters the game can draw (printable ASCII,
        and every other character of the text files: the game's sources and
        its stage scripts), compressed. The outlines, metrics and hinting of
        the characters kept are the font's own, so the text is drawn the same.
    site.py pack OUT.pack.gz FILE...
        The files in one, compressed: "NBPK", their count, then each one's
        name (its length in two bytes, then UTF-8), its size (four bytes) and
        its bytes; numbers little-endian. The page puts them in the data folder.
    site.py service-worker TEMPLATE SITE OUT
        The service worker with the list of the folder's files (but itself
        and the licence texts, which the page does not fetch) and a version
        named after their contents.
"""
import gzip
import hashlib
import io
import os
import struct
import sys


def Replace(path, data):
    temporary = path + ".part"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def Gzip(data):
    out = io.BytesIO()
    with gzip.GzipFile(fileobj=out, mode="wb", compresslevel=9, mtime=0, filename="") as z:
        z.write(data)
    return out.getvalue()


def CutFont(font_path, out_path, text_files):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    characters = {chr(c) for c in range(0x20, 0x7F)}
    for name in text_files:
        with open(name, "rb") as f:
            characters.update(f.read().decode("utf-8", errors="ignore"))
    characters = {c for c in characters if c.isprintable()}
    options = subset.Options()
    options.hinting = True
    options.hinting_tables = ["*"]
    options.legacy_kern = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = True
    options.layout_features = ["*"]
    font = TTFont(font_path)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[ord(c) for c in characters])
    cutter.subset(font)
    out = io.BytesIO()
    font.save(out)
    Replace(out_path, Gzip(out.getvalue()))


def Pack(out_path, files):
    out = io.BytesIO()
    out.write(b"NBPK" + struct.pack("<I", len(files)))
    for path in files:
        name = os.path.basename(path).encode("utf-8")
        with open(path, "rb") as f:
            data = f.read()
        out.write(struct.pack("<H", len(name)) + name + struct.pack("<I", len(data)) + data)
    Replace(out_path, Gzip(out.getvalue()))


def ServiceWorker(template, site, out_path):
    files = []
    for folder, folders, names in os.walk(site):
        folders.sort()
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), site)
            if path == "sw.js" or path.startswith("licences" + os.sep) or name.endswith(".part"):
                continue
            files.append(path.replace(os.sep, "/"))
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode() + b"\0")
        with open(os.path.join(site, path), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@NADIR_WEB_VERSION@", digest.hexdigest()[:16])
    text = text.replace("@NADIR_WEB_FILES@", ", ".join(f"'{path}'" for path in files))
    Replace(out_path, text.encode("utf-8"))


def Main(argv):
    try:
        if len(argv) == 4 and argv[1] == "gzip":
            with open(argv[2], "rb") as f:
                Replace(argv[3], Gzip(f.read()))
        elif len(argv) >= 4 and argv[1] == "font":
            CutFont(argv[2], argv[3], argv[4:])
        elif len(argv) >= 3 and argv[1] == "pack":
            Pack(argv[2], argv[3:])
        elif len(argv) == 5 and argv[1] == "service-worker":
            ServiceWorker(argv[2], argv[3], argv[4])
        else:
            print(__doc__.strip(), file=sys.stderr)
            return 2
    except (OSError, ImportError) as error:
        print(f"site.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(Main(sys.argv))
