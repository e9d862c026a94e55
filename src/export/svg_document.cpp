/*
 * Builds the SVG text by appending to one string. start writes an element's opening, attribute
 * calls add to it, and then one of end_empty, end_start or text ends it. An element ended with
 * end_start needs a matching close later. Nothing checks this order, so a skipped step writes
 * malformed XML. finish closes the svg element that the constructor left open and moves the text
 * out, so it is the last call.
 */
#include "svg_document.h"

#include "decimal_text.h"
#include "svg_text.h"

svg_document::svg_document(double width, double height)
{
    written = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    start("svg").attribute("xmlns", "http://www.w3.org/2000/svg").attribute("version", "1.1");
    attribute("width", width).attribute("height", height);
    // viewBox holds two numbers in one attribute, so it is written by hand. It matches width and
    // height, so one user unit is one pixel.
    written += " viewBox=\"0 0 ";
    append_number(width);
    written += ' ';
    append_number(height);
    written += '"';
    // end_start rather than end_empty keeps the svg element open until finish closes it.
    attribute("font-family", "sans-serif").attribute("font-size", 12).end_start();
}

svg_document& svg_document::start(std::string_view name)
{
    written += '<';
    written += name;
    return *this;
}

svg_document& svg_document::attribute(std::string_view name, double value)
{
    written += ' ';
    written += name;
    written += "=\"";
    append_number(value);
    written += '"';
    return *this;
}

svg_document& svg_document::attribute(std::string_view name, std::string_view value)
{
    written += ' ';
    written += name;
    written += "=\"";
    append_xml_text(written, value);
    written += '"';
    return *this;
}

svg_document& svg_document::end_empty()
{
    written += "/>\n";
    return *this;
}

svg_document& svg_document::end_start()
{
    written += ">\n";
    return *this;
}

svg_document& svg_document::close(std::string_view name)
{
    written += "</";
    written += name;
    written += ">\n";
    return *this;
}

// The element must have been started with the same name. The content is escaped and closed on the
// same line, so the element gets no child elements.
svg_document& svg_document::text(std::string_view content, std::string_view name)
{
    written += '>';
    append_xml_text(written, content);
    written += "</";
    written += name;
    written += ">\n";
    return *this;
}

std::string svg_document::finish()
{
    close("svg");
    return std::move(written);
}

void append_svg_number(std::string& out, double value)
{
    char digits[longest_decimal];
    // For example, 12 comes back as "12.0" and is cut to "12", while 12.5 stays "12.5".
    const char* end = format_decimal(digits, value, 1);
    // Whole numbers, most of them, go without their ".0".
    if (end - digits >= 2 && end[-2] == '.' && end[-1] == '0')
        end -= 2;
    out.append(digits, static_cast<std::size_t>(end - digits));
}
