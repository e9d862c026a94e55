#!/usr/bin/env python3
"""Joins the recordings of a folder into total.hrm and into workout.csv, reads
the CSV back with Python's csv module, and checks every row against what the
HRM files say: the header, the local time and elapsed seconds of each sample,
and each value in metric units.

Usage: check_csv.py PULSEMELD FOLDER   (exit 0 when every value agrees)
"""

import csv
import datetime
import os
import sys

import joined_values as jv


def local_time(utc_seconds):
    moment = datetime.datetime.fromtimestamp(utc_seconds, datetime.timezone(datetime.timedelta(seconds=jv.OFFSET_SECONDS)))
    return moment.isoformat()


def text_of(value, decimals):
    return "" if value is None else "%.*f" % (decimals, value)


def check(folder, rows, header):
    inputs = [path for path in jv.hrm_files(folder) if os.path.basename(path) != "total.hrm"]
    samples = jv.expected_samples(jv.read_hrm(os.path.join(folder, "total.hrm")))
    times, _ = jv.expected_times(inputs, jv.OFFSET_SECONDS)
    series = [kind for kind in ("speed", "cadence", "altitude", "power") if samples and samples[0][kind] is not None]
    expected_header = ["time", "elapsed_s", "lap", "heart_rate_bpm"] + [
        {"speed": "speed_kmh", "cadence": "cadence_rpm", "altitude": "altitude_m", "power": "power_w"}[kind]
        for kind in series
    ] + (["distance_km"] if "speed" in series else [])
    faults = []
    if header != expected_header:
        faults.append("header %s, not %s" % (header, expected_header))
    if len(rows) != len(samples):
        faults.append("%d rows, not %d" % (len(rows), len(samples)))
    for i, (row, sample, time) in enumerate(zip(rows, samples, times)):
        values = dict(zip(header, row))
        expected = {"time": local_time(time), "elapsed_s": str(time - times[0]),
                    "heart_rate_bpm": "" if sample["heart_rate"] is None else str(sample["heart_rate"])}
        if "speed" in series:
            expected["speed_kmh"] = text_of(sample["speed"] * 3.6, 2)
            expected["distance_km"] = text_of(sample["distance"] / 1000, 3)
        if "cadence" in series:
            expected["cadence_rpm"] = str(sample["cadence"])
        if "altitude" in series:
            expected["altitude_m"] = text_of(sample["altitude"], 1)
        if "power" in series:
            expected["power_w"] = str(sample["power"])
        for key, value in expected.items():
            if values.get(key) != value and not close_enough(values.get(key), value):
                faults.append("row %d: %s is %r, not %r" % (i + 1, key, values.get(key), value))
        if int(values.get("lap", "0")) < 1:
            faults.append("row %d: lap %r" % (i + 1, values.get("lap")))
    return faults


def close_enough(got, wanted):
    """Two decimal texts that differ only where a half is rounded on either
    side of it, by one unit of the last decimal."""
    try:
        places = len(wanted.split(".")[1]) if "." in wanted else 0
        return abs(float(got) - float(wanted)) <= 10**-places * 1.01
    except (TypeError, ValueError):
        return False


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pulsemeld, folder = sys.argv[1], sys.argv[2]
    jv.join(pulsemeld, folder, "total.hrm", "check_csv")
    jv.join(pulsemeld, folder, "workout.csv", "check_csv")
    with open(os.path.join(folder, "workout.csv"), "rb") as f:
        raw = f.read()
    faults = []
    if raw.startswith(b"\xef\xbb\xbf"):
        faults.append("the file begins with a byte order mark")
    if raw.count(b"\n") != raw.count(b"\r\n"):
        faults.append("a line does not end with CR LF")
    table = list(csv.reader(raw.decode("utf-8").splitlines(), strict=True))
    faults += check(folder, table[1:], table[0] if table else [])
    if faults:
        print("check_csv: %s:\n  %s" % (folder, "\n  ".join(faults[:20])))
        sys.exit(1)
    print("check_csv: %s: %d rows agree" % (folder, len(table) - 1))


if __name__ == "__main__":
    main()
