/*
 * Decodes a FIT file's bytes for the tests. read_fit first has read_header check the header
 * fields, the header CRC and that the file is exactly header, data and CRC long. It then checks
 * the file CRC over everything before it, and only then hands the data to a message_reader. The
 * reader walks the messages in order and keeps the latest definition for each of sixteen local
 * types. It turns each data message into a map from field number to raw value, using that
 * definition's byte order and sizes. The first fault stops reading and comes back as text, and
 * fit_messages_text prints what was read so it can be compared whole.
 */
#include "fit_reader.h"

#include <array>
#include <cstddef>

namespace {

// The only header length read_header accepts, and the offset where message_reader starts reading.
constexpr std::size_t header_size = 14;
constexpr std::size_t crc_size = 2;

// The CRC through its table of sixteen nibble steps, computed apart from the
// encoder's byte table so that the two check each other.
std::uint16_t nibble_crc(const std::string& bytes, std::size_t begin, std::size_t end)
{
    // Each step folds one 4-bit nibble into the CRC, the low nibble of a byte first and then the
    // high one, so two steps consume one byte.
    static const std::array<std::uint16_t, 16> table = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
        0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};
    std::uint16_t crc = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const unsigned byte = static_cast<unsigned char>(bytes[i]);
        crc = static_cast<std::uint16_t>((crc >> 4) ^ table[crc & 0xF] ^ table[byte & 0xF]);
        crc = static_cast<std::uint16_t>((crc >> 4) ^ table[crc & 0xF] ^ table[(byte >> 4) & 0xF]);
    }
    return crc;
}

// Least significant byte first, read from the top down: bytes 0x34 0x12 with size 2 give 0x12 and
// then 0x1234.
std::uint64_t little_endian_at(const std::string& bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// size always equals the size of one value of base_type, because read_definition refuses any other
// field.
struct field_definition {
    int number;
    std::size_t size;
    std::uint8_t base_type;
};

// defined stays false for a local type that has no definition yet, and read_data refuses data of
// such a type.
struct message_definition {
    bool defined = false;
    bool big_endian = false;
    std::uint16_t global_message = 0;
    std::vector<field_definition> fields;
};

// The size of one value of a base type; 0 for a type that is not known.
std::size_t base_type_size(std::uint8_t base_type)
{
    struct known_type {
        std::uint8_t number;
        std::size_t size;
    };
    // A linear search. A number that is not listed yields 0, and read_definition refuses a field
    // with that result.
    static const known_type known_types[] = {{0x00, 1}, {0x01, 1}, {0x02, 1}, {0x07, 1}, {0x0A, 1}, {0x0D, 1},
        {0x83, 2}, {0x84, 2}, {0x8B, 2}, {0x85, 4}, {0x86, 4}, {0x88, 4}, {0x8C, 4}, {0x89, 8}, {0x8E, 8}, {0x8F, 8},
        {0x90, 8}};
    for (const known_type& known : known_types) {
        if (known.number == base_type)
            return known.size;
    }
    return 0;
}

bool is_signed(std::uint8_t base_type)
{
    return base_type == 0x01 || base_type == 0x83 || base_type == 0x85 || base_type == 0x8E;
}

std::int64_t as_raw(std::uint64_t bits, std::size_t size, std::uint8_t base_type)
{
    if (!is_signed(base_type) || size == 0 || size >= 8)
        return static_cast<std::int64_t>(bits);
    // Sign extension by flip and subtract, for example size 2 and bits 0xFFFE: sign is 0x8000,
    // 0xFFFE ^ 0x8000 is 0x7FFE, and 0x7FFE - 0x8000 wraps to the pattern of -2.
    const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
    return static_cast<std::int64_t>((bits ^ sign) - sign);
}

// Reads the messages between the header and the file CRC.
class message_reader {
public:
    // Keeps references to file_bytes and target, so both must outlive the reader; read_fit uses it
    // only as a temporary.
    message_reader(const std::string& file_bytes, std::size_t data_end, fit_read_file& target)
        : bytes(file_bytes), end(data_end), file(target)
    {
    }

    std::string read_all()
    {
        while (at < end) {
            const std::string fault = read_message();
            if (!fault.empty())
                return fault + " (byte " + std::to_string(at) + ")";
        }
        return "";
    }

private:
    // Relies on at never passing end. A has check before each multi-byte take keeps this, and
    // without it the unsigned subtraction would wrap.
    bool has(std::size_t size) const { return end - at >= size; }

    std::uint64_t take(std::size_t size, bool big_endian)
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // For size 2 over bytes 0x12 0x34, big-endian reads 0x1234 and little-endian reads
            // 0x3412.
            const std::size_t index = big_endian ? at + i : at + size - 1 - i;
            value = value << 8 | static_cast<unsigned char>(bytes[index]);
        }
        at += size;
        return value;
    }

    std::string read_message()
    {
        // A byte is always there, since read_all calls this only while at < end.
        const auto head = static_cast<std::uint8_t>(take(1, false));
        if (head & 0x80)
            return "a compressed timestamp header, which this reader does not read";
        if (head & 0x10)
            return "a message header with its reserved bit set";
        // The low nibble picks one of the sixteen slots in definitions.
        const int local_type = head & 0x0F;
        if (head & 0x40)
            return (head & 0x20) ? "a definition with developer fields, which this reader does not read"
                                 : read_definition(local_type);
        return read_data(local_type);
    }

    std::string read_definition(int local_type)
    {
        // The five fixed bytes are a reserved byte, the architecture, two bytes of global message
        // number, and the field count.
        if (!has(5))
            return "a definition cut short";
        message_definition definition;
        take(1, false);
        const auto architecture = take(1, false);
        if (architecture > 1)
            return "a definition of byte order " + std::to_string(architecture);
        definition.big_endian = architecture == 1;
        // The global number is already in the byte order that the architecture byte just chose.
        definition.global_message = static_cast<std::uint16_t>(take(2, definition.big_endian));
        const auto count = static_cast<std::size_t>(take(1, false));
        // Three bytes per field: number, size, base type.
        if (!has(3 * count))
            return "a definition cut short";
        for (std::size_t i = 0; i < count; ++i) {
            const auto number = static_cast<int>(take(1, false));
            const auto size = static_cast<std::size_t>(take(1, false));
            const auto base_type = static_cast<std::uint8_t>(take(1, false));
            // This refuses both an unknown type and a size that is not exactly one value, such as
            // an array.
            if (base_type_size(base_type) == 0 || base_type_size(base_type) != size)
                return "field " + std::to_string(number) + " of message " + std::to_string(definition.global_message)
                    + " has base type " + std::to_string(base_type) + " and " + std::to_string(size)
                    + " bytes, not one value";
            definition.fields.push_back({number, size, base_type});
        }
        definition.defined = true;
        // This replaces any earlier definition of this local type. Messages already read keep
        // their values, and later data use this layout.
        definitions[static_cast<std::size_t>(local_type)] = definition;
        ++file.definitions;
        return "";
    }

    std::string read_data(int local_type)
    {
        const message_definition& definition = definitions[static_cast<std::size_t>(local_type)];
        if (!definition.defined)
            return "data of local type " + std::to_string(local_type) + ", which is not defined";
        fit_read_message message{definition.global_message, local_type, {}};
        for (const field_definition& field : definition.fields) {
            if (!has(field.size))
                return "a data message cut short";
            const std::uint64_t bits = take(field.size, definition.big_endian);
            // If a definition repeats a field number, the later value overwrites the earlier one
            // in the map.
            message.fields[field.number] = {field.base_type, as_raw(bits, field.size, field.base_type)};
        }
        file.messages.push_back(std::move(message));
        return "";
    }

    const std::string& bytes;
    std::size_t at = header_size;
    std::size_t end;
    fit_read_file& file;
    std::array<message_definition, 16> definitions;
};

std::string read_header(const std::string& bytes, fit_read_file& file)
{
    if (bytes.size() < header_size)
        return "the file is shorter than a header";
    // These are stored before they are checked, so after a header fault the caller still sees what
    // the header said.
    file.header_size = static_cast<unsigned char>(bytes[0]);
    file.protocol_version = static_cast<unsigned char>(bytes[1]);
    file.profile_version = static_cast<int>(little_endian_at(bytes, 2, 2));
    file.data_size = static_cast<std::uint32_t>(little_endian_at(bytes, 4, 4));
    if (file.header_size != static_cast<int>(header_size))
        return "a header of " + std::to_string(file.header_size) + " bytes";
    // The high nibble of the protocol byte must be 2.
    if (file.protocol_version >> 4 != 2)
        return "protocol version " + std::to_string(file.protocol_version >> 4);
    if (bytes.compare(8, 4, ".FIT") != 0)
        return "no \".FIT\" in the header";
    // The CRC covers bytes 0 to 11 and is stored little-endian in bytes 12 and 13.
    if (little_endian_at(bytes, 12, 2) != nibble_crc(bytes, 0, 12))
        return "a wrong header CRC";
    // Requiring the exact length also keeps the two file CRC bytes that read_fit reads inside the
    // string.
    if (bytes.size() != header_size + file.data_size + crc_size)
        return "data size " + std::to_string(file.data_size) + " in a file of " + std::to_string(bytes.size())
            + " bytes";
    return "";
}

} // namespace

std::optional<std::int64_t> fit_read_message::raw(int field_number) const
{
    const auto found = fields.find(field_number);
    if (found == fields.end())
        return std::nullopt;
    return found->second.raw;
}

std::string read_fit(const std::string& bytes, fit_read_file& file)
{
    // The reset keeps nothing from an earlier call, so counts and messages belong to these bytes
    // alone.
    file = fit_read_file{};
    std::string header_fault = read_header(bytes, file);
    if (!header_fault.empty())
        return header_fault;
    const std::size_t data_end = header_size + file.data_size;
    // This CRC spans the header as well as the data, from byte 0 up to data_end.
    if (little_endian_at(bytes, data_end, crc_size) != nibble_crc(bytes, 0, data_end))
        return "a wrong file CRC";
    // Messages read before a fault stay in file.
    return message_reader(bytes, data_end, file).read_all();
}

std::string fit_messages_text(const fit_read_file& file)
{
    // For example, a message of global number 7 with fields 2=-3 and 1=5 prints as "7: 1=5 2=-3",
    // because the map orders fields by number.
    std::string text;
    for (const fit_read_message& message : file.messages) {
        text += std::to_string(message.global_message) + ":";
        for (const auto& [number, value] : message.fields)
            text += " " + std::to_string(number) + "=" + std::to_string(value.raw);
        text += "\n";
    }
    return text;
}
