#!/usr/bin/env python3
"""Where a wasm file's bytes are: each section raw and gzipped, the code by kind (Bullet, the
engine, std::function wrappers, streams and locales, ...) and the largest functions. Names come
from the name section, so give it a build linked with --profiling-funcs (docs/performance.md);
without names only the sections are listed. Printed, never asserted.

    python3 bench/web/wasm_size.py gleaner.wasm [COUNT]
"""
import collections
import re
import sys
import zlib

SECTIONS = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
            7: "export", 8: "start", 9: "elem", 10: "code", 11: "data", 12: "datacount"}


def leb(b, i):
    value = shift = 0
    while True:
        x = b[i]
        i += 1
        value |= (x & 0x7F) << shift
        shift += 7
        if x < 0x80:
            return value, i


def read(path):
    b = open(path, "rb").read()
    sections, names, bodies, imported = [], {}, [], 0
    i = 8
    while i < len(b):
        sid = b[i]
        size, i = leb(b, i + 1)
        start, i = i, i + size
        sections.append((sid, b[start:i]))
        if sid == 0:
            n, j = leb(b, start)
            if b[j:j + n] == b"name":
                j += n
                while j < i:
                    sub = b[j]
                    length, j = leb(b, j + 1)
                    end = j + length
                    if sub == 1:  # function names
                        count, j = leb(b, j)
                        for _ in range(count):
                            index, j = leb(b, j)
                            n, j = leb(b, j)
                            names[index] = b[j:j + n].decode("utf8", "replace")
                            j += n
                    j = end
        elif sid == 2:  # imported functions come first in the function index space
            count, j = leb(b, start)
            for _ in range(count):
                for _ in range(2):
                    n, j = leb(b, j)
                    j += n
                kind = b[j]
                j += 1
                if kind == 0:
                    _, j = leb(b, j)
                    imported += 1
                elif kind == 1:
                    flags = b[j + 1]
                    _, j = leb(b, j + 2)
                    if flags & 1:
                        _, j = leb(b, j)
                elif kind == 2:
                    flags = b[j]
                    _, j = leb(b, j + 1)
                    if flags & 1:
                        _, j = leb(b, j)
                else:
                    j += 2
        elif sid == 10:
            count, j = leb(b, start)
            for k in range(count):
                length, body = leb(b, j)
                bodies.append((imported + k, body - j + length))
                j = body + length
    return b, sections, names, bodies


def kind_of(name):
    name = name.removeprefix("byn$mgfn-shared$")
    if "__function::" in name or "std::__2::function<" in name:
        return "std::function wrappers"
    if "ClassBuilder" in name or "::Describe(" in name or "RegisterComponentClass" in name:
        return "class registrations"
    if "nlohmann" in name:
        return "JSON (nlohmann)"
    if re.search(r"locale|ios_base|basic_ios|[io]stream|streambuf|money_|time_get|time_put|num_get|num_put|"
                 r"numpunct|codecvt|ctype<|collate|messages<|wchar_t", name):
        return "streams and locales"
    if name.startswith(("bt", "gjkepa")) or "btVector3" in name:
        return "Bullet"
    if name.startswith("stb"):
        return "stb (pictures, font)"
    for space in ("engine", "platform", "levels", "app"):
        if name.startswith(space + "::"):
            return space + "::"
    if name.startswith("std::"):
        return "other std"
    if re.match(r"(\(anonymous namespace\)::)?[A-Z]\w+::", name):
        return "game classes"
    return "libc, start-up and other"


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    b, sections, names, bodies = read(path)
    print(f"{path}: {len(b)} bytes, gzip -9 {len(zlib.compress(b, 9))}")
    for sid, data in sections:
        print(f"  section {SECTIONS.get(sid, sid):10s} {len(data):9d}  gzip {len(zlib.compress(data, 9)):8d}")
    if not names:
        print("no name section: link with --profiling-funcs to see the code by kind")
        return
    sizes, counts = collections.Counter(), collections.Counter()
    for index, size in bodies:
        kind = kind_of(names.get(index, "?"))
        sizes[kind] += size
        counts[kind] += 1
    print("code by kind (bytes, functions):")
    for kind, size in sizes.most_common():
        print(f"  {size:9d} {counts[kind]:6d}  {kind}")
    print(f"largest {count} functions:")
    for index, size in sorted(bodies, key=lambda x: -x[1])[:count]:
        print(f"  {size:9d}  {names.get(index, '?')[:140]}")


if __name__ == "__main__":
    main()
