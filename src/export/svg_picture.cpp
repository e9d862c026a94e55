/*
 * Draws a workout into one SVG text through a picture object built for each call. The constructor
 * works everything out before any drawing. Each member is built from those declared above it:
 * panels from the series, then the time axis, the traced samples of each panel, the join marks and
 * their label rows, and the ticks. The layout follows from the counts of label rows, panels, date
 * lines and parts, and the document needs the layout's height. draw then writes the elements in
 * painting order, because later SVG elements cover earlier ones.
 */
#include "svg_picture.h"

#include <algorithm>

#include "svg_captions.h"
#include "svg_document.h"
#include "svg_layout.h"
#include "svg_series.h"
#include "svg_text.h"
#include "svg_time_axis.h"
#include "svg_tracing.h"

namespace {

constexpr char join_colour[] = "#555";
constexpr char overlap_colour[] = "#e6550d";
constexpr char pause_colour[] = "#e3e3e3";
constexpr char grid_colour[] = "#e6e6e6";
constexpr char frame_colour[] = "#999";
constexpr char text_colour[] = "#222";
constexpr double left_margin = 16;
// Grid values and the "sample" word end 6 px left of the plot.
constexpr double value_label_right = picture_size::plot_left - 6;
constexpr double caption_x = 22;
constexpr double lap_mark_height = 6;

// One for each part after the first in placed order, at the x where that part's first time falls
// on the axis.
struct join_mark {
    double x = 0;
    std::string label;
    bool overlap = false;
};

std::vector<join_mark> joins_of(const workout& source, const time_axis& axis)
{
    std::vector<join_mark> joins;
    const std::vector<placed_part>& placed = source.placed_parts();
    // The loop starts at 1 because the first placed part has no join before it. placed[i].part
    // gives that part's index in parts().
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const joined_part& part = source.parts()[placed[i].part];
        joins.push_back({axis.x_of(placed[i].first_time), join_label_of(source, placed[i].part), part.overlap});
    }
    return joins;
}

std::vector<placed_label> labels_of(const std::vector<join_mark>& joins)
{
    std::vector<double> xs;
    std::vector<double> widths;
    for (const join_mark& join : joins) {
        xs.push_back(join.x);
        // The width is estimated from the character count, not measured: 20 characters give 20 ×
        // 6.6 = 132 px. shown_characters counts by the same rule that append_xml_text writes by.
        widths.push_back(static_cast<double>(shown_characters(join.label)) * picture_size::label_character_width);
    }
    return place_labels(xs, widths);
}

// Decides whether the layout keeps a second line of labels under the ticks.
bool has_dates(const std::vector<axis_tick>& ticks)
{
    return std::any_of(ticks.begin(), ticks.end(), [](const axis_tick& tick) { return !tick.date.empty(); });
}

class picture {
public:
    // Members are initialised in their declaration order. Each initialiser reads only members
    // declared above it, so reordering the declarations would make one read a member that is not
    // built yet.
    picture(const workout& workout_source, unsigned thread_count)
        : source(workout_source)
        , panels(panels_of(workout_source.series()))
        , axis(workout_source, picture_size::plot_left, picture_size::plot_right)
        , traces(trace_workout(workout_source, axis, panels, thread_count))
        , joins(joins_of(workout_source, axis))
        , labels(labels_of(joins))
        , ticks(axis.ticks())
        , layout(lay_out(rows_taken(labels), panels.size(), has_dates(ticks), workout_source.parts().size()))
        , document(picture_size::width, layout.height)
    {
    }

    // Pause bands go under the panels so that the traces show over them. Pause lengths come after
    // the panels so that the grid lines do not cross their text. Call this only once, because
    // finish moves the text out.
    std::string draw()
    {
        draw_title();
        draw_pauses();
        for (std::size_t i = 0; i < panels.size(); ++i)
            draw_panel(i);
        draw_pause_lengths();
        draw_joins();
        draw_lap_ends();
        draw_axis();
        draw_part_lines();
        return document.finish();
    }

private:
    void draw_title()
    {
        const std::string title = title_of(source);
        // The title element names the document, and the same text is drawn again as the visible
        // bold title. The white rect gives the picture an opaque background.
        document.start("title").text(title, "title");
        document.start("rect").attribute("width", picture_size::width).attribute("height", layout.height);
        document.attribute("fill", "#fff").end_empty();
        document.start("text").attribute("class", "title").attribute("x", left_margin);
        document.attribute("y", layout.title_baseline).attribute("font-size", 16).attribute("font-weight", "bold");
        document.attribute("fill", text_colour).text(title, "text");
    }

    void draw_pauses()
    {
        const double top = layout.panels_top();
        const double bottom = layout.panels_bottom();
        for (const workout_pause& pause : source.pauses()) {
            const double from = axis.x_of(pause.stopped);
            document.start("rect").attribute("class", "pause").attribute("x", from).attribute("y", top);
            document.attribute("width", pause_width(pause)).attribute("height", bottom - top);
            document.attribute("fill", pause_colour).end_empty();
        }
    }

    // A band is at least a pixel wide, so that a short pause still shows.
    double pause_width(const workout_pause& pause) const
    {
        return std::max(axis.x_of(pause.resumed) - axis.x_of(pause.stopped), 1.0);
    }

    // Drawn over the panels' grid lines, which cross the bands.
    void draw_pause_lengths()
    {
        const double middle = (layout.panels_top() + layout.panels_bottom()) / 2;
        for (const workout_pause& pause : source.pauses()) {
            // After the rotation the letters stand left of x, so the shift of 4 brings them near
            // the middle of the band.
            const double x = axis.x_of(pause.stopped) + pause_width(pause) / 2 + 4;
            draw_vertical_label("pause-length", x, middle, "pause " + duration_text(pause.length()), true);
        }
    }

    // A label across a narrow band runs into the lines beside it; a white
    // outline drawn first keeps its letters readable.
    void draw_vertical_label(const char* kind, double x, double y, const std::string& label, bool outlined = false)
    {
        // Rotating about (x, y) itself leaves the anchor point where x and y put it. The text then
        // reads from bottom to top.
        const std::string rotation = "rotate(-90 " + number_text(x) + " " + number_text(y) + ")";
        // The outline is drawn first, so the filled text paints over its white stroke.
        for (const bool outline : {true, false}) {
            if (outline && !outlined)
                continue;
            document.start("text").attribute("class", outline ? "outline" : kind).attribute("x", x).attribute("y", y);
            document.attribute("transform", rotation).attribute("text-anchor", "middle").attribute("font-size", 11);
            if (outline)
                draw_outline();
            else
                document.attribute("fill", text_colour);
            document.text(label, "text");
        }
    }

    void draw_outline()
    {
        document.attribute("fill", "#fff").attribute("stroke", "#fff").attribute("stroke-width", 3);
        document.attribute("stroke-linejoin", "round");
    }

    static std::string number_text(double value)
    {
        std::string text;
        append_svg_number(text, value);
        return text;
    }

    void draw_panel(std::size_t index)
    {
        const panel_series& series = panels[index];
        const panel_box& box = layout.panels[index];
        const series_trace& trace = traces[index];
        // A panel with no readings still gets a scale. For a whole-number series, round_scale(0,
        // 0) gives 0 to 2 in steps of 1, so the grid and frame still show.
        const value_scale scale = trace.empty() ? round_scale(0, 0, series.whole_numbers)
                                                : round_scale(trace.lowest(), trace.highest(), series.whole_numbers);
        document.start("g").attribute("class", "panel").attribute("id", id_of(series.kind)).end_start();
        draw_grid(box, scale);
        draw_vertical_label("caption", caption_x, (box.top + box.bottom) / 2, series.name + " (" + series.unit + ")");
        // The trace path is written whether or not the trace is empty, so every panel has the same
        // elements.
        if (trace.empty())
            draw_no_readings(box);
        document.start("path").attribute("class", "trace").attribute("fill", "none");
        document.attribute("stroke", series.colour)
            .attribute("stroke-width", 1.2)
            .attribute("stroke-linejoin", "round");
        document.attribute("d", trace.path_data(picture_size::plot_left, box.bottom, box.bottom - box.top, scale));
        document.end_empty().close("g");
    }

    static const char* id_of(drawn_series kind)
    {
        switch (kind) {
        case drawn_series::heart_rate:
            return "heart-rate";
        case drawn_series::speed:
            return "speed";
        case drawn_series::cadence:
            return "cadence";
        case drawn_series::altitude:
            return "altitude";
        case drawn_series::power:
            return "power";
        }
        // Each of the five kinds returns inside the switch. This is reached only for a value
        // outside them.
        return "";
    }

    // Grid lines at the scale's round values and at the axis' ticks, the
    // values beside them, and the panel's frame.
    void draw_grid(const panel_box& box, const value_scale& scale)
    {
        std::string lines;
        const double height = box.bottom - box.top;
        for (const double value : scale.grid_values()) {
            // The value's place between low and high, measured up from the bottom. For a scale of
            // 100 to 180 and a box from 76 to 196, the value 140 lands at 196 − 40/80 × 120 = 136.
            const double y = box.bottom - (value - scale.low) / (scale.high - scale.low) * height;
            lines += "M" + number_text(picture_size::plot_left) + " " + number_text(y) + "H"
                + number_text(picture_size::plot_right);
            document.start("text").attribute("class", "value").attribute("x", value_label_right);
            // Moving the 11 px text 4 px down puts its middle roughly on the line.
            document.attribute("y", y + 4).attribute("text-anchor", "end").attribute("font-size", 11);
            document.attribute("fill", text_colour).text(decimal_text(value, scale.decimals), "text");
        }
        // The tick lines share the path of the value lines, so one path element holds the panel's
        // whole grid.
        for (const axis_tick& tick : ticks)
            lines += "M" + number_text(tick.x) + " " + number_text(box.top) + "V" + number_text(box.bottom);
        document.start("path").attribute("class", "grid").attribute("stroke", grid_colour);
        document.attribute("d", lines).end_empty();
        document.start("rect").attribute("class", "frame").attribute("x", picture_size::plot_left);
        document.attribute("y", box.top);
        document.attribute("width", picture_size::plot_right - picture_size::plot_left).attribute("height", height);
        document.attribute("fill", "none").attribute("stroke", frame_colour).end_empty();
    }

    void draw_no_readings(const panel_box& box)
    {
        document.start("text").attribute("class", "no-readings");
        document.attribute("x", (picture_size::plot_left + picture_size::plot_right) / 2);
        document.attribute("y", (box.top + box.bottom) / 2).attribute("text-anchor", "middle");
        document.attribute("fill", text_colour).text("no readings", "text");
    }

    // Each label is drawn twice, first as a white outline, so that a join
    // line that passes through it does not hide its letters.
    void draw_joins()
    {
        for (std::size_t i = 0; i < joins.size(); ++i) {
            const join_mark& join = joins[i];
            const placed_label& label = labels[i];
            const char* colour = join.overlap ? overlap_colour : join_colour;
            // 11 px above the baseline is the label text height, so the line starts at the top of
            // its label's row and runs down through all the panels.
            const double top = layout.label_baseline(label.row) - 11;
            document.start("line").attribute("class", join.overlap ? "join overlap" : "join");
            document.attribute("x1", join.x).attribute("y1", top).attribute("x2", join.x);
            document.attribute("y2", layout.panels_bottom()).attribute("stroke", colour).end_empty();
        }
        // All lines are drawn before any label, so no join's line crosses another join's label.
        for (std::size_t i = 0; i < joins.size(); ++i) {
            draw_join_label(joins[i], labels[i], true);
            draw_join_label(joins[i], labels[i], false);
        }
    }

    void draw_join_label(const join_mark& join, const placed_label& label, bool outline)
    {
        document.start("text").attribute("class", outline ? "outline" : "join-label");
        document.attribute("x", label.x).attribute("y", layout.label_baseline(label.row)).attribute("font-size", 11);
        // Right of the line, x is where the label starts. Left of it, text-anchor end makes x its
        // end, as place_labels measured it.
        if (label.left_of_line)
            document.attribute("text-anchor", "end");
        if (outline) {
            draw_outline();
        } else {
            document.attribute("fill", join.overlap ? overlap_colour : join_colour);
        }
        document.text(join.label, "text");
    }

    // A small triangle above the first panel, pointing down at each lap's
    // end. The lap that the samples after the last end form ends nowhere.
    void draw_lap_ends()
    {
        std::string marks;
        const double top = layout.panels_top();
        // The axis must have at least one piece. A lap that ends past the axis is clamped to the
        // axis' right end, so its mark stays on the plot.
        const long long axis_end = axis.pieces().back().to;
        for (const workout_lap& lap : source.laps()) {
            if (lap.table_lap < 0)
                continue;
            const double x = axis.x_of(std::min(lap.ends_at, axis_end));
            // The triangle has its tip at (x, top). It goes up 6 px to 3.5 px left, then 7 px
            // right, and closes back to the tip.
            marks += "M" + number_text(x) + " " + number_text(top) + "l-3.5 -" + number_text(lap_mark_height) + "h7z";
        }
        // When no lap gets a mark, no path element is written.
        if (marks.empty())
            return;
        document.start("path").attribute("class", "lap-ends").attribute("fill", text_colour);
        document.attribute("d", marks).end_empty();
    }

    void draw_axis()
    {
        std::string marks;
        const double bottom = layout.panels_bottom();
        for (const axis_tick& tick : ticks) {
            marks += "M" + number_text(tick.x) + " " + number_text(bottom) + "v4";
            draw_tick_label(tick.x, layout.tick_baseline, tick.label);
            if (!tick.date.empty())
                draw_tick_label(tick.x, layout.date_baseline, tick.date);
        }
        document.start("path").attribute("class", "ticks").attribute("stroke", frame_colour);
        document.attribute("d", marks).end_empty();
        // Without times the ticks count samples, and the word "sample" stands to their left, where
        // the value labels end.
        if (!source.has_times()) {
            document.start("text").attribute("x", value_label_right).attribute("y", layout.tick_baseline);
            document.attribute("text-anchor", "end").attribute("font-size", 11).attribute("fill", text_colour);
            document.text("sample", "text");
        }
    }

    void draw_tick_label(double x, double y, const std::string& label)
    {
        document.start("text").attribute("class", "tick").attribute("x", x).attribute("y", y);
        document.attribute("text-anchor", "middle").attribute("font-size", 11).attribute("fill", text_colour);
        document.text(label, "text");
    }

    void draw_part_lines()
    {
        for (std::size_t i = 0; i < source.parts().size(); ++i) {
            // The same spacing as lay_out used, so the lines fill the room it left.
            const double y = layout.first_part_baseline + static_cast<double>(i) * picture_layout::part_line_height;
            document.start("text").attribute("class", "part").attribute("x", left_margin).attribute("y", y);
            // An overlapping part's line takes the same colour as its join.
            document.attribute("fill", source.parts()[i].overlap ? overlap_colour : text_colour);
            document.text(part_line_of(source, i), "text");
        }
    }

    const workout& source;
    const std::vector<panel_series> panels;
    const time_axis axis;
    const std::vector<series_trace> traces;
    const std::vector<join_mark> joins;
    const std::vector<placed_label> labels;
    const std::vector<axis_tick> ticks;
    const picture_layout layout;
    svg_document document;
};

} // namespace

std::string draw_workout(const workout& source, unsigned thread_count)
{
    // Everything is built and drawn again for each call; nothing is kept between calls.
    return picture(source, thread_count).draw();
}
