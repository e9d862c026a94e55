// An SVG document written element by element into a text: numbers as
// attribute values take them, and every text escaped.
#pragma once

#include <string>
#include <string_view>

// Appends a number as the document writes coordinates: rounded to one
// decimal, whole numbers without it.
void append_svg_number(std::string& out, double value);

class svg_document {
public:
    // Starts the document: the XML declaration and the opening svg element,
    // width by height pixels, its text in a generic sans-serif font.
    svg_document(double width, double height);

    // Starts an element: "<name"; the attributes follow.
    svg_document& start(std::string_view name);
    // An attribute with a number, at most one decimal, or a text.
    svg_document& attribute(std::string_view name, double value);
    svg_document& attribute(std::string_view name, std::string_view value);
    // Ends the element started last without content: "/>".
    svg_document& end_empty();
    // Ends the start of the element named last, whose children follow.
    svg_document& end_start();
    // Closes an element with children: "</name>".
    svg_document& close(std::string_view name);
    // Ends the element started last with text as its content.
    svg_document& text(std::string_view content, std::string_view name);

    // Closes the document and hands over its text.
    std::string finish();

private:
    void append_number(double value) { append_svg_number(written, value); }

    std::string written;
};
