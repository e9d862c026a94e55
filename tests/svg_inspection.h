// Looking into the pictures that the tool draws: the elements of a class,
// their attributes and text, the points of a path, and whether xmllint
// takes the document as well-formed XML.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "find_program.h"
#include "program_run.h"

// The elements whose class is exactly cls, each from its "<" to its end
// ("/>" or "</text>").
inline std::vector<std::string> elements_of_class(const std::string& svg, const std::string& cls)
{
    std::vector<std::string> elements;
    const std::string marker = " class=\"" + cls + "\"";
    for (std::size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        const std::size_t start = svg.rfind('<', at);
        const bool is_text = svg.compare(start, 5, "<text") == 0;
        const std::size_t end = is_text ? svg.find("</text>", at) + 7 : svg.find("/>", at) + 2;
        elements.push_back(svg.substr(start, end - start));
    }
    return elements;
}

// The value of an attribute of an element, as written; empty when it has
// none.
inline std::string attribute_of(const std::string& element, const std::string& name)
{
    const std::string marker = " " + name + "=\"";
    const std::size_t at = element.find(marker);
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + marker.size();
    return element.substr(start, element.find('"', start) - start);
}

inline double number_of(const std::string& element, const std::string& name)
{
    return std::atof(attribute_of(element, name).c_str());
}

// The text of a text element, as written (entities not replaced).
inline std::string content_of(const std::string& element)
{
    const std::size_t start = element.find('>') + 1;
    return element.substr(start, element.rfind("</") - start);
}

inline std::vector<std::string> contents_of_class(const std::string& svg, const std::string& cls)
{
    std::vector<std::string> texts;
    for (const std::string& element : elements_of_class(svg, cls))
        texts.push_back(content_of(element));
    return texts;
}

// The points of a path of the pictures' lines and marks, drawn with M, L,
// V, h, l and z only: the points that M, L and V go to, and how many pieces
// it has (one for each M).
struct path_points {
    std::vector<double> xs;
    std::vector<double> ys;
    int pieces = 0;
};

inline path_points points_of(const std::string& data)
{
    path_points points;
    const char* at = data.c_str();
    const auto number = [&at] {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        at = end;
        return value;
    };
    while (*at != '\0') {
        const char command = *at++;
        if (command == 'M' || command == 'L') {
            points.pieces += command == 'M' ? 1 : 0;
            points.xs.push_back(number());
            points.ys.push_back(number());
        } else if (command == 'V') {
            points.xs.push_back(points.xs.back());
            points.ys.push_back(number());
        } else if (command == 'h') {
            number();
        } else if (command == 'l') {
            number();
            number();
        }
    }
    return points;
}

// Fails when xmllint is installed and does not take the file as well-formed
// XML.
inline void expect_well_formed_xml(const std::filesystem::path& file)
{
    static const std::string xmllint = find_program("xmllint");
    if (xmllint.empty())
        return;
    run_options options;
    options.timeout_seconds = 60;
    const run_result run = run_program(xmllint, {"--noout", file.string()}, options);
    EXPECT_EQ(run.exit_status, 0) << "xmllint --noout " << file;
}
