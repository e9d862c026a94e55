// The FIT encoder: each base type's range and invalid value, scales, offsets
// and rounding, the CRC, the sizes a writer adds up before it writes, the
// bytes of a small file, and a whole activity read back by the tests' own
// reader, which in turn reports every broken copy of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fit_encoder.h"
#include "fit_reader.h"
#include "fit_sample_activity.h"

namespace {

// An encoder writing into a text in memory.
class fit_encoder_test : public testing::Test {
protected:
    // The bytes written so far, the buffer flushed.
    const std::string& bytes()
    {
        // Flushing first makes written hold every byte the encoder has handed to out, so the size
        // differences the tests take are exact. A failed flush fails the test, but the text is
        // still returned.
        EXPECT_TRUE(out.flush());
        return written;
    }

    // Declared before sink, out and encoder because each of those is built from the member above
    // it, and members are constructed in declaration order, so this order must stay.
    std::string written;
    text_sink sink{written};
    output_buffer out{sink, 4096};
    fit_encoder encoder{out};
};

// Each int becomes one char, so the tests can spell an expected file as byte values from 0 to 255
// mixed with characters.
std::string as_bytes(const std::vector<int>& values)
{
    std::string text;
    for (const int value : values)
        text += static_cast<char>(value);
    return text;
}

// Fields are added in the order given, and the tests' value arrays for write follow that same
// order.
fit_layout layout_of(std::uint16_t message, const std::vector<fit_field>& fields)
{
    fit_layout layout(message);
    for (const fit_field& field : fields)
        layout.add(field);
    return layout;
}

// A field of each base type, with no scale or offset.
fit_field plain_field(const fit_base_type& type)
{
    return {1, type, 1, 0};
}

// One row of the table below: bits is the raw value fit_encode must give, and cannot_be_held is
// whether the value must be reported as out of its field's range.
struct encoding_case {
    const char* what;
    fit_field field;
    double value;
    std::uint32_t bits;
    bool cannot_be_held;
};

// Used by the last rows, which check that values that are not finite are reported.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Worked numbers for the scaled rows: altitude is stored as (metres + 500) * 5, so 112.4 gives
// 612.4 * 5 = 3062 and -500 gives 0. Speed is m/s * 1000, distance is metres * 100 (25.944 gives
// 2594.4, rounded to 2594), and elapsed time is s * 1000. A value out of range is stored as its
// type's invalid value, so -129 in a sint8 becomes 0x7F.
const encoding_case encoding_cases[] = {
    // Each base type at both ends of its range, at its invalid value and one
    // past each end.
    {"enum lowest", plain_field(fit_enum), 0, 0x00, false},
    {"enum highest", plain_field(fit_enum), 254, 0xFE, false},
    {"enum invalid", plain_field(fit_enum), 255, 0xFF, true},
    {"enum below", plain_field(fit_enum), -1, 0xFF, true},
    {"sint8 lowest", plain_field(fit_sint8), -128, 0x80, false},
    {"sint8 minus one", plain_field(fit_sint8), -1, 0xFF, false},
    {"sint8 highest", plain_field(fit_sint8), 126, 0x7E, false},
    {"sint8 invalid", plain_field(fit_sint8), 127, 0x7F, true},
    {"sint8 below", plain_field(fit_sint8), -129, 0x7F, true},
    {"uint8 lowest", plain_field(fit_uint8), 0, 0x00, false},
    {"uint8 highest", plain_field(fit_uint8), 254, 0xFE, false},
    {"uint8 invalid", plain_field(fit_uint8), 255, 0xFF, true},
    {"uint8 above", plain_field(fit_uint8), 256, 0xFF, true},
    {"uint8 below", plain_field(fit_uint8), -1, 0xFF, true},
    {"sint16 lowest", plain_field(fit_sint16), -32768, 0x8000, false},
    {"sint16 highest", plain_field(fit_sint16), 32766, 0x7FFE, false},
    {"sint16 invalid", plain_field(fit_sint16), 32767, 0x7FFF, true},
    {"sint16 below", plain_field(fit_sint16), -32769, 0x7FFF, true},
    {"uint16 highest", plain_field(fit_uint16), 65534, 0xFFFE, false},
    {"uint16 invalid", plain_field(fit_uint16), 65535, 0xFFFF, true},
    {"uint16 below", plain_field(fit_uint16), -1, 0xFFFF, true},
    {"sint32 lowest", plain_field(fit_sint32), -2147483648.0, 0x80000000, false},
    {"sint32 highest", plain_field(fit_sint32), 2147483646, 0x7FFFFFFE, false},
    {"sint32 invalid", plain_field(fit_sint32), 2147483647, 0x7FFFFFFF, true},
    {"sint32 below", plain_field(fit_sint32), -2147483649.0, 0x7FFFFFFF, true},
    {"uint32 highest", plain_field(fit_uint32), 4294967294.0, 0xFFFFFFFE, false},
    {"uint32 invalid", plain_field(fit_uint32), 4294967295.0, 0xFFFFFFFF, true},
    {"uint32 above", plain_field(fit_uint32), 4294967296.0, 0xFFFFFFFF, true},
    {"uint32 below", plain_field(fit_uint32), -1, 0xFFFFFFFF, true},
    // The z types keep 0 for "no value" and hold their top value.
    {"uint8z invalid", plain_field(fit_uint8z), 0, 0x00, true},
    {"uint8z lowest", plain_field(fit_uint8z), 1, 0x01, false},
    {"uint8z highest", plain_field(fit_uint8z), 255, 0xFF, false},
    {"uint8z above", plain_field(fit_uint8z), 256, 0x00, true},
    {"uint16z invalid", plain_field(fit_uint16z), 0, 0x0000, true},
    {"uint16z highest", plain_field(fit_uint16z), 65535, 0xFFFF, false},
    {"uint16z above", plain_field(fit_uint16z), 65536, 0x0000, true},
    {"uint32z invalid", plain_field(fit_uint32z), 0, 0x00000000, true},
    {"uint32z highest", plain_field(fit_uint32z), 4294967295.0, 0xFFFFFFFF, false},
    {"uint32z above", plain_field(fit_uint32z), 4294967296.0, 0x00000000, true},
    // Rounding to nearest, halves away from zero, before the range is
    // checked.
    {"rounded down", plain_field(fit_uint8), 2.4, 2, false},
    {"half rounded up", plain_field(fit_uint8), 2.5, 3, false},
    {"just below a half rounded down", plain_field(fit_uint8), 2.4999999999999996, 2, false},
    {"rounds to the top", plain_field(fit_uint8), 254.4, 0xFE, false},
    {"rounds to invalid", plain_field(fit_uint8), 254.5, 0xFF, true},
    {"rounds up to 0", plain_field(fit_uint8), -0.4, 0, false},
    {"half rounds below 0", plain_field(fit_uint8), -0.5, 0xFF, true},
    {"negative half away from zero", plain_field(fit_sint8), -2.5, 0xFD, false},
    // Scales and offsets of the fields the workout file writes.
    {"speed", fit_record::speed, 8.333, 8333, false},
    {"speed half a step", fit_record::speed, 1.0625, 1063, false},
    {"speed highest", fit_record::speed, 65.534, 65534, false},
    {"speed beyond its field", fit_record::speed, 70, 0xFFFF, true},
    {"enhanced speed holds it", fit_record::enhanced_speed, 70, 70000, false},
    {"speed negative", fit_record::speed, -0.001, 0xFFFF, true},
    {"altitude lowest", fit_record::altitude, -500, 0, false},
    {"altitude at sea level", fit_record::altitude, 0, 2500, false},
    {"altitude", fit_record::altitude, 112.4, 3062, false},
    {"altitude highest", fit_record::altitude, 12606.8, 65534, false},
    {"altitude beyond its field", fit_record::altitude, 12607, 0xFFFF, true},
    {"altitude below its field", fit_record::altitude, -500.2, 0xFFFF, true},
    {"enhanced altitude holds it", fit_record::enhanced_altitude, 12607, 65535, false},
    {"distance", fit_record::distance, 25.944, 2594, false},
    {"distance highest", fit_record::distance, 42949672.94, 4294967294, false},
    {"distance beyond its field", fit_record::distance, 42949672.95, 0xFFFFFFFF, true},
    {"elapsed time", fit_lap::total_elapsed_time, 3600.0004, 3600000, false},
    {"timestamp", fit_record::timestamp, 1079197530, 1079197530, false},
    {"heart rate highest", fit_record::heart_rate, 254, 254, false},
    {"heart rate too high", fit_record::heart_rate, 300, 0xFF, true},
    {"power negative", fit_record::power, -5, 0xFFFF, true},
    // An absent value is stored as invalid and not counted; one that is not
    // finite is counted.
    {"uint8 absent", plain_field(fit_uint8), fit_no_value, 0xFF, false},
    {"sint16 absent", plain_field(fit_sint16), fit_no_value, 0x7FFF, false},
    {"uint32z absent", plain_field(fit_uint32z), fit_no_value, 0, false},
    {"infinite", fit_record::distance, infinity, 0xFFFFFFFF, true},
    {"minus infinite", fit_record::altitude, -infinity, 0xFFFF, true},
};

// The loop uses EXPECT, so every row is checked even after one fails, and SCOPED_TRACE names the
// failing row.
TEST(fit_encode, each_value_is_stored_at_its_scale_and_offset_or_as_invalid)
{
    for (const encoding_case& row : encoding_cases) {
        SCOPED_TRACE(row.what);
        // Example of the rounding: "speed half a step" is 1.0625 * 1000 = 1062.5 exactly, which
        // rounds away from zero to 1063.
        const fit_raw_value raw = fit_encode(row.field, row.value);
        EXPECT_EQ(raw.bits, row.bits);
        EXPECT_EQ(raw.cannot_be_held, row.cannot_be_held);
    }
}

TEST(fit_crc, gives_the_check_value_of_its_kind_and_continues_across_pieces)
{
    // "123456789" is the usual check input for the CRC-16 with reflected polynomial 0xA001 and
    // start 0, whose check value is 0xBB3D.
    const std::string check = "123456789";
    const auto* data = reinterpret_cast<const unsigned char*>(check.data());
    // No bytes give back the CRC passed in, here 0.
    EXPECT_EQ(fit_crc(0, data, 0), 0);
    EXPECT_EQ(fit_crc(0, data, check.size()), 0xBB3D);
    // Passing the CRC of the first 4 bytes as the start for the last 5 gives the CRC of all 9, so
    // a CRC can be carried across pieces.
    EXPECT_EQ(fit_crc(fit_crc(0, data, 4), data + 4, 5), 0xBB3D);
    // Bytes followed by their own CRC, least significant byte first, have
    // the CRC 0: what a reader checks a whole file with.
    const unsigned char with_crc[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x3D, 0xBB};
    // 0x3D, 0xBB is 0xBB3D with its low byte first.
    EXPECT_EQ(fit_crc(0, with_crc, sizeof with_crc), 0);
}

// The CRC a bit at a time, as its definition reads.
std::uint16_t crc_bit_by_bit(const std::string& text)
{
    // Reflected form: each byte is XORed into the low 8 bits, then 8 shifts right, each followed
    // by an XOR with 0xA001 when the bit shifted out was 1.
    unsigned crc = 0;
    for (const char c : text) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    // The value never exceeds 16 bits, because it starts at 0 and only shifts right or XORs with
    // bytes and a 16-bit constant, so the cast loses nothing.
    return static_cast<std::uint16_t>(crc);
}

TEST(fit_crc, agrees_with_the_crc_bit_by_bit_for_every_length_and_every_split)
{
    std::string text;
    // The values step by 37 modulo 256. Because 37 is odd, all 40 bytes differ.
    for (int i = 0; i < 40; ++i)
        text += static_cast<char>(i * 37 + 11);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    // Every prefix length is tried, from the empty one to all 40 bytes.
    for (std::size_t size = 0; size <= text.size(); ++size) {
        SCOPED_TRACE(size);
        const std::uint16_t expected = crc_bit_by_bit(text.substr(0, size));
        EXPECT_EQ(fit_crc(0, data, size), expected);
        // Splits include 0 and size, so both an empty first piece and an empty second piece are
        // covered. ASSERT stops the test at the first bad split instead of reporting hundreds.
        for (std::size_t split = 0; split <= size; ++split)
            ASSERT_EQ(fit_crc(fit_crc(0, data, split), data + split, size - split), expected) << "split " << split;
    }
}

TEST(fit_crc, agrees_with_the_crc_bit_by_bit_for_long_pieces_taken_in_lanes)
{
    // Lengths around the shortest piece cut into lanes, lanes of whole steps
    // and not, started from a CRC other than 0.
    std::string text;
    // The i / 256 term shifts the pattern every 256 bytes, so the text does not repeat with a
    // period of 256.
    for (int i = 0; i < 100003; ++i)
        text += static_cast<char>(i * 131 + i / 256);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t size : {1023u, 1024u, 1025u, 1031u, 1032u, 1033u, 1055u, 4096u, 4127u, 65536u, 100003u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(fit_crc(0, data, size), crc_bit_by_bit(text.substr(0, size)));
        // Starting after the first 3 bytes means the second call begins from a nonzero CRC and
        // from an address 3 bytes on. It must still equal the bit-by-bit CRC of the same prefix.
        EXPECT_EQ(fit_crc(fit_crc(0, data, 3), data + 3, size - 3), crc_bit_by_bit(text.substr(0, size)));
    }
}

TEST(fit_crc, of_two_pieces_follows_from_theirs_for_every_split)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>(i * 53 + 7);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    // The CRC of all 300 bytes in one call, against which every split is compared.
    const std::uint16_t whole = fit_crc(0, data, text.size());
    for (std::size_t split = 0; split <= text.size(); ++split) {
        const std::uint16_t first = fit_crc(0, data, split);
        const std::uint16_t second = fit_crc(0, data + split, text.size() - split);
        // fit_crc_combined gets the two pieces' CRCs and the second piece's length. It must return
        // the CRC of the whole for every split from 0 to 300.
        ASSERT_EQ(fit_crc_combined(first, second, text.size() - split), whole) << "split " << split;
    }
    // A piece of zero bytes has the CRC 0, and moves the CRC before it on.
    const std::string zeros(100000, '\0');
    const auto* zero_data = reinterpret_cast<const unsigned char*>(zeros.data());
    // The zeros' own CRC is 0, so only their length can move 0xBB3D on. The result must match
    // running fit_crc over the 100000 zeros from 0xBB3D.
    EXPECT_EQ(fit_crc_combined(0xBB3D, 0, zeros.size()), fit_crc(0xBB3D, zero_data, zeros.size()));
}

// A layout with the byte counts expected for its definition message and for one data message.
struct size_case {
    const char* what;
    fit_layout layout;
    std::size_t definition_size;
    std::size_t data_size;
};

TEST_F(fit_encoder_test, each_message_has_the_size_its_layout_tells)
{
    // Worked sizes: a definition is 6 bytes plus 3 per field (nine fields give 6 + 27 = 33). A
    // data message is 1 byte plus its fields' widths, so a single one-byte field gives 2.
    const size_case cases[] = {
        {"no field", fit_layout(fit_event::message), 6, 1},
        {"one byte", layout_of(fit_event::message, {fit_event::event}), 9, 2},
        {"file_id",
            layout_of(fit_file_id::message,
                {fit_file_id::type, fit_file_id::manufacturer, fit_file_id::product, fit_file_id::time_created}),
            18, 10},
        {"full record",
            layout_of(fit_record::message,
                {fit_record::timestamp, fit_record::heart_rate, fit_record::cadence, fit_record::enhanced_speed,
                    fit_record::speed, fit_record::enhanced_altitude, fit_record::altitude, fit_record::power,
                    fit_record::distance}),
            33, 25},
    };
    // A single array long enough for every layout below, so write always has a value for each
    // field.
    const std::vector<double> values(most_fit_fields, 1.0);
    for (const size_case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.layout.definition_size(), row.definition_size);
        EXPECT_EQ(row.layout.data_size(), row.data_size);
        // Sizes are measured as differences, since all cases write into the same fixture text one
        // after another.
        const std::size_t before = bytes().size();
        // Local type 3 is defined again for each case, each definition replacing the one before.
        encoder.define(3, row.layout);
        EXPECT_EQ(bytes().size() - before, row.definition_size);
        encoder.write(3, values.data());
        EXPECT_EQ(bytes().size() - before, row.definition_size + row.data_size);
    }
}

// The file that fit-file-parser reads, with its CRCs checked, as one record
// at 2024-03-12T17:05:30Z: heart rate 150 bpm, altitude 112.4 m, speed
// 8.333 m/s.
TEST_F(fit_encoder_test, a_small_file_byte_for_byte)
{
    const fit_layout record = layout_of(
        fit_record::message, {fit_record::timestamp, fit_record::heart_rate, fit_record::altitude, fit_record::speed});
    // The announced data size is the definition plus one record, 18 + 10 = 28 bytes, so the whole
    // file is 14 header bytes + 28 + 2 CRC bytes = 44.
    ASSERT_TRUE(encoder.begin(record.definition_size() + record.data_size()));
    encoder.define(0, record);
    const double values[] = {1079197530, 150, 112.4, 8.333};
    // The return is the count of values that could not be held. All four fit here: altitude
    // becomes (112.4 + 500) * 5 = 3062 and speed becomes 8333.
    EXPECT_EQ(encoder.write(0, values), 0);
    EXPECT_TRUE(encoder.finish());
    const std::string expected = as_bytes({
        0x0E, 0x20, 0x34, 0x08, 0x1C, 0x00, 0x00, 0x00, '.', 'F', 'I', 'T', 0xBB, 0x36, // header
        0x40, 0x00, 0x00, 0x14, 0x00, 0x04, // definition of local type 0: record, 4 fields
        0xFD, 0x04, 0x86, 0x03, 0x01, 0x02, 0x02, 0x02, 0x84, 0x06, 0x02, 0x84, //
        0x00, 0x5A, 0x3F, 0x53, 0x40, 0x96, 0xF6, 0x0B, 0x8D, 0x20,             // data of local type 0
        0x01, 0x0F,                                                             // file CRC
    });
    EXPECT_EQ(bytes(), expected);
}

TEST_F(fit_encoder_test, a_data_size_beyond_32_bits_is_refused_before_anything_is_written)
{
    // The header's data size holds 32 bits, so 2^32 is refused, and the empty text shows that
    // begin wrote no partial header.
    EXPECT_FALSE(encoder.begin(std::uint64_t{0xFFFFFFFF} + 1));
    EXPECT_EQ(bytes(), "");
    // The largest 32-bit size is accepted and appears at offsets 4 to 7 of the header, low byte
    // first.
    EXPECT_TRUE(encoder.begin(0xFFFFFFFF));
    EXPECT_EQ(bytes().substr(4, 4), as_bytes({0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(fit_encoder, finish_says_whether_the_messages_add_up_to_the_announced_size)
{
    const fit_layout event = layout_of(fit_event::message, {fit_event::event});
    // A double, because write takes its values as doubles.
    const double value = fit_event_timer;
    // The file announces room for exactly two events, so 1 message is too few and 3 are too many.
    for (const int messages : {1, 2, 3}) {
        SCOPED_TRACE(messages);
        std::string written;
        text_sink sink(written);
        output_buffer out(sink, 4096);
        // Each run builds its own text, sink, buffer and encoder, so the runs share no state.
        fit_encoder encoder(out);
        ASSERT_TRUE(encoder.begin(event.definition_size() + 2 * event.data_size()));
        encoder.define(0, event);
        for (int i = 0; i < messages; ++i)
            encoder.write(0, &value);
        // finish is true only when the messages written add up to the announced size.
        EXPECT_EQ(encoder.finish(), messages == 2);
        ASSERT_TRUE(out.flush());
        // The CRC is written all the same, over everything before it.
        EXPECT_EQ(fit_crc(0, reinterpret_cast<const unsigned char*>(written.data()), written.size()), 0);
    }
}

TEST_F(fit_encoder_test, write_counts_the_values_that_cannot_be_held_and_stores_them_as_invalid)
{
    const fit_layout record = layout_of(fit_record::message,
        {fit_record::heart_rate, fit_record::cadence, fit_record::speed, fit_record::enhanced_speed,
            fit_record::power});
    ASSERT_TRUE(encoder.begin(record.definition_size() + 2 * record.data_size()));
    encoder.define(0, record);
    // Counted: heart rate 300 (above 254), speed 70 (above 65.534) and power -5 (negative), which
    // makes 3. The absent cadence is stored as invalid without counting, and enhanced speed holds
    // 70 as 70000.
    const double beyond[] = {300, fit_no_value, 70, 70, -5};
    EXPECT_EQ(encoder.write(0, beyond), 3);
    // Every value here lies within its field's range, including speed at its highest, 65.534.
    const double held[] = {254, 0, 65.534, 70, 0};
    EXPECT_EQ(encoder.write(0, held), 0);
    EXPECT_TRUE(encoder.finish());
    fit_read_file file;
    // read_fit returns an empty text when it reads the file without fault, and otherwise a
    // description of the fault.
    ASSERT_EQ(read_fit(bytes(), file), "");
    // The reader lists each message's fields in ascending field number, not in layout order.
    EXPECT_EQ(fit_messages_text(file),
        "20: 3=255 4=255 6=65535 7=65535 73=70000\n"
        "20: 3=254 4=0 6=65534 7=0 73=70000\n");
}

TEST_F(fit_encoder_test, a_narrower_field_beside_a_wider_one_leaves_out_without_counting)
{
    fit_layout record(fit_record::message);
    record.add(fit_record::enhanced_speed);
    // add_narrower marks a field whose out-of-range value is stored as invalid but not counted,
    // because the wider field added before it carries the value.
    record.add_narrower(fit_record::speed);
    record.add(fit_record::enhanced_altitude);
    record.add_narrower(fit_record::altitude);
    ASSERT_TRUE(encoder.begin(record.definition_size() + 3 * record.data_size()));
    encoder.define(0, record);
    // Held by both; held by the wider fields alone; held by neither, and
    // counted once each.
    const double both[] = {20, 20, 100, 100};
    // 70 m/s is beyond speed but held by enhanced speed as 70000. 13000 m is beyond altitude's
    // 12606.8, but enhanced altitude stores (13000 + 500) * 5 = 67500.
    const double wider[] = {70, 70, 13000, 13000};
    const double neither[] = {-1, -1, -501, -501};
    EXPECT_EQ(encoder.write(0, both), 0);
    EXPECT_EQ(encoder.write(0, wider), 0);
    // -1 m/s and -501 m fit no field. Only the two wider fields count them, giving 2.
    EXPECT_EQ(encoder.write(0, neither), 2);
    EXPECT_TRUE(encoder.finish());
    fit_read_file file;
    ASSERT_EQ(read_fit(bytes(), file), "");
    // The first line traces the values: 100 m gives (100 + 500) * 5 = 3000, and 20 m/s gives
    // 20000.
    EXPECT_EQ(fit_messages_text(file),
        "20: 2=3000 6=20000 73=20000 78=3000\n"
        "20: 2=65535 6=65535 73=70000 78=67500\n"
        "20: 2=65535 6=65535 73=4294967295 78=4294967295\n");
}

TEST_F(fit_encoder_test, messages_written_with_their_own_crc_give_the_same_file)
{
    const fit_layout record = layout_of(fit_record::message, {fit_record::timestamp, fit_record::heart_rate});
    const double samples[][2] = {{1000, 120}, {1001, 121}, {1002, 122}};
    // Three data messages of local type 1, encoded one after another into a single block.
    std::vector<unsigned char> block(3 * record.data_size());
    for (int i = 0; i < 3; ++i)
        fit_encode_data(record, 1, samples[i], block.data() + i * record.data_size());
    std::string with_crc;
    {
        text_sink with_crc_sink(with_crc);
        output_buffer with_crc_out(with_crc_sink, 4096);
        fit_encoder with_crc_encoder(with_crc_out);
        ASSERT_TRUE(with_crc_encoder.begin(record.definition_size() + block.size()));
        with_crc_encoder.define(1, record);
        // The third argument is the CRC of these bytes alone. The encoder must fold such piece
        // CRCs into the file CRC with the same result as computing it itself.
        with_crc_encoder.write_encoded(block.data(), record.data_size(), fit_crc(0, block.data(), record.data_size()));
        // The remaining two records, handed over as one piece with their own CRC.
        const std::size_t rest = block.size() - record.data_size();
        with_crc_encoder.write_encoded(
            block.data() + record.data_size(), rest, fit_crc(0, block.data() + record.data_size(), rest));
        EXPECT_TRUE(with_crc_encoder.finish());
        // Flushed inside the block, so with_crc is complete before it is compared below.
        ASSERT_TRUE(with_crc_out.flush());
    }
    ASSERT_TRUE(encoder.begin(record.definition_size() + block.size()));
    encoder.define(1, record);
    // Without a CRC argument, the encoder computes the CRC of the block itself.
    encoder.write_encoded(block.data(), block.size());
    EXPECT_TRUE(encoder.finish());
    EXPECT_EQ(with_crc, bytes());
    fit_read_file file;
    // The reader checks the CRCs, so it must also accept the file built from piece CRCs.
    EXPECT_EQ(read_fit(with_crc, file), "");
}

TEST_F(fit_encoder_test, messages_encoded_apart_are_written_as_write_writes_them)
{
    const fit_layout record = layout_of(
        fit_record::message, {fit_record::timestamp, fit_record::heart_rate, fit_record::altitude, fit_record::power});
    // The second sample has heart rate 300 and power -1, which cannot be held, hence the count of
    // 2 below.
    const double samples[][4] = {{1000, 120, 112.4, 250}, {1001, 300, 112.6, -1}, {1002, 122, 113, 0}};
    std::string apart;
    {
        text_sink apart_sink(apart);
        output_buffer apart_out(apart_sink, 4096);
        fit_encoder apart_encoder(apart_out);
        ASSERT_TRUE(apart_encoder.begin(record.definition_size() + 3 * record.data_size()));
        apart_encoder.define(2, record);
        std::vector<unsigned char> block(3 * record.data_size());
        int cannot_be_held = 0;
        for (int i = 0; i < 3; ++i)
            cannot_be_held += fit_encode_data(record, 2, samples[i], block.data() + i * record.data_size());
        EXPECT_EQ(cannot_be_held, 2);
        // The whole pre-encoded block is written in a single call.
        apart_encoder.write_encoded(block.data(), block.size());
        EXPECT_TRUE(apart_encoder.finish());
        ASSERT_TRUE(apart_out.flush());
    }
    ASSERT_TRUE(encoder.begin(record.definition_size() + 3 * record.data_size()));
    encoder.define(2, record);
    for (const auto& sample : samples)
        encoder.write(2, sample);
    EXPECT_TRUE(encoder.finish());
    // Equal bytes show that fit_encode_data followed by write_encoded gives the same file as
    // write.
    EXPECT_EQ(apart, bytes());
}

TEST_F(fit_encoder_test, each_local_type_keeps_its_layout_until_it_is_defined_again)
{
    const fit_layout event = layout_of(fit_event::message, {fit_event::timestamp, fit_event::event_type});
    const fit_layout record = layout_of(fit_record::message, {fit_record::heart_rate});
    const fit_layout lap = layout_of(fit_lap::message, {fit_lap::message_index});
    // The announced size sums all three definitions, two events, two records and one lap.
    ASSERT_TRUE(encoder.begin(event.definition_size() + record.definition_size() + lap.definition_size()
        + 2 * event.data_size() + 2 * record.data_size() + lap.data_size()));
    encoder.define(0, event);
    encoder.define(15, record);
    const double start[] = {1000, fit_event_type_start};
    const double stop[] = {1060, fit_event_type_stop_all};
    const double heart_rates[] = {120, 121};
    // Writes alternate between local types 0 and 15, each encoded with the layout defined for it.
    encoder.write(0, start);
    encoder.write(15, &heart_rates[0]);
    encoder.write(0, stop);
    encoder.write(15, &heart_rates[1]);
    // Defining 0 again as a lap replaces the event layout for later writes, while the messages
    // already written keep theirs.
    encoder.define(0, lap);
    const double first_lap = 0;
    encoder.write(0, &first_lap);
    EXPECT_TRUE(encoder.finish());
    fit_read_file file;
    ASSERT_EQ(read_fit(bytes(), file), "");
    // Three definition messages are read back: event, record and then lap.
    EXPECT_EQ(file.definitions, 3);
    EXPECT_EQ(fit_messages_text(file),
        "21: 1=0 253=1000\n"
        "20: 3=120\n"
        "21: 1=4 253=1060\n"
        "20: 3=121\n"
        "19: 254=0\n");
}

TEST(fit_sample_activity, reads_back_whole_in_the_order_written)
{
    fit_read_file file;
    // The sample activity must read without a fault.
    ASSERT_EQ(read_fit(sample_activity_bytes(), file), "");
    EXPECT_EQ(file.header_size, 14);
    EXPECT_EQ(file.protocol_version, 0x20);
    EXPECT_EQ(file.profile_version, fit_profile_version);
    // Six definition messages appear in the whole sample activity.
    EXPECT_EQ(file.definitions, 6);
    // Times are seconds after 1989-12-31T00:00:00Z: 1079197530 is
    // 2024-03-12T17:05:30Z.
    EXPECT_EQ(fit_messages_text(file),
        "0: 0=4 1=255 2=1 4=1079197530\n"
        "21: 0=0 1=0 253=1079197530\n"
        "20: 2=3062 3=120 4=90 5=0 6=8333 7=250 73=8333 78=3062 253=1079197530\n"
        "20: 2=3063 3=125 4=91 5=833 6=8611 7=260 73=8611 78=3063 253=1079197531\n"
        "20: 2=3065 3=130 4=92 5=1694 6=9000 7=270 73=9000 78=3065 253=1079197532\n"
        "21: 0=0 1=4 253=1079197532\n"
        "21: 0=0 1=0 253=1079197592\n"
        "20: 2=3066 3=255 4=80 5=2594 6=6250 7=0 73=6250 78=3066 253=1079197592\n"
        "20: 2=3060 3=128 4=85 5=3219 6=7500 7=200 73=7500 78=3060 253=1079197593\n"
        "20: 2=3059 3=131 4=88 5=3969 6=7777 7=210 73=7777 78=3059 253=1079197594\n"
        "19: 0=9 1=1 2=1079197530 7=3000 8=3000 9=2594 15=125 16=130 253=1079197533 254=0\n"
        "19: 0=9 1=1 2=1079197592 7=3000 8=3000 9=2153 15=130 16=131 253=1079197595 254=1\n"
        "18: 0=8 1=1 2=1079197530 5=2 7=65000 8=6000 9=4747 14=7912 15=9000 16=127 17=131 18=89 19=92 20=238 "
        "21=270 25=0 26=2 124=7912 125=9000 253=1079197595 254=0\n"
        "34: 0=6000 1=1 2=0 3=26 4=1 5=1079201195 253=1079197595\n");
}

TEST(fit_reader, reports_every_cut_and_every_flipped_bit_of_a_sound_file)
{
    const std::string sound = sample_activity_bytes();
    fit_read_file file;
    // Every length shorter than the whole file, the empty one included, must be reported as a
    // fault.
    for (std::size_t size = 0; size < sound.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_NE(read_fit(sound.substr(0, size), file), "");
    }
    // Each of the 8 bits of every byte is flipped one at a time, and read_fit must report each
    // flip, whichever of its checks catches it.
    for (std::size_t at = 0; at < sound.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string broken = sound;
            broken[at] = static_cast<char>(broken[at] ^ (1 << bit));
            // ADD_FAILURE lets the message name the byte and bit, and the loops go on to find
            // every flip that passes.
            if (read_fit(broken, file).empty())
                ADD_FAILURE() << "bit " << bit << " of byte " << at << " flipped reads as sound";
        }
    }
}

TEST(fit_reader, tells_what_is_wrong_with_a_file_it_cannot_read)
{
    const std::string sound = sample_activity_bytes();
    std::string long_data_size = sound;
    // Byte 4 is the low byte of the header's data size, as the 32-bit test shows, so adding 1
    // announces 502 bytes. The fault expected is the header CRC.
    long_data_size[4] = static_cast<char>(long_data_size[4] + 1);
    struct broken_case {
        const char* what;
        std::string bytes;
        const char* fault;
    };
    // Worked sizes: the sample is 14 header bytes + 501 data bytes + 2 CRC bytes = 517. Dropping
    // the CRC leaves 515, and the header alone is 14.
    const broken_case cases[] = {
        {"empty", "", "the file is shorter than a header"},
        {"header only", sound.substr(0, 14), "data size 501 in a file of 14 bytes"},
        {"no file CRC", sound.substr(0, sound.size() - 2), "data size 501 in a file of 515 bytes"},
        {"another header size", std::string(1, '\x0C') + sound.substr(1), "a header of 12 bytes"},
        {"another signature", sound.substr(0, 8) + ".FTT" + sound.substr(12), "no \".FIT\" in the header"},
        {"data size changed", long_data_size, "a wrong header CRC"},
    };
    for (const broken_case& row : cases) {
        SCOPED_TRACE(row.what);
        fit_read_file file;
        // The fault text is compared exactly, so any change in read_fit's wording must change
        // these rows too.
        EXPECT_EQ(read_fit(row.bytes, file), row.fault);
    }
}

} // namespace
