#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace service::demo {

struct Rgb {
    float r { 0 };
    float g { 0 };
    float b { 0 };
};

// Hue in degrees, saturation and lightness from 0 to 1.
Rgb FromHsl(float hue, float saturation, float lightness);
Rgb Mix(Rgb from, Rgb to, float share);
// Relative luminance as the contrast formulas of accessible design use it.
float Luminance(Rgb colour);

struct Point {
    float x { 0 };
    float y { 0 };
};

// An outline of straight and curved pieces in picture pixels. Every closed
// shape a helper adds runs the same way round, so overlapping shapes add up
// to their union; a shape added as a hole runs the other way and cuts.
class Path {
public:
    enum class Kind : std::uint8_t { Move, Line, Quad, Cubic };
    struct Vertex {
        Kind kind { Kind::Move };
        Point to;
        Point control;
        Point control2;
    };

    Path& MoveTo(Point p);
    Path& LineTo(Point p);
    Path& QuadTo(Point control, Point p);
    Path& CubicTo(Point control, Point control2, Point p);

    Path& Rect(float x0, float y0, float x1, float y1, bool hole = false);
    Path& RoundRect(float x0, float y0, float x1, float y1, float radius, bool hole = false);
    Path& Ellipse(Point centre, float rx, float ry, bool hole = false);
    Path& Circle(Point centre, float radius, bool hole = false)
    {
        return Ellipse(centre, radius, radius, hole);
    }
    // A ring between two ellipses of the same centre.
    Path& Ring(Point centre, float rx, float ry, float width);
    Path& Polygon(const std::vector<Point>& points, bool hole = false);
    // A thick line through the points with round ends and joins.
    Path& Stroke(const std::vector<Point>& points, float width);
    // Points on an elliptical arc, angles in degrees, 0 to the right, clockwise on screen.
    static std::vector<Point> Arc(Point centre, float rx, float ry, float fromDegrees, float toDegrees);

    // Another path's shapes, as they are.
    Path& Add(const Path& other);

    // Everything added so far, turned about a point (degrees, clockwise on screen) and moved.
    Path& Rotate(Point about, float degrees);
    Path& Translate(float dx, float dy);
    Path& Scale(Point about, float factor);

    const std::vector<Vertex>& vertices() const { return m_vertices; }
    bool empty() const { return m_vertices.empty(); }

private:
    void MirrorFrom(std::size_t start, float axisY);

    std::vector<Vertex> m_vertices;
};

// A colour for every point a shape covers.
using Shader = std::function<Rgb(float x, float y)>;
Shader LinearGradient(Point from, Rgb fromColour, Point to, Rgb toColour);
Shader RadialGradient(Point centre, float radius, Rgb inner, Rgb outer);

// An RGB picture that shapes and coverage masks are painted onto, anti-aliased.
class Canvas {
public:
    Canvas(int width, int height, Rgb background = {});

    void Fill(const Path& path, Rgb colour, float alpha = 1.0f);
    void Fill(const Path& path, const Shader& shader, float alpha = 1.0f);
    // The shape blurred by about the radius: glows, shadows, soft light.
    void FillSoft(const Path& path, Rgb colour, float alpha, float radius);
    void FillAll(const Shader& shader);
    // A colour laid over everything, its opacity running from one point to another: scrims under text.
    void Fade(Rgb colour, Point from, float alphaFrom, Point to, float alphaTo);
    // Paints a coverage mask (0 to 255, one byte a pixel) with its top left at (x, y).
    void Paint(const std::vector<std::uint8_t>& coverage, int maskWidth, int maskHeight, int x, int y,
        const Shader& shader, float alpha);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb At(int x, int y) const;
    void Set(int x, int y, Rgb colour);
    // Eight bits a channel, row by row.
    std::vector<std::uint8_t> Rgb8() const;
    std::string EncodePng() const;
    // Copies another canvas in with its top left at (x, y), clipped to this one.
    void Place(const Canvas& other, int x, int y);

private:
    void Blend(int x, int y, Rgb colour, float alpha);

    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

// The coverage of a path over a box of the picture, the box's top left at (x, y).
std::vector<std::uint8_t> Rasterise(const Path& path, int x, int y, int width, int height);

} // namespace service::demo
