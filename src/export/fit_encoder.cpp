#include "fit_encoder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// A message begins with one byte: this flag marks a definition, and the low
// four bits name the local type.
constexpr unsigned char definition_flag = 0x40;

// A definition holds its header byte, a reserved byte, the byte order, the
// global message number (two bytes) and the field count; then three bytes a
// field: its number, its size and its base type.
constexpr std::size_t definition_head_size = 6;
constexpr std::size_t definition_field_size = 3;
constexpr unsigned char little_endian = 0;

// The header's protocol version, 2.0, as major and minor nibbles.
constexpr unsigned char protocol_version = 0x20;
// The header's CRC covers the bytes before it.
constexpr std::size_t header_crc_offset = 12;

// Each value is one of the four-byte types at most.
constexpr std::size_t longest_value = 4;
constexpr std::size_t longest_message =
    std::max(definition_head_size + definition_field_size * most_fit_fields, 1 + longest_value * most_fit_fields);

// The CRC is the reflected one of the polynomial 0x8005 that starts at 0.
// It is taken eight bytes at a time: table k holds what a byte does to the
// CRC when k more bytes follow it, so the eight lookups of a step do not wait
// for each other, and a file of millions of records is not held up by its
// CRC.
constexpr std::uint16_t reflected_polynomial = 0xA001;
constexpr std::size_t crc_step = 8;
using crc_tables = std::array<std::array<std::uint16_t, 256>, crc_step>;

constexpr crc_tables make_crc_tables()
{
    crc_tables tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ reflected_polynomial : crc >> 1;
        tables[0][byte] = static_cast<std::uint16_t>(crc);
    }
    for (std::size_t k = 1; k < crc_step; ++k) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const unsigned before = tables[k - 1][byte];
            tables[k][byte] = static_cast<std::uint16_t>((before >> 8) ^ tables[0][before & 0xFF]);
        }
    }
    return tables;
}

constexpr crc_tables crc_table = make_crc_tables();

// Lanes of a long piece whose CRCs are taken side by side, and the shortest
// piece worth cutting: combining a lane's CRC costs about as much as a few
// dozen bytes.
constexpr std::size_t crc_lanes = 4;
constexpr std::size_t shortest_for_lanes = 1024;

std::uint16_t crc_of_byte(std::uint16_t crc, unsigned char byte)
{
    return static_cast<std::uint16_t>((crc >> 8) ^ crc_table[0][(crc ^ byte) & 0xFF]);
}

// The CRC is two bytes wide, so it mixes into the first two bytes of a step.
std::uint16_t crc_of_step(std::uint16_t crc, const unsigned char* data)
{
    return static_cast<std::uint16_t>(crc_table[7][(data[0] ^ crc) & 0xFF] ^ crc_table[6][data[1] ^ (crc >> 8)]
        ^ crc_table[5][data[2]] ^ crc_table[4][data[3]] ^ crc_table[3][data[4]] ^ crc_table[2][data[5]]
        ^ crc_table[1][data[6]] ^ crc_table[0][data[7]]);
}

// A linear map of the CRC's 16 bits: the image of each bit.
using crc_map = std::array<std::uint16_t, 16>;

constexpr std::uint16_t mapped(const crc_map& map, std::uint16_t crc)
{
    std::uint16_t image = 0;
    for (int bit = 0; bit < 16; ++bit)
        image = static_cast<std::uint16_t>(image ^ ((crc >> bit & 1) ? map[static_cast<std::size_t>(bit)] : 0));
    return image;
}

// The CRC starts at 0 and is not inverted at the end, so the CRC of two
// pieces is the first piece's CRC moved on by as many zero bytes as the
// second holds, plus the second's CRC. Moving on by 2^k zero bytes is a
// linear map, kept for every k that a size can have.
using crc_zero_maps = std::array<crc_map, 64>;

constexpr crc_zero_maps make_crc_zero_maps()
{
    crc_zero_maps maps{};
    for (int bit = 0; bit < 16; ++bit) {
        const unsigned crc = 1u << bit;
        maps[0][static_cast<std::size_t>(bit)] = static_cast<std::uint16_t>((crc >> 8) ^ crc_table[0][crc & 0xFF]);
    }
    for (std::size_t k = 1; k < maps.size(); ++k) {
        for (std::size_t bit = 0; bit < 16; ++bit)
            maps[k][bit] = mapped(maps[k - 1], mapped(maps[k - 1], static_cast<std::uint16_t>(1u << bit)));
    }
    return maps;
}

constexpr crc_zero_maps crc_zero_map = make_crc_zero_maps();

} // namespace

void fit_layout::add(const fit_field& field)
{
    assert(count < most_fit_fields);
    if (count == most_fit_fields)
        return;
    encodings[static_cast<std::size_t>(count)] = fit_encoding_of(field);
    fields[static_cast<std::size_t>(count++)] = field;
    value_bytes += field.type.size;
}

void fit_layout::add_narrower(const fit_field& field)
{
    assert(count > 0 && fields[static_cast<std::size_t>(count - 1)].scale == field.scale
        && fields[static_cast<std::size_t>(count - 1)].offset == field.offset);
    add(field);
    if (count > 1)
        encodings[static_cast<std::size_t>(count - 1)].narrower = true;
}

std::size_t fit_layout::definition_size() const
{
    return definition_head_size + definition_field_size * static_cast<std::size_t>(count);
}

std::size_t fit_layout::data_size() const
{
    return 1 + value_bytes;
}

fit_raw_value fit_encode(const fit_field& field, double value)
{
    unsigned char bytes[longest_value] = {};
    int cannot_be_held = 0;
    fit_put_scaled(fit_encoding_of(field), fit_scaled(field, value), bytes, cannot_be_held);
    const std::uint32_t bits = bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return {bits, cannot_be_held > 0};
}

// Each step of the CRC waits for the step before it, so a long piece is cut
// into lanes whose CRCs are taken side by side, each from 0, and combined:
// the processor works on the lanes' lookups at once instead of waiting.
std::uint16_t fit_crc(std::uint16_t crc, const unsigned char* data, std::size_t size)
{
    if (size >= shortest_for_lanes) {
        const std::size_t lane_size = size / crc_lanes / crc_step * crc_step;
        std::array<std::uint16_t, crc_lanes> lanes{};
        for (std::size_t at = 0; at < lane_size; at += crc_step) {
            for (std::size_t lane = 0; lane < crc_lanes; ++lane)
                lanes[lane] = crc_of_step(lanes[lane], data + lane * lane_size + at);
        }
        for (const std::uint16_t lane : lanes)
            crc = fit_crc_combined(crc, lane, lane_size);
        data += crc_lanes * lane_size;
        size -= crc_lanes * lane_size;
    }
    for (; size >= crc_step; size -= crc_step, data += crc_step)
        crc = crc_of_step(crc, data);
    for (; size > 0; --size)
        crc = crc_of_byte(crc, *data++);
    return crc;
}

std::uint16_t fit_crc_combined(std::uint16_t first, std::uint16_t second, std::uint64_t second_size)
{
    std::uint16_t crc = first;
    for (std::size_t k = 0; second_size != 0; ++k, second_size >>= 1) {
        if (second_size & 1)
            crc = mapped(crc_zero_map[k], crc);
    }
    return static_cast<std::uint16_t>(crc ^ second);
}

bool fit_encoder::begin(std::uint64_t data_size)
{
    if (data_size > 0xFFFFFFFF)
        return false;
    unsigned char header[fit_header_size];
    unsigned char* at = header;
    *at++ = static_cast<unsigned char>(fit_header_size);
    *at++ = protocol_version;
    at = fit_put_bytes(at, fit_profile_version, 2);
    at = fit_put_bytes(at, static_cast<std::uint32_t>(data_size), 4);
    at = std::copy_n(".FIT", 4, at);
    fit_put_bytes(at, fit_crc(0, header, header_crc_offset), 2);
    put(header, fit_header_size);
    announced = data_size;
    written = 0;
    return true;
}

void fit_encoder::define(int local_type, const fit_layout& layout)
{
    assert(local_type >= 0 && local_type < fit_local_types);
    unsigned char message[longest_message];
    unsigned char* at = message;
    *at++ = static_cast<unsigned char>(definition_flag | local_type);
    *at++ = 0;
    *at++ = little_endian;
    at = fit_put_bytes(at, layout.global_message(), 2);
    *at++ = static_cast<unsigned char>(layout.field_count());
    for (int i = 0; i < layout.field_count(); ++i) {
        const fit_field& field = layout.field(i);
        *at++ = field.number;
        *at++ = field.type.size;
        *at++ = field.type.number;
    }
    put(message, static_cast<std::size_t>(at - message));
    layouts[static_cast<std::size_t>(local_type)] = layout;
    defined_types |= 1u << local_type;
}

// A narrower field stores the value of the wider field before it.
int fit_encode_data(const fit_layout& layout, int local_type, const double* values, unsigned char* message)
{
    unsigned char* at = message;
    *at++ = static_cast<unsigned char>(local_type);
    int cannot_be_held = 0;
    std::int64_t scaled = fit_absent;
    for (int i = 0; i < layout.field_count(); ++i) {
        const fit_field_encoding& field = layout.encoding(i);
        if (!field.narrower)
            scaled = fit_scaled(layout.field(i), values[i]);
        at = fit_put_scaled(field, scaled, at, cannot_be_held);
    }
    return cannot_be_held;
}

int fit_encoder::write(int local_type, const double* values)
{
    assert(local_type >= 0 && local_type < fit_local_types && (defined_types >> local_type & 1));
    const fit_layout& layout = layouts[static_cast<std::size_t>(local_type)];
    unsigned char message[longest_message];
    const int cannot_be_held = fit_encode_data(layout, local_type, values, message);
    put(message, layout.data_size());
    return cannot_be_held;
}

void fit_encoder::write_encoded(const unsigned char* messages, std::size_t size)
{
    put(messages, size);
}

void fit_encoder::write_encoded(const unsigned char* messages, std::size_t size, std::uint16_t messages_crc)
{
    crc = fit_crc_combined(crc, messages_crc, size);
    written += size;
    out.write(reinterpret_cast<const char*>(messages), size);
}

bool fit_encoder::finish()
{
    unsigned char bytes[fit_crc_size];
    fit_put_bytes(bytes, crc, fit_crc_size);
    out.write(reinterpret_cast<const char*>(bytes), fit_crc_size);
    return written == announced;
}

// Every byte of the file before its CRC, the header included, goes through
// here, so the file CRC is ready when the last message is written.
void fit_encoder::put(const unsigned char* bytes, std::size_t size)
{
    crc = fit_crc(crc, bytes, size);
    written += size;
    out.write(reinterpret_cast<const char*>(bytes), size);
}
