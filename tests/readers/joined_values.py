"""What the exports of a join must hold, worked out from the HRM files alone.

The checks of the files that pulsemeld writes in other formats read them back
with readers we did not write, and compare every value with what this module
finds: the samples of the joined total.hrm in SI units, and the time of each
sample, placed from the parts' own dates and start times. It shares no code
with pulsemeld, so that a fault in one is not repeated in the other.
"""

import calendar
import math
import os
import subprocess
import sys

# The clock the recordings were made on, in the checks: one hour east of
# UTC, all year.
ZONE = "CET-1"
OFFSET_SECONDS = 3600

INT_MIN = -(2**31)
INT_MAX = 2**31 - 1
# One 0.1 km/h in m/s; one 0.1 mph in m/s; one foot in m.
METRES_A_SECOND = {"0": 100 / 3600, "1": 160.9344 / 3600}
METRES_AN_ALTITUDE_UNIT = {"0": 1.0, "1": 0.3048}
KINDS = ["speed", "cadence", "altitude", "power", "balance"]


def atoi(text):
    """An integer as C's atoi reads it, held within 32 bits."""
    text = text.lstrip(" \t\n\v\f\r")
    sign = 1
    if text[:1] in "+-" and text[:1] != "":
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    digits = ""
    for c in text:
        if not c.isdigit():
            break
        digits += c
    value = sign * int(digits) if digits else 0
    return max(INT_MIN, min(INT_MAX, value))


def tenths(time_text):
    """A time "h:mm:ss.t" in tenths of a second."""
    parts = time_text.strip().split(":")
    hours = atoi(parts[0]) if parts else 0
    minutes = atoi(parts[1]) if len(parts) > 1 else 0
    seconds = float(parts[2]) if len(parts) > 2 and parts[2].strip() else 0.0
    return (hours * 3600 + minutes * 60) * 10 + int(round(seconds * 10))


def read_hrm(path):
    """The [Params] keys, the [HRData] rows and the lap times of an HRM file."""
    with open(path, encoding="latin-1", newline="") as f:
        lines = [line.rstrip("\r\n") for line in f]
    params, rows, lap_times = {}, [], []
    section = "Params"
    inttimes_row = 0
    for line in lines:
        if line.startswith("[") and "]" in line:
            section = line[1 : line.index("]")]
            inttimes_row = 0
            continue
        if section == "Params" and "=" in line:
            key, _, value = line.partition("=")
            params.setdefault(key, value)
        elif section == "HRData" and line.strip():
            rows.append([atoi(v) for v in line.split("\t")][:6])
        elif section == "IntTimes" and line.strip():
            if inttimes_row % 5 == 0:
                lap_times.append(tenths(line.split("\t")[0]))
            inttimes_row += 1
    return {"params": params, "rows": rows, "laps": lap_times}


def columns_of(smode, column_count):
    """Where each kind of series stands in a row, or None when the SMode
    does not describe rows of column_count values."""
    if len(smode) < 8 or any(c not in "01" for c in smode[:8]):
        return None
    flags = [c == "1" for c in smode[:6]]
    on = flags[:4] + [flags[4] or flags[5]]
    where, index = {}, 1
    for kind, is_on in zip(KINDS, on):
        if is_on:
            where[kind] = index
            index += 1
    return where if index == column_count else None


def expected_samples(total):
    """Each sample of a joined recording as the exports carry it: heart rate
    in bpm (None for 0, no reading), speed in m/s, cadence in rpm, altitude
    in m, power in W, and the distance covered before it in m. A series the
    joined recording lacks is None."""
    smode = total["params"].get("SMode", "")
    column_count = max((len(row) for row in total["rows"]), default=0)
    where = columns_of(smode, column_count) or {}
    units = smode[7] if len(smode) >= 8 else "0"
    interval = atoi(total["params"].get("Interval", "0"))
    samples, distance = [], 0.0
    for row in total["rows"]:
        row = row + [0] * (6 - len(row))
        sample = {"heart_rate": row[0] if row[0] != 0 else None, "distance": None}
        for kind in ("speed", "cadence", "altitude", "power"):
            sample[kind] = row[where[kind]] if kind in where else None
        if sample["speed"] is not None:
            sample["speed"] *= METRES_A_SECOND[units]
            sample["distance"] = distance
            distance += max(sample["speed"], 0.0) * interval
        if sample["altitude"] is not None:
            sample["altitude"] *= METRES_AN_ALTITUDE_UNIT[units]
        samples.append(sample)
    return samples


def start_seconds(part, offset_seconds):
    """The UTC time, in seconds since 1970, at which a part starts, read on a
    clock offset_seconds east of UTC; None when its date cannot be read."""
    date = part["params"].get("Date", "")
    if len(date) != 8 or not date.isdigit():
        return None
    year, month, day = int(date[:4]), int(date[4:6]), int(date[6:])
    if not (1 <= month <= 12 and 1 <= day <= 31):
        return None
    days = calendar.timegm((year, month, 1, 0, 0, 0)) // 86400 + day - 1
    return days * 86400 + tenths(part["params"].get("StartTime", "")) // 10 - offset_seconds


def join_order(paths):
    """The recordings among paths, in the order they are joined: by date, then
    by start time with a one-digit hour taken as two digits."""
    parts = []
    for path in paths:
        part = read_hrm(path)
        part["path"] = path
        if part["params"].get("Date") or part["rows"] or part["laps"]:
            parts.append(part)

    def key(part):
        start = part["params"].get("StartTime", "")
        return part["params"].get("Date", "") + ("0" if start[1:2] == ":" else "") + start

    return sorted(parts, key=key)


def resampled_count(part, interval):
    count, own = len(part["rows"]), atoi(part["params"].get("Interval", "0"))
    if own == interval or not (1 <= own <= 3600 and 1 <= interval <= 3600) or 238 in (own, interval):
        return count
    return -(-count * own // interval)


def expected_times(paths, offset_seconds):
    """The UTC time of each joined sample, and the pauses (the last time
    before each and the first after it), for the parts at paths read on a
    clock offset_seconds east of UTC."""
    parts = join_order(paths)
    interval = atoi(parts[0]["params"].get("Interval", "0"))
    times, pauses = [], []
    for part in parts:
        count = resampled_count(part, interval)
        if count == 0:
            continue
        start = start_seconds(part, offset_seconds)
        if times and (start is None or start <= times[-1] + interval):
            start = times[-1] + interval
        elif times:
            pauses.append((times[-1], start))
        times.extend(start + j * interval for j in range(count))
    return times, pauses


def hrm_files(folder):
    return sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.lower().endswith(".hrm"))


def close(a, b, tolerance):
    return (a is None) == (b is None) and (a is None or math.isclose(a, b, abs_tol=tolerance))


def join(pulsemeld, folder, output, checker, zone=ZONE):
    """Joins the recordings of folder into output with pulsemeld, in the time
    zone zone; ends the check, named checker, when the run fails. Returns
    what the run said."""
    env = dict(os.environ, TZ=zone)
    result = subprocess.run([pulsemeld, "*.hrm", "-o", output], cwd=folder, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("%s: %s: pulsemeld -o %s ended with %d:\n%s" % (checker, folder, output, result.returncode, result.stdout))
    return result.stdout
