# Sourced by the packaging steps: checks a run of an unpacked pulsemeld on the
# example recordings ('*.hrm' /i4), given its console output and total.hrm
# with line-feed line ends. Calls fail (defined by the step) on a mismatch.
check_joined_examples() {
    local console=$1 total=$2
    diff -u - "$console" >&2 <<'END' || fail "unexpected console output of the unpacked binary"

Reading file "coffee-ride.hrm" - 20240316, 10:02:15.0
Reading file "hill-climb.hrm" - 20240316, 9:12:40.0
Reading file "intervals.hrm" - 20240312, 18:05:30.0

Adding data from "intervals.hrm" to merged data
Adding data from "hill-climb.hrm" to merged data
Adding data from "coffee-ride.hrm" to merged data

Interpolating power data (4 samples)

Writing merged data to "total.hrm"
END
    [ "$(grep -c '^[0-9]*	FILES MERGED HERE!$' "$total")" = 2 ] || fail "total.hrm lacks the two marker laps"
    grep -qx 'Length=0:26:00.0' "$total" || fail "total.hrm has the wrong length"
    [ "$(sed -n '/^\[HRData\]$/,$p' "$total" | grep -c '^[0-9]')" = 104 ] || fail "total.hrm lacks samples"
}
