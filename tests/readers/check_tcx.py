#!/usr/bin/env python3
"""Joins the recordings of a folder into total.hrm and into workout.tcx,
validates the TCX with xmllint against the published schemas, reads it with
Python's XML parser and checks it against what the HRM files say: the
activity's sport and id, every trackpoint's time and values, the tracks
(a new one after each pause and nowhere else), each lap's figures from its
own samples, and the count of values left out that the console gives.

Usage: check_tcx.py PULSEMELD FOLDER   (exit 0 when every value agrees)
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from datetime import datetime, timezone

import joined_values as jv

SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "schemas", "tcx.xsd")
TC = "{http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2}"
TPX = "{http://www.garmin.com/xmlschemas/ActivityExtension/v2}"
# What the schema's types hold: a heart rate is a byte above 0, a cadence a
# byte below 255, a power an unsigned 16-bit value.
BOUNDS = {"heart_rate": (1, 255), "cadence": (0, 254), "power": (0, 65535)}


def utc_text(seconds):
    return datetime.fromtimestamp(seconds, timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def held(kind, value):
    low, high = BOUNDS[kind]
    return value is not None and low <= value <= high


class Checker:
    def __init__(self, folder):
        inputs = [path for path in jv.hrm_files(folder) if os.path.basename(path) != "total.hrm"]
        self.total = jv.read_hrm(os.path.join(folder, "total.hrm"))
        self.samples = jv.expected_samples(self.total)
        self.times, self.pauses = jv.expected_times(inputs, jv.OFFSET_SECONDS)
        self.interval = jv.atoi(self.total["params"].get("Interval", "0"))
        self.resumed = {self.times.index(after) for _, after in self.pauses}
        self.series = {kind for kind in ("speed", "cadence", "altitude", "power")
                       if self.samples and self.samples[0][kind] is not None}
        self.faults = []
        self.left_out = 0

    def fault(self, text):
        self.faults.append(text)

    def check(self, root, console):
        activities = root.findall("%sActivities/%sActivity" % (TC, TC))
        if len(activities) != 1:
            self.fault("%d activities, not 1" % len(activities))
            return
        activity = activities[0]
        smode = self.total["params"].get("SMode", "")
        cycling = len(smode) >= 8 and all(c in "01" for c in smode[:8]) and smode[6] == "1"
        if activity.get("Sport") != ("Biking" if cycling else "Other"):
            self.fault("sport %r" % activity.get("Sport"))
        if self.times and activity.findtext(TC + "Id") != utc_text(self.times[0]):
            self.fault("id %r, not %s" % (activity.findtext(TC + "Id"), utc_text(self.times[0])))
        laps = activity.findall(TC + "Lap")
        if not 1 <= len(laps) <= len(self.total["laps"]) + 1:
            self.fault("%d laps for %d in the joined lap table" % (len(laps), len(self.total["laps"])))
        index = 0
        timers = 0
        for number, lap in enumerate(laps, 1):
            first = index
            tracks = lap.findall(TC + "Track")
            for t, track in enumerate(tracks):
                points = track.findall(TC + "Trackpoint")
                if t > 0 and index not in self.resumed:
                    self.fault("lap %d: a track starts at sample %d, after no pause" % (number, index + 1))
                for point in points:
                    if index < len(self.samples):
                        self.check_point(index, point)
                    index += 1
            timers += self.check_lap(number, lap, first, index)
        if index != len(self.samples):
            self.fault("%d trackpoints, not %d" % (index, len(self.samples)))
        for after in self.resumed:
            if not self.starts_track(activity, after):
                self.fault("sample %d follows a pause but starts no track" % (after + 1))
        elapsed = self.times[-1] - self.times[0] + self.interval if self.times else 0
        paused = sum(after - before for before, after in self.pauses)
        if timers != elapsed - paused:
            self.fault("the laps' timers add up to %d s, not %d" % (timers, elapsed - paused))
        said = re.search(r"! WARNING: (\d+) values cannot be held in TCX and are left out", console)
        told = int(said.group(1)) if said else 0
        if told != self.left_out:
            self.fault("the console says %d values are left out, not %d" % (told, self.left_out))

    def starts_track(self, activity, sample):
        index = 0
        for track in activity.iter(TC + "Track"):
            if index == sample:
                return True
            index += len(track.findall(TC + "Trackpoint"))
        return False

    def check_point(self, i, point):
        sample, where = self.samples[i], "sample %d: " % (i + 1)
        if point.findtext(TC + "Time") != utc_text(self.times[i]):
            self.fault(where + "time %r, not %s" % (point.findtext(TC + "Time"), utc_text(self.times[i])))
        values = {
            "heart_rate": point.findtext("%sHeartRateBpm/%sValue" % (TC, TC)),
            "cadence": point.findtext(TC + "Cadence"),
            "altitude": point.findtext(TC + "AltitudeMeters"),
            "distance": point.findtext(TC + "DistanceMeters"),
            "speed": point.findtext("%sExtensions/%sTPX/%sSpeed" % (TC, TPX, TPX)),
            "power": point.findtext("%sExtensions/%sTPX/%sWatts" % (TC, TPX, TPX)),
        }
        for kind in ("heart_rate", "cadence", "power"):
            wanted = sample[kind]
            if wanted is not None and not held(kind, wanted):
                self.left_out += 1
                wanted = None
            if values[kind] != (None if wanted is None else str(wanted)):
                self.fault(where + "%s %r, not %r" % (kind, values[kind], wanted))
        for kind, tolerance in (("altitude", 0.05), ("distance", 0.05), ("speed", 0.0005)):
            got = None if values[kind] is None else float(values[kind])
            if not jv.close(got, sample[kind], tolerance * 1.01):
                self.fault(where + "%s %r, not %r" % (kind, values[kind], sample[kind]))

    def check_lap(self, number, lap, first, end):
        """Checks a lap's figures against its own samples; returns its timer."""
        where = "lap %d: " % number
        samples = self.samples[first:end]
        start = self.times[first] if end > first else (self.times[first - 1] + self.interval if first else self.times[0])
        if lap.get("StartTime") != utc_text(start):
            self.fault(where + "start %r, not %s" % (lap.get("StartTime"), utc_text(start)))
        timer = 0
        if end > first:
            span_start, span_end = self.times[first], self.times[end - 1] + self.interval
            timer = span_end - span_start
            for before, after in self.pauses:
                timer -= max(0, min(after, span_end) - max(before, span_start))
        if lap.findtext(TC + "TotalTimeSeconds") != str(timer):
            self.fault(where + "timer %r, not %d" % (lap.findtext(TC + "TotalTimeSeconds"), timer))
        speeds = [max(s["speed"], 0.0) for s in samples if s["speed"] is not None]
        distance = sum(speeds) * self.interval
        if not jv.close(float(lap.findtext(TC + "DistanceMeters")), distance, 0.0505):
            self.fault(where + "distance %r, not %r" % (lap.findtext(TC + "DistanceMeters"), distance))
        top = lap.findtext(TC + "MaximumSpeed")
        wanted_top = max(speeds, default=0.0) if "speed" in self.series else None
        if not jv.close(None if top is None else float(top), wanted_top, 0.000505):
            self.fault(where + "maximum speed %r, not %r" % (top, wanted_top))
        readings = [s["heart_rate"] for s in samples if s["heart_rate"] is not None and s["heart_rate"] > 0]
        wanted = {"Average": (sum(readings) + len(readings) // 2) // len(readings) if readings else None,
                  "Maximum": max(readings, default=None)}
        for name, value in wanted.items():
            if value is not None and not held("heart_rate", value):
                self.left_out += 1
                value = None
            got = lap.findtext("%s%sHeartRateBpm/%sValue" % (TC, name, TC))
            if got != (None if value is None else str(value)):
                self.fault(where + "%s heart rate %r, not %r" % (name.lower(), got, value))
        return timer


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pulsemeld, folder = sys.argv[1], sys.argv[2]
    jv.join(pulsemeld, folder, "total.hrm", "check_tcx")
    console = jv.join(pulsemeld, folder, "workout.tcx", "check_tcx")
    path = os.path.join(folder, "workout.tcx")
    valid = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA, path], capture_output=True, text=True)
    checker = Checker(folder)
    if valid.returncode != 0:
        checker.fault("xmllint: " + (valid.stderr.strip().splitlines() or ["exit %d" % valid.returncode])[-1])
    checker.check(ET.parse(path).getroot(), console)
    if checker.faults:
        print("check_tcx: %s:\n  %s" % (folder, "\n  ".join(checker.faults[:20])))
        sys.exit(1)
    print("check_tcx: %s: %d trackpoints agree, valid against the schema" % (folder, len(checker.samples)))


if __name__ == "__main__":
    main()
