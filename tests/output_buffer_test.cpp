// The writer's buffer: text and numbers reach the sink whole and in order
// across piece boundaries, and a sink that fails is given nothing more.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "output_buffer.h"
#include "recording.h"

namespace {

// Takes the pieces it is handed, and fails from the piece numbered fail_from
// (counting from 0) on; calls counts the hand-offs, failed ones too.
class recording_sink final : public output_sink {
public:
    explicit recording_sink(int failing_piece = -1) : fail_from(failing_piece) { }
    bool take(const char* data, std::size_t size) override
    {
        ++calls;
        if (fail_from >= 0 && pieces >= fail_from)
            return false;
        ++pieces;
        text.append(data, size);
        return true;
    }

    std::string text;
    int pieces = 0;
    int calls = 0;

private:
    int fail_from;
};

// Writes rows, numbers of every width, texts and characters, long enough to
// cross many piece boundaries; expected gets what must come out.
void write_mixture(output_buffer& out, std::string& expected)
{
    const int row[sample_columns] = {INT_MIN, -1, 0, 99, 10000, INT_MAX};
    for (int i = 0; i < 200; ++i) {
        out.write_row(row, sample_columns);
        expected += "-2147483648\t-1\t0\t99\t10000\t2147483647\n";
        out.write_int(i * 997 - 50000);
        expected += std::to_string(i * 997 - 50000);
        out.write_text("key=");
        expected += "key=";
        out.write_char('\n');
        expected += '\n';
    }
}

TEST(output_buffer, everything_reaches_the_sink_whole_and_in_order_at_every_capacity)
{
    // 0 stands for the smallest buffer there is, that of one row.
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{73}, std::size_t{100}, std::size_t{4096}}) {
        SCOPED_TRACE(capacity);
        recording_sink sink;
        std::string expected;
        {
            output_buffer out(sink, capacity);
            write_mixture(out, expected);
            EXPECT_TRUE(out.flush());
        }
        EXPECT_EQ(sink.text, expected);
        EXPECT_GT(sink.pieces, capacity < 4096 ? 1 : 0);
    }
}

TEST(output_buffer, a_buffer_in_storage_of_the_callers_hands_on_the_same_text)
{
    char storage[100];
    recording_sink sink;
    std::string expected;
    {
        output_buffer out(sink, storage, sizeof storage);
        write_mixture(out, expected);
        EXPECT_TRUE(out.flush());
    }
    EXPECT_EQ(sink.text, expected);
    EXPECT_GT(sink.pieces, 1);
}

TEST(output_buffer, a_failed_hand_off_stops_every_later_one_and_is_reported)
{
    recording_sink sink(1);
    output_buffer out(sink, 0);
    std::string expected;
    write_mixture(out, expected);
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(sink.pieces, 1);
    EXPECT_EQ(sink.calls, 2);
    EXPECT_EQ(expected.compare(0, sink.text.size(), sink.text), 0);
    out.write_text("more");
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(sink.pieces, 1);
    EXPECT_EQ(sink.calls, 2);
}

TEST(output_buffer, large_pieces_go_to_the_sink_at_once_in_their_place)
{
    recording_sink sink;
    const std::string large(1000, 'x');
    {
        output_buffer out(sink, 4000);
        out.write_text("before ");
        out.write(large.data(), large.size());
        out.write_text(" after");
        EXPECT_EQ(sink.pieces, 2);
        EXPECT_TRUE(out.flush());
    }
    EXPECT_EQ(sink.text, "before " + large + " after");
    EXPECT_EQ(sink.pieces, 3);
}

TEST(output_buffer, a_large_piece_after_a_failed_hand_off_is_not_handed_on)
{
    recording_sink sink(0);
    output_buffer out(sink, 4000);
    const std::string large(1000, 'x');
    out.write_text("before ");
    out.write(large.data(), large.size());
    out.write(large.data(), large.size());
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.text, "");
}

} // namespace
