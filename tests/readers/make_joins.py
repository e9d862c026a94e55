#!/usr/bin/env python3
"""Writes small recordings to join, one folder a case, for the checks that
read back what pulsemeld writes in other formats: parts with a pause between
them, parts that overlap, parts in other units, parts at other intervals,
heart rate alone, and readings of 0 among the heart rates.

Usage: make_joins.py FOLDER
"""

import os
import sys


def hrm(date, start, smode, interval, rows, laps=()):
    """An HRM text. rows are lists of column values; laps are lap times in
    tenths, each with its speed and altitude in the lap's second row."""
    seconds = len(rows) * interval
    length = "%d:%02d:%02d.0" % (seconds // 3600, seconds // 60 % 60, seconds % 60)
    lines = ["[Params]", "Version=106", "Monitor=12", "SMode=" + smode, "Date=" + date, "StartTime=" + start,
             "Length=" + length, "Interval=%d" % interval, "", "[Note]", "", "[IntTimes]"]
    for time in laps:
        lines += ["%d:%02d:%02d.%d\t140\t120\t130\t150" % (time // 36000, time // 600 % 60, time // 10 % 60, time % 10),
                  "0\t0\t0\t250\t85\t120", "0\t0\t0\t0\t0", "0\t0\t0\t0\t0\t0", "0\t0\t0\t0\t0\t0"]
    lines += ["", "[HRData]"] + ["\t".join(str(v) for v in row) for row in rows] + [""]
    return "\n".join(lines) + "\n"


def ride_rows(count, first_heart_rate, columns, no_reading_every=0):
    """Rows of a ride: heart rate, then the other columns, each changing."""
    rows = []
    for i in range(count):
        heart_rate = 0 if no_reading_every and i % no_reading_every == 3 else first_heart_rate + i % 20
        others = [(k + 1) * 37 + i * (k + 3) % 90 for k in range(columns - 1)]
        rows.append([heart_rate] + others)
    return rows


CASES = {
    # Ten minutes apart: a pause, with a lap in each part.
    "pause": [
        ("a.hrm", hrm("20240316", "9:00:00.0", "11110000", 5, ride_rows(60, 110, 5), laps=[1500])),
        ("b.hrm", hrm("20240316", "9:15:00.0", "11110000", 5, ride_rows(40, 120, 5, 7), laps=[900])),
    ],
    # The second starts before the first ends: it follows it at once.
    "overlap": [
        ("a.hrm", hrm("20240316", "18:00:00.0", "10100000", 1, ride_rows(120, 100, 3), laps=[600])),
        ("b.hrm", hrm("20240316", "18:01:00.0", "10100000", 1, ride_rows(90, 130, 3))),
    ],
    # Imperial, then metric: the second part is converted to miles and feet.
    "units": [
        ("a.hrm", hrm("20021120", "13:10:42.0", "11110011", 15, ride_rows(30, 100, 5), laps=[3000])),
        ("b.hrm", hrm("20021120", "13:30:00.0", "11110010", 15, ride_rows(30, 120, 5), laps=[1500])),
    ],
    # 5 s, then 15 s: the second part is resampled; across midnight.
    "intervals": [
        ("a.hrm", hrm("20231231", "23:50:00.0", "10000000", 5, ride_rows(100, 90, 2))),
        ("b.hrm", hrm("20240101", "0:00:00.0", "10000000", 15, ride_rows(40, 95, 2), laps=[3000])),
    ],
    # A lap of the first part runs on past its end: the pause falls within
    # it.
    "pause-within-lap": [
        ("a.hrm", hrm("20240316", "9:00:00.0", "11110000", 5, ride_rows(30, 110, 5), laps=[36000])),
        ("b.hrm", hrm("20240316", "9:10:00.0", "11110000", 5, ride_rows(30, 120, 5))),
    ],
    # Values beyond what some formats hold: heart rates above 254 and below
    # 0, cadences above 254 and below 0, powers below 0 and above 65535.
    "beyond-range": [
        ("a.hrm", hrm("20240316", "9:00:00.0", "01010000", 5,
                      [[300, 90, 250], [-5, 255, 260], [140, -1, -20], [255, 254, 70000], [256, 300, 65535]] * 4)),
    ],
    # Heart rate alone, with readings of 0.
    "heart-rate": [
        ("a.hrm", hrm("20240601", "7:00:00.0", "00000000", 2, ride_rows(200, 60, 1, 5))),
    ],
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for case, files in CASES.items():
        folder = os.path.join(sys.argv[1], case)
        os.makedirs(folder, exist_ok=True)
        for name, text in files:
            with open(os.path.join(folder, name), "w", newline="") as f:
                f.write(text)


if __name__ == "__main__":
    main()
