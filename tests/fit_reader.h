// A small FIT decoder for the tests: it checks the header, its CRC, the data
// size and the file CRC, and gives the data messages in order with the raw
// values of their fields, so that a test can assert what a file holds. It
// reads messages with normal headers only, and reports any other file
// instead of reading it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A field's raw value as stored: signed types sign-extended, the others not.
struct fit_read_value {
    std::uint8_t base_type; // the byte that named the type in the definition
    std::int64_t raw;

    bool operator==(const fit_read_value& other) const { return base_type == other.base_type && raw == other.raw; }
};

struct fit_read_message {
    std::uint16_t global_message;
    int local_type;
    std::map<int, fit_read_value> fields; // by field number

    // The raw value of the field, if the message has it.
    std::optional<std::int64_t> raw(int field_number) const;
};

struct fit_read_file {
    int header_size = 0;
    int protocol_version = 0;
    int profile_version = 0;
    std::uint32_t data_size = 0;
    int definitions = 0;                    // definition messages read
    std::vector<fit_read_message> messages; // data messages, in file order
};

// Reads the bytes of a whole file into file. Returns an empty text when the
// file is sound, else what is wrong with it first; the messages read before
// it are kept.
std::string read_fit(const std::string& bytes, fit_read_file& file);

// The messages one per line, "global: field=raw field=raw ...", fields in
// order of their numbers, for comparing a file's content whole.
std::string fit_messages_text(const fit_read_file& file);
