// Writing a FIT file into an output buffer as a stream: the file header, the
// definition and data messages, and the file CRC, computed as the bytes go
// by. The output cannot be sought back, so the size of the messages is
// announced in the header before any of them: a layout tells the size of
// its definition and of each of its data messages, for the writer to add up.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fit_profile.h"
#include "output_buffer.h"

// The bytes of the file header and of the file CRC around the messages.
constexpr std::size_t fit_header_size = 14;
constexpr std::size_t fit_crc_size = 2;

// The local message types a file can use at once, 0 to 15.
constexpr int fit_local_types = 16;

// The most fields one layout holds.
constexpr int most_fit_fields = 32;

// A value that is not there: written as its field's invalid value, and not
// counted as a value that cannot be held.
constexpr double fit_no_value = std::numeric_limits<double>::quiet_NaN();

// A value at its field's scale and offset, rounded, as fit_put_scaled takes
// it: fit_absent for no value, fit_beyond for one beyond every field.
constexpr std::int64_t fit_absent = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t fit_beyond = std::numeric_limits<std::int64_t>::max();

// The value at the field's scale and offset, (value - offset) * scale,
// rounded to nearest, halves away from zero: fit_absent for fit_no_value,
// fit_beyond for a value far beyond every base type, or infinite. The part
// after the point is exact in a double, so a value just below a half is
// never taken for one, and no call to the maths library is made once per
// value.
inline std::int64_t fit_scaled(const fit_field& field, double value)
{
    // Beyond 2^40 no type holds a value; such a value, NaN among them, is
    // told apart before it is converted to an integer that could not hold it.
    constexpr double far = 1099511627776.0;
    const double scaled = (value - field.offset) * field.scale;
    if (!(scaled > -far && scaled < far))
        return std::isnan(value) ? fit_absent : fit_beyond;
    const auto whole = static_cast<std::int64_t>(scaled);
    const double rest = scaled - static_cast<double>(whole);
    return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

// What storing a scaled value in a field takes.
struct fit_field_encoding {
    std::int64_t lowest;
    // highest - lowest, so that one comparison tells whether it holds a
    // value.
    std::uint64_t span;
    std::uint32_t invalid;
    // The bits that a raw value of its size keeps.
    std::uint32_t mask;
    std::uint8_t size;
    // It carries the value of a wider field before it (see add_narrower),
    // which counts that value where neither holds it.
    bool narrower;
};

// The encoding of a field. Where the field is a constant, the compiler
// works it out, and compiles each fit_put_scaled for that field alone.
constexpr fit_field_encoding fit_encoding_of(const fit_field& field, bool narrower = false)
{
    const fit_base_type& type = field.type;
    return {type.lowest, static_cast<std::uint64_t>(type.highest - type.lowest), type.invalid,
        type.size >= 4 ? 0xFFFFFFFFu : (1u << (8 * type.size)) - 1, type.size, narrower};
}

// Whether the bytes of an integer lie in memory least significant first, as
// a FIT file holds them: its value can then be copied as it is. The
// compiler works it out.
inline bool fit_host_is_little_endian()
{
    const std::uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// Stores the low size bytes (1, 2 or 4) of bits at at, least significant
// first; returns the place after them. Where the host keeps its integers so
// too, a value of two or four bytes is copied in one piece.
inline unsigned char* fit_put_bytes(unsigned char* at, std::uint32_t bits, std::size_t size)
{
    if (size == 4 && fit_host_is_little_endian()) {
        std::memcpy(at, &bits, 4);
        return at + 4;
    }
    if (size == 2 && fit_host_is_little_endian()) {
        const auto low = static_cast<std::uint16_t>(bits);
        std::memcpy(at, &low, 2);
        return at + 2;
    }
    at[0] = static_cast<unsigned char>(bits);
    if (size >= 2)
        at[1] = static_cast<unsigned char>(bits >> 8);
    if (size >= 4) {
        at[2] = static_cast<unsigned char>(bits >> 16);
        at[3] = static_cast<unsigned char>(bits >> 24);
    }
    return at + size;
}

// Stores a value at its field's scale and offset as the field's raw bytes,
// least significant first, or the field's invalid value where it cannot hold
// the value; returns the place after them. Adds 1 to cannot_be_held for a
// value that is there and not held, unless the field is a narrower one. It
// runs once for nearly every value of a file, so it is inline.
inline unsigned char* fit_put_scaled(
    const fit_field_encoding& field, std::int64_t scaled, unsigned char* at, int& cannot_be_held)
{
    // A value below lowest wraps around to beyond the span.
    const bool held = static_cast<std::uint64_t>(scaled) - static_cast<std::uint64_t>(field.lowest) <= field.span;
    cannot_be_held += !held && !field.narrower && scaled != fit_absent ? 1 : 0;
    const std::uint32_t bits = held ? static_cast<std::uint32_t>(scaled) & field.mask : field.invalid;
    return fit_put_bytes(at, bits, field.size);
}

// The fields of one kind of message, in the order in which their values are
// given and written.
class fit_layout {
public:
    fit_layout() = default;
    explicit fit_layout(std::uint16_t global_message) : message(global_message) { }

    // Adds a field after those already there; a layout holds at most
    // most_fit_fields.
    void add(const fit_field& field);
    // Adds a field that carries the value of the field before it in a
    // narrower type, at the same scale and offset (speed after
    // enhanced_speed). It holds that value where it can, and is invalid
    // otherwise without being counted, since the wider field holds the value
    // or counts it. Its own value in a message is not read: the wider
    // field's is stored once more.
    void add_narrower(const fit_field& field);

    std::uint16_t global_message() const { return message; }
    int field_count() const { return count; }
    const fit_field& field(int index) const { return fields[static_cast<std::size_t>(index)]; }
    const fit_field_encoding& encoding(int index) const { return encodings[static_cast<std::size_t>(index)]; }

    // The bytes of the definition message that announces this layout.
    std::size_t definition_size() const;
    // The bytes of each data message in this layout.
    std::size_t data_size() const;

private:
    std::uint16_t message = 0;
    int count = 0;
    std::size_t value_bytes = 0;
    std::array<fit_field, most_fit_fields> fields{};
    std::array<fit_field_encoding, most_fit_fields> encodings{};
};

// A value as its field stores it.
struct fit_raw_value {
    std::uint32_t bits;  // as many bytes as the field's type has
    bool cannot_be_held; // the value was there, and bits hold the invalid value instead
};

// The value at its field's scale and offset, rounded to nearest (halves away
// from zero). A value outside the type's range, or one that would be stored
// as the invalid value, cannot be held; fit_no_value is stored as the invalid
// value but counts as absent.
fit_raw_value fit_encode(const fit_field& field, double value);

// Encodes a data message of local_type in this layout, one value per field
// in its order, into message, which has room for layout.data_size() bytes.
// Returns how many of the values cannot be held. It touches nothing else, so
// threads can encode messages side by side for fit_encoder::write_encoded.
// (A writer of many messages whose fields it names as constants can encode
// them faster, a fit_put_scaled a field.)
int fit_encode_data(const fit_layout& layout, int local_type, const double* values, unsigned char* message);

// The FIT CRC of size bytes, continued from crc (0 before the first byte).
std::uint16_t fit_crc(std::uint16_t crc, const unsigned char* data, std::size_t size);
// The FIT CRC of two pieces of data one after the other, from the CRC of the
// first and that of the second, of second_size bytes, each taken from 0, so
// that threads can take the CRCs of pieces apart.
std::uint16_t fit_crc_combined(std::uint16_t first, std::uint16_t second, std::uint64_t second_size);

class fit_encoder {
public:
    // An encoder that writes to target; the caller flushes target and checks
    // that it took everything.
    explicit fit_encoder(output_buffer& target) : out(target) { }
    fit_encoder(const fit_encoder&) = delete;
    fit_encoder& operator=(const fit_encoder&) = delete;

    // Writes the file header for messages of data_size bytes in all. Returns
    // false, and writes nothing, when a FIT file cannot hold that many.
    bool begin(std::uint64_t data_size);
    // Writes the definition message that gives local_type (0 to 15) this
    // layout, for the data messages after it.
    void define(int local_type, const fit_layout& layout);
    // Writes a data message of local_type, which must be defined: one value
    // per field of its layout, in that order. Returns how many of the values
    // cannot be held.
    int write(int local_type, const double* values);
    // Writes data messages encoded apart (by fit_encode_data, say), in
    // order, for local types defined here with the same layouts.
    void write_encoded(const unsigned char* messages, std::size_t size);
    // The same, with the messages' own CRC (taken from 0) given, so that the
    // file CRC need not read them again.
    void write_encoded(const unsigned char* messages, std::size_t size, std::uint16_t messages_crc);
    // Writes the file CRC. Returns false when the messages written since
    // begin do not add up to the size it announced, so the file is broken.
    bool finish();

private:
    void put(const unsigned char* bytes, std::size_t size);

    output_buffer& out;
    std::uint16_t crc = 0;
    std::uint64_t announced = 0;
    std::uint64_t written = 0;
    std::array<fit_layout, fit_local_types> layouts{};
    unsigned defined_types = 0; // a bit for each local type defined
};
