/*
 * Picks the writer factory for the requested export format and passes it the workout and the
 * thread count.
 */
#include "workout_writer.h"

#include "csv_writer.h"
#include "fit_writer.h"
#include "svg_writer.h"
#include "tcx_writer.h"

std::unique_ptr<workout_writer> make_workout_writer(export_format format, const workout& source, unsigned thread_count)
{
    switch (format) {
    case export_format::csv:
        return make_csv_writer(source, thread_count);
    case export_format::tcx:
        return make_tcx_writer(source, thread_count);
    case export_format::svg:
        return make_svg_writer(source, thread_count);
    case export_format::fit:
        return make_fit_writer(source, thread_count);
    }
    // Reached only for a value outside the listed formats, which gives no writer.
    return nullptr;
}
