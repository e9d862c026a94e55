#!/usr/bin/env python3
"""Joins the recordings of a folder into total.hrm and into join.svg, has
xmllint read the picture and rsvg-convert draw it, and checks what it shows
against what the HRM files say: a panel for each series of the joined file,
a band for each pause, a line for each join, a line for each part, the clock
times of the first and last sample in the title; that the drawing has lines
of each panel's colour; and that the file stays under 500 KB.

Any error or warning of xmllint or rsvg-convert fails the check, and so does
a drawing with nothing on it beyond its background.

Usage: check_svg.py PULSEMELD FOLDER   (exit 0 when the picture is sound)
"""

import datetime
import html
import os
import re
import struct
import subprocess
import sys
import zlib

import joined_values as jv

LIMIT_BYTES = 500 * 1000
PANELS = [("heart-rate", None), ("speed", "speed"), ("cadence", "cadence"), ("altitude", "altitude"),
          ("power", "power")]


def run(command, folder=None):
    return subprocess.run(command, cwd=folder, capture_output=True)


def png_pixels(data):
    """The rows of an 8-bit RGBA or RGB PNG, without interlacing, as lists of
    (r, g, b, a) pixels."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("a PNG of depth %d, colour type %d, interlace %d" % (depth, colour, interlace))
    size = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up = previous[x]
            up_left = previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[x] = (line[x] + predictor) & 0xFF
        rows.append([tuple(line[x : x + size]) + ((255,) if size == 3 else ()) for x in range(0, stride, size)])
        previous = line
    return rows


def shows_colour(rows, colour):
    """Whether some pixel is the colour at least half covering white, as a
    line of it drawn with smooth edges leaves it."""
    target = [int(colour[i : i + 2], 16) for i in (1, 3, 5)]
    for row in rows:
        for r, g, b, a in row:
            if a < 128:
                continue
            share = [(255 - v) / (255 - t) if t != 255 else None for v, t in zip((r, g, b), target)]
            known = [s for s in share if s is not None]
            if known and min(known) >= 0.5 and max(known) - min(known) <= 0.2:
                return True
    return False


def expected_title_start(times):
    first = datetime.datetime.fromtimestamp(times[0], datetime.timezone.utc)
    last = datetime.datetime.fromtimestamp(times[-1], datetime.timezone.utc)
    text = first.strftime("%Y-%m-%d, %H:%M:%S to ")
    if last.date() != first.date():
        text += last.strftime("%Y-%m-%d ")
    return text + last.strftime("%H:%M:%S")


def has_times(parts):
    interval = jv.atoi(parts[0]["params"].get("Interval", "0"))
    if not (1 <= interval <= 3600) or interval == 238 or jv.start_seconds(parts[0], 0) is None:
        return False
    own = [jv.atoi(p["params"].get("Interval", "0")) for p in parts if p["rows"]]
    return all(i == interval or (1 <= i <= 3600 and i != 238) for i in own)


def structure_faults(folder, svg):
    inputs = [path for path in jv.hrm_files(folder) if os.path.basename(path) != "total.hrm"]
    parts = jv.join_order(inputs)
    samples = jv.expected_samples(jv.read_hrm(os.path.join(folder, "total.hrm")))
    faults = []
    panels = re.findall(r'<g class="panel" id="([a-z-]+)"', svg)
    expected = [name for name, kind in PANELS if kind is None or (samples and samples[0][kind] is not None)]
    if panels != expected:
        faults.append("panels %s, not %s" % (panels, expected))
    count = len(re.findall(r'<text class="part"', svg))
    if count != len(parts):
        faults.append("%d part lines, not %d" % (count, len(parts)))
    joins = len(re.findall(r'<line class="join( overlap)?"', svg))
    with_samples = sum(1 for part in parts if jv.resampled_count(part, jv.atoi(parts[0]["params"].get("Interval", "0"))))
    if joins != max(with_samples - 1, 0):
        faults.append("%d join lines, not %d" % (joins, with_samples - 1))
    if has_times(parts):
        times, pauses = jv.expected_times(inputs, 0)
        bands = len(re.findall(r'<rect class="pause"', svg))
        if bands != len(pauses):
            faults.append("%d pause bands, not %d" % (bands, len(pauses)))
        title = html.unescape(re.search(r'<text class="title"[^>]*>([^<]*)</text>', svg).group(1))
        if not title.startswith(expected_title_start(times)):
            faults.append("the title %r does not start %r" % (title, expected_title_start(times)))
    return faults, [name for name in panels]


def drawing_faults(folder, svg, panels):
    drawn = run(["rsvg-convert", "--format", "png", "--output", "join.png", "join.svg"], folder)
    if drawn.returncode != 0 or drawn.stderr:
        return ["rsvg-convert ended with %d: %s" % (drawn.returncode, drawn.stderr.decode(errors="replace"))]
    with open(os.path.join(folder, "join.png"), "rb") as f:
        rows = png_pixels(f.read())
    faults = []
    if all(pixel == rows[0][0] for row in rows for pixel in row):
        return ["the drawing holds nothing beyond its background"]
    if len(rows[0]) != 1200:
        faults.append("the drawing is %d px wide, not 1200" % len(rows[0]))
    for panel in panels:
        group = svg[svg.index('id="%s"' % panel) :]
        colour = re.search(r'class="trace"[^>]*stroke="(#[0-9a-f]{6})"', group).group(1)
        empty = re.search(r'class="trace"[^>]*d=""', group[: group.index("</g>")])
        if not empty and not shows_colour(rows, colour):
            faults.append("no line of %s's colour %s is drawn" % (panel, colour))
    return faults


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pulsemeld, folder = sys.argv[1], sys.argv[2]
    # The picture shows the monitor's clock as read, whatever the zone.
    other_zone = "NZST-12NZDT,M9.5.0,M4.1.0/3"
    jv.join(pulsemeld, folder, "total.hrm", "check_svg", other_zone)
    jv.join(pulsemeld, folder, "join.svg", "check_svg", other_zone)
    with open(os.path.join(folder, "join.svg"), "rb") as f:
        raw = f.read()
    faults = []
    if len(raw) >= LIMIT_BYTES:
        faults.append("%d bytes, not under %d" % (len(raw), LIMIT_BYTES))
    checked = run(["xmllint", "--noout", "join.svg"], folder)
    if checked.returncode != 0 or checked.stderr:
        faults.append("xmllint: %s" % checked.stderr.decode(errors="replace"))
    svg = raw.decode("utf-8")
    structure, panels = structure_faults(folder, svg)
    faults += structure + drawing_faults(folder, svg, panels)
    if faults:
        print("check_svg: %s:\n  %s" % (folder, "\n  ".join(faults[:20])))
        sys.exit(1)
    print("check_svg: %s: %d bytes, %s drawn" % (folder, len(raw), ", ".join(panels)))


if __name__ == "__main__":
    main()
