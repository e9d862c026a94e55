#include "svg_writer.h"

#include <string>

#include "svg_picture.h"

namespace {

// The picture is drawn whole before the output is created: it is small,
// and running out of memory while drawing then leaves no output behind.
class svg_writer final : public workout_writer {
public:
    svg_writer(const workout& source, unsigned thread_count) : picture(draw_workout(source, thread_count)) { }

    // A picture holds every value it is given: none is left out.
    long long write(output_buffer& out) override
    {
        out.write(picture.data(), picture.size());
        return 0;
    }

private:
    const std::string picture;
};

} // namespace

std::unique_ptr<workout_writer> make_svg_writer(const workout& source, unsigned thread_count)
{
    return std::make_unique<svg_writer>(source, thread_count);
}
