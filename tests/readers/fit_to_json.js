#!/usr/bin/env node
// Reads a FIT file with fit-file-parser, with its CRCs checked, and prints
// what it found as JSON that stays the same from run to run: the file's
// identity, the events, the records, the laps, the sessions and the activity,
// one message a line, so that a check can compare it with what was written.
// Exits 1 when the parser reports an error, 2 on a wrong call.
//
// Usage: fit_to_json.js FILE.fit
// fit-file-parser is taken from the folder that setup.sh installs it in,
// build/readers at the top of the tree, or from $PULSEMELD_READERS_DIR.
'use strict';

const fs = require('fs');
const path = require('path');

const readers = process.env.PULSEMELD_READERS_DIR || path.join(__dirname, '..', '..', 'build', 'readers');
const FitParser = require(require.resolve('fit-file-parser', { paths: [readers] })).default;

// The fields of a record, in this order; a field the record lacks is null.
const record_fields = ['timestamp', 'heart_rate', 'speed', 'enhanced_speed', 'cadence', 'altitude',
    'enhanced_altitude', 'power', 'distance'];

// Dates as ISO 8601 UTC texts, indexes as their number, and numbers to six
// decimals: the scales are powers of ten or 5, so six decimals keep every
// stored digit and drop only the binary noise of the division.
function plain(value) {
    if (value instanceof Date)
        return value.toISOString();
    if (typeof value === 'number')
        return Number(value.toFixed(6));
    if (value !== null && typeof value === 'object' && 'value' in value)
        return value.value;
    return value;
}

function all_fields(message) {
    const out = {};
    for (const key of Object.keys(message).sort())
        out[key] = plain(message[key]);
    return out;
}

function record(message) {
    const out = {};
    for (const key of record_fields)
        out[key] = key in message ? plain(message[key]) : null;
    return out;
}

function lines(name, messages, shape) {
    const items = (messages || []).map((message) => '  ' + JSON.stringify(shape(message)));
    return items.length === 0 ? `"${name}": []` : `"${name}": [\n${items.join(',\n')}\n]`;
}

function main() {
    if (process.argv.length !== 3) {
        process.stderr.write('usage: fit_to_json.js FILE.fit\n');
        process.exit(2);
    }
    const file = process.argv[2];
    let content;
    try {
        content = fs.readFileSync(file);
    } catch (error) {
        process.stderr.write(`fit_to_json: cannot read ${file}: ${error.message}\n`);
        process.exit(1);
    }
    const parser = new FitParser({ force: false, mode: 'list', speedUnit: 'm/s', lengthUnit: 'm' });
    parser.parse(content, (error, data) => {
        if (error) {
            process.stderr.write(`fit_to_json: ${file}: ${error}\n`);
            process.exit(1);
        }
        const parts = [
            lines('file_id', data.file_ids, all_fields),
            lines('events', data.events, all_fields),
            lines('records', data.records, record),
            lines('laps', data.laps, all_fields),
            lines('sessions', data.sessions, all_fields),
            lines('activity', data.messages && data.messages.activity, all_fields),
        ];
        process.stdout.write(`{\n${parts.join(',\n')}\n}\n`);
    });
}

main();
