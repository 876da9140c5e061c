#!/usr/bin/python3
"""The web page's font: the system font the desktop uses (Noto Sans CJK), cut to the characters
the app can show, so a page in Chinese or Japanese does not carry the whole CJK font.

    subset_font.py FONT.ttc OUT.ttc ROOT...

The characters come from every text file under the ROOTs (the resource tree and the source
folders, whose code holds texts of its own) plus all of printable ASCII. The faces keep their
places in the collection (0 Japanese, 1 Korean, 2 simplified Chinese, ...), since the app picks
the face by index from the locale; faces after the last one the app uses are left out.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

TEXT_SUFFIXES = {".json", ".xml", ".plist", ".txt", ".cpp", ".h", ".ExportJson", ".csv"}
FACES_USED = 5  # JP, KR, SC, TC, HK: the faces Label::setSystemFontLocale can pick


def characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if os.path.splitext(name)[1] not in TEXT_SUFFIXES:
                    continue
                try:
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        chars.update(ch for ch in f.read() if ord(ch) >= 0x20)
                except (UnicodeDecodeError, OSError):
                    continue
    return chars


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    source, out, roots = sys.argv[1], sys.argv[2], sys.argv[3:]
    unicodes = sorted(ord(ch) for ch in characters(roots))
    collection = TTCollection(source)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True
    options.desubroutinize = False
    faces = []
    for font in collection.fonts[:FACES_USED]:
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=unicodes)
        subsetter.subset(font)
        faces.append(font)
    collection.fonts = faces
    collection.save(out, shareTables=True)
    print(f"{len(unicodes)} characters, {os.path.getsize(out)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
