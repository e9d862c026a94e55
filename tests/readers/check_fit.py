#!/usr/bin/env python3
"""Joins the recordings of a folder into total.hrm and into workout.fit, reads
the FIT file back with fit-file-parser (through fit_to_json.js) and with
gpsbabel, and checks what each shows against what the HRM files say: the
time, heart rate, speed, cadence, altitude, power and distance of every
record, the timer events around each pause, and the laps, the session and the
activity, which both readers would accept a file without.

Usage: check_fit.py PULSEMELD FOLDER   (exit 0 when every value agrees)
"""

import csv
import datetime
import json
import os
import subprocess
import sys

import joined_values as jv

HERE = os.path.dirname(os.path.abspath(__file__))

# What a record's fields hold: the lowest and highest value, at the field's
# resolution. A value outside is left out of the record.
HEART_RATE = (1, 254)
CADENCE = (0, 254)
POWER = (0, 65534)
ENHANCED_SPEED = (0, 4294967.294)
SPEED = (0, 65.534)
ENHANCED_ALTITUDE = (-500, 858993358.8)
ALTITUDE = (-500, 12606.8)
DISTANCE = (0, 42949672.94)


def read(command, what):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("check_fit: %s could not read the file:\n%s" % (what, result.stderr))
    return result.stdout


def iso(utc_seconds):
    moment = datetime.datetime.fromtimestamp(utc_seconds, datetime.timezone.utc)
    return moment.strftime("%Y-%m-%dT%H:%M:%S.000Z")


def held(value, limits):
    """The value where a field holds it, else None."""
    if value is None:
        return None
    low, high = limits
    return value if low <= value <= high else None


def speed_fields(speed):
    """The value of enhanced_speed and that of speed: the plain field holds
    only what it can, the enhanced one more."""
    return held(speed, ENHANCED_SPEED), held(speed, SPEED)


def same(got, wanted, resolution):
    """A value read back equals the one worked out, to half the field's
    resolution (and a little for the binary noise of the reader)."""
    if got is None or wanted is None:
        return got is None and wanted is None
    return abs(got - wanted) <= resolution / 2 + 1e-6


class check:
    def __init__(self, folder):
        self.folder = folder
        inputs = [path for path in jv.hrm_files(folder) if os.path.basename(path) not in ("total.hrm",)]
        self.total = jv.read_hrm(os.path.join(folder, "total.hrm"))
        self.samples = jv.expected_samples(self.total)
        self.times, self.pauses = jv.expected_times(inputs, jv.OFFSET_SECONDS)
        self.interval = jv.atoi(self.total["params"].get("Interval", "0"))
        self.faults = []

    def fault(self, text):
        self.faults.append(text)

    def has(self, kind):
        return bool(self.samples) and self.samples[0][kind] is not None

    # -- fit-file-parser ------------------------------------------------------

    def parsed(self, data):
        self.file_id(data["file_id"])
        self.events(data["events"])
        self.records(data["records"])
        self.laps_and_session(data["laps"], data["sessions"])
        self.activity(data["activity"], data["sessions"])

    def file_id(self, file_ids):
        wanted = [{"manufacturer": "development", "time_created": iso(self.times[0]), "type": "activity"}]
        if file_ids != wanted:
            self.fault("file_id %s, not %s" % (file_ids, wanted))

    def events(self, events):
        wanted = [(self.times[0], "start")]
        for stopped, resumed in self.pauses:
            wanted += [(stopped, "stop_all"), (resumed, "start")]
        got = [(e.get("timestamp"), e.get("event"), e.get("event_type")) for e in events]
        if got != [(iso(t), "timer", kind) for t, kind in wanted]:
            self.fault("events %s, not the timer started at %s and stopped and started around %d pauses"
                       % (got, iso(self.times[0]), len(self.pauses)))

    def records(self, records):
        if len(records) != len(self.samples):
            self.fault("%d records, not %d" % (len(records), len(self.samples)))
        for i, (record, sample, time) in enumerate(zip(records, self.samples, self.times)):
            enhanced_speed, speed = speed_fields(sample["speed"])
            altitude = sample["altitude"]
            wanted = [
                ("timestamp", record["timestamp"] == iso(time), iso(time)),
                ("heart_rate", record["heart_rate"] == held(sample["heart_rate"], HEART_RATE), sample["heart_rate"]),
                ("cadence", record["cadence"] == held(sample["cadence"], CADENCE), sample["cadence"]),
                ("power", record["power"] == held(sample["power"], POWER), sample["power"]),
                ("enhanced_speed", same(record["enhanced_speed"], enhanced_speed, 0.001), enhanced_speed),
                ("speed", same(record["speed"], speed, 0.001), speed),
                ("enhanced_altitude", same(record["enhanced_altitude"], held(altitude, ENHANCED_ALTITUDE), 0.2),
                 altitude),
                ("altitude", same(record["altitude"], held(altitude, ALTITUDE), 0.2), altitude),
                ("distance", same(record["distance"], held(sample["distance"], DISTANCE), 0.01), sample["distance"]),
            ]
            for name, agrees, value in wanted:
                if not agrees:
                    self.fault("record %d: %s is %r, not %r" % (i + 1, name, record[name], value))

    def session_figures(self):
        """The session's elapsed and timer times, distance and heart rate."""
        elapsed = self.times[-1] + self.interval - self.times[0]
        timer = elapsed - sum(resumed - stopped for stopped, resumed in self.pauses)
        distance = None
        if self.has("speed"):
            distance = self.samples[-1]["distance"] + max(self.samples[-1]["speed"], 0.0) * self.interval
        readings = [s["heart_rate"] for s in self.samples if s["heart_rate"] is not None and s["heart_rate"] > 0]
        return elapsed, timer, distance, readings

    def laps_and_session(self, laps, sessions):
        if len(sessions) != 1:
            self.fault("%d sessions, not 1" % len(sessions))
            return
        session = sessions[0]
        elapsed, timer, distance, readings = self.session_figures()
        smode = self.total["params"].get("SMode", "")
        known = len(smode) >= 8 and all(c in "01" for c in smode[:8])
        wanted = {
            "sport": "cycling" if known and smode[6] == "1" else "generic",
            "start_time": iso(self.times[0]),
            "timestamp": iso(self.times[0] + elapsed),
            "total_elapsed_time": elapsed,
            "total_timer_time": timer,
            "num_laps": len(laps),
            "avg_heart_rate": held(int(sum(readings) / len(readings) + 0.5), HEART_RATE) if readings else None,
            "max_heart_rate": held(max(readings), HEART_RATE) if readings else None,
        }
        for key, value in wanted.items():
            if session.get(key) != value:
                self.fault("session: %s is %r, not %r" % (key, session.get(key), value))
        if not same(session.get("total_distance"), held(distance, DISTANCE), 0.01):
            self.fault("session: total_distance is %r, not %r" % (session.get("total_distance"), distance))
        if not laps:
            self.fault("no laps")
            return
        if laps[0].get("start_time") != iso(self.times[0]) or laps[-1].get("timestamp") != wanted["timestamp"]:
            self.fault("the laps run from %s to %s, not over the session" % (laps[0].get("start_time"),
                                                                           laps[-1].get("timestamp")))
        if sum(lap.get("total_timer_time", 0) for lap in laps) != timer:
            self.fault("the laps' timer times do not add up to the session's %d s" % timer)
        if distance is not None and abs(sum(lap.get("total_distance", 0) for lap in laps) - distance) > 0.01 * len(laps):
            self.fault("the laps' distances do not add up to the session's %.2f m" % distance)

    def activity(self, activities, sessions):
        if len(activities) != 1 or len(sessions) != 1:
            self.fault("%d activities, not 1" % len(activities))
            return
        activity, end = activities[0], self.times[-1] + self.interval
        wanted = {"num_sessions": 1, "timestamp": iso(end), "local_timestamp": iso(end + jv.OFFSET_SECONDS),
                  "total_timer_time": sessions[0].get("total_timer_time")}
        for key, value in wanted.items():
            if activity.get(key) != value:
                self.fault("activity: %s is %r, not %r" % (key, activity.get(key), value))

    # -- gpsbabel -------------------------------------------------------------

    def gpsbabel(self, text):
        """gpsbabel shows speed in m/s to two decimals of the stored three and
        altitude to one decimal of the stored fifths, and a cadence or power
        of 0, like a missing heart rate, as empty."""
        rows = list(csv.DictReader(text.splitlines()))
        if len(rows) != len(self.samples):
            self.fault("gpsbabel: %d points, not %d" % (len(rows), len(self.samples)))
        for i, (row, sample, time) in enumerate(zip(rows, self.samples, self.times)):
            moment = datetime.datetime.fromtimestamp(time, datetime.timezone.utc)
            heart_rate = held(sample["heart_rate"], HEART_RATE)
            wanted = {"Date": moment.strftime("%Y/%m/%d"), "Time": moment.strftime("%H:%M:%S"),
                      "Heartrate": "" if heart_rate is None else str(heart_rate)}
            if self.has("cadence"):
                cadence = held(sample["cadence"], CADENCE)
                wanted["Cadence"] = str(cadence) if cadence else ""
            if self.has("power"):
                power = held(sample["power"], POWER)
                wanted["Power"] = "%.1f" % power if power else ""
            for key, value in wanted.items():
                if row.get(key) != value:
                    self.fault("gpsbabel point %d: %s is %r, not %r" % (i + 1, key, row.get(key), value))
            speed = speed_fields(sample["speed"])[1]
            if self.has("speed") and not same(float(row.get("Speed") or "nan"), speed, 0.001 + 0.01):
                self.fault("gpsbabel point %d: Speed is %r, not %r" % (i + 1, row.get("Speed"), sample["speed"]))
            altitude = held(sample["altitude"], ALTITUDE)
            if self.has("altitude") and not same(float(row.get("Altitude") or "nan"), altitude, 0.2 + 0.1 + 1e-6):
                self.fault("gpsbabel point %d: Altitude is %r, not %r" % (i + 1, row.get("Altitude"), altitude))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pulsemeld, folder = sys.argv[1], sys.argv[2]
    jv.join(pulsemeld, folder, "total.hrm", "check_fit")
    jv.join(pulsemeld, folder, "workout.fit", "check_fit")
    fit = os.path.join(folder, "workout.fit")
    checked = check(folder)
    checked.parsed(json.loads(read(["node", os.path.join(HERE, "fit_to_json.js"), fit], "fit-file-parser")))
    checked.gpsbabel(read(["gpsbabel", "-t", "-i", "garmin_fit,allpoints", "-f", fit, "-o", "unicsv,utc=0", "-F", "-"],
                          "gpsbabel"))
    if checked.faults:
        print("check_fit: %s:\n  %s" % (folder, "\n  ".join(checked.faults[:20])))
        sys.exit(1)
    print("check_fit: %s: %d records, %d pauses and the laps agree in both readers"
          % (folder, len(checked.samples), len(checked.pauses)))


if __name__ == "__main__":
    main()
