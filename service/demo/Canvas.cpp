/*
 * Draws anti-aliased shapes in memory and turns the result into a PNG. A Path collects move, line
 * and curve vertices in picture pixels; Rasterise hands them to the stb_truetype rasteriser and
 * gets back a mask of one coverage byte a pixel. Canvas::Paint then asks a Shader for the colour
 * at each covered pixel's centre and blends it in by that coverage. Pixels stay floats until Rgb8
 * rounds them for EncodePng, so many layers can be blended without rounding in between. The
 * direction a contour runs decides whether it fills or cuts, so the shape helpers keep to one
 * direction and reverse it for holes.
 */
#include "service/demo/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#define STB_TRUETYPE_IMPLEMENTATION
#include "service/demo/TrueType.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace service::demo {

namespace {

// The distance of a cubic's control points that makes a quarter of a circle.
constexpr float quarterArc = 0.5522848f;
// Largest error of a flattened curve, in pixels: below what the eye sees.
constexpr float flatness = 0.2f;
// Points per full turn of an arc that a stroke follows.
constexpr int arcSteps = 72;

// The shoelace sum, which is twice the area; Polygon needs just its sign. With y pointing down, a
// positive sum means clockwise on screen: the corners (0,0), (2,0), (2,1), (0,1) give 0 + 2 + 2 +
// 0 = 4.
float SignedArea(const std::vector<Point>& points)
{
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i];
        // The modulo joins the last point to the first, closing the outline.
        const Point b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Takes the cosine and sine ready made, so that a whole path needs them computed once. As y points
// down, a positive angle turns clockwise on screen.
Point Turned(Point p, Point about, float cosine, float sine)
{
    const float dx = p.x - about.x;
    const float dy = p.y - about.y;
    return { about.x + dx * cosine - dy * sine, about.y + dx * sine + dy * cosine };
}

// Three box blurs in a row come close to a Gaussian of about the radius.
void BoxBlur(std::vector<float>& values, int width, int height, int radius)
{
    if (radius < 1)
        return;
    // Results wait here until the line is done: writing them straight back would feed blurred
    // values to the sums that follow. One buffer of the longer side serves rows and columns.
    std::vector<float> line(static_cast<std::size_t>(std::max(width, height)));
    auto pass = [&](int count, int length, auto at) {
        for (int c = 0; c < count; ++c) {
            // The window's sum around index 0. Samples beyond the ends count as zero while the
            // divisor stays the same, so the blur fades out at the borders of the mask.
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < length) ? at(c, i) : 0.0f;
            for (int i = 0; i < length; ++i) {
                line[static_cast<std::size_t>(i)] = sum / static_cast<float>(2 * radius + 1);
                const int out = i - radius;
                const int in = i + radius + 1;
                // Slides the window by one, dropping the sample that leaves and adding the one
                // that enters, so the cost per pixel doesn't grow with the radius. With radius 1,
                // a lone 255 becomes 85, 85, 85 after one pass.
                sum -= (out >= 0) ? at(c, out) : 0.0f;
                sum += (in < length) ? at(c, in) : 0.0f;
            }
            for (int i = 0; i < length; ++i)
                at(c, i) = line[static_cast<std::size_t>(i)];
        }
    };
    for (int round = 0; round < 3; ++round) {
        // Rows first, then columns: a two-dimensional box blur splits into these two
        // one-dimensional passes.
        pass(height, width,
            [&](int row, int x) -> float& { return values[static_cast<std::size_t>(row * width + x)]; });
        pass(width, height, [&](int column, int y) -> float& {
            return values[static_cast<std::size_t>(y * width + column)];
        });
    }
}

struct Box {
    int x0, y0, x1, y1;
};

// A curve lies within the hull of its end and control points, so taking in the control points
// bounds it without solving for its extremes; the box may be larger than the shape. An empty path
// leaves the box inverted, which Fill and FillSoft take as nothing to draw.
Box BoundsOf(const Path& path, int margin)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto grow = [&](Point p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    };
    for (const auto& v : path.vertices()) {
        grow(v.to);
        // Unused control points rest at zero unless the path was transformed, and counting them
        // would stretch the box for no reason.
        if (v.kind == Path::Kind::Quad || v.kind == Path::Kind::Cubic)
            grow(v.control);
        if (v.kind == Path::Kind::Cubic)
            grow(v.control2);
    }
    // The upper bounds are exclusive. From x 2.3 to 5.6 with a margin of 1, x0 is 2 - 1 = 1 and x1
    // is 6 + 1 + 1 = 8, so columns 1 to 7 are covered.
    return { static_cast<int>(std::floor(x0)) - margin, static_cast<int>(std::floor(y0)) - margin,
        static_cast<int>(std::ceil(x1)) + 1 + margin, static_cast<int>(std::ceil(y1)) + 1 + margin };
}

// A box wholly outside the picture comes back empty or inverted, so the caller has to test it
// before computing sizes.
Box Clip(Box box, int width, int height)
{
    return { std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width), std::min(box.y1, height) };
}

// The encoder's settings are globals of the library: set once, before any thread encodes.
// Trying every row filter per row takes two thirds longer for files only 5% smaller.
[[maybe_unused]] const bool encoderSettled = [] {
    stbi_write_png_compression_level = 5;
    stbi_write_force_png_filter = 1; // each pixel from its left neighbour: gradients shrink well
    return true;
}();

// The encoder's write callback; context is the string that EncodePng passes along. The explicit
// size matters, as PNG data contains zero bytes.
void AppendBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(
        static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace

Rgb FromHsl(float hue, float saturation, float lightness)
{
    // The spread between the largest and smallest channel: widest at lightness 0.5, zero at black
    // and white.
    const float c = (1.0f - std::fabs(2.0f * lightness - 1.0f)) * saturation;
    // The inner fmod can be negative, so a turn is added and the result wrapped again. A hue of
    // -30 becomes 330, then h = 5.5, which lands in the last branch with x at half of c.
    const float h = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    Rgb rgb;
    if (h < 1)
        rgb = { c, x, 0 };
    else if (h < 2)
        rgb = { x, c, 0 };
    else if (h < 3)
        rgb = { 0, c, x };
    else if (h < 4)
        rgb = { 0, x, c };
    else if (h < 5)
        rgb = { x, 0, c };
    else
        rgb = { c, 0, x };
    // Lifts the channels equally so that the middle of the largest and smallest equals the
    // lightness.
    const float m = lightness - c / 2.0f;
    return { rgb.r + m, rgb.g + m, rgb.b + m };
}

// The share isn't clamped: beyond 0 to 1 the result runs past the two colours. The gradients below
// clamp theirs first.
Rgb Mix(Rgb from, Rgb to, float share)
{
    return { from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share,
        from.b + (to.b - from.b) * share };
}

float Luminance(Rgb colour)
{
    // Undoes the sRGB curve, since the weights below hold for linear light. They add up to 1, so
    // white gives 1 and black 0.
    auto linear = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
}

// Begins a new contour; the pieces added next belong to it until another MoveTo.
Path& Path::MoveTo(Point p)
{
    m_vertices.push_back({ Kind::Move, p, {}, {} });
    return *this;
}

Path& Path::LineTo(Point p)
{
    m_vertices.push_back({ Kind::Line, p, {}, {} });
    return *this;
}

Path& Path::QuadTo(Point control, Point p)
{
    m_vertices.push_back({ Kind::Quad, p, control, {} });
    return *this;
}

Path& Path::CubicTo(Point control, Point control2, Point p)
{
    m_vertices.push_back({ Kind::Cubic, p, control, control2 });
    return *this;
}

// The corners may come in either order, since Polygon settles the direction from the signed area.
Path& Path::Rect(float x0, float y0, float x1, float y1, bool hole)
{
    return Polygon({ { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } }, hole);
}

Path& Path::RoundRect(float x0, float y0, float x1, float y1, float radius, bool hole)
{
    // Half the shorter side is the largest radius that fits; beyond it the corners would overlap.
    // The clamp needs x1 >= x0 and y1 >= y0.
    radius = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) / 2.0f);
    // The distance from the corner back to a control point, not from the arc's end. A radius of 10
    // gives about 4.48, which leaves handles of about 5.52.
    const float k = radius * (1.0f - quarterArc);
    // Marks where this shape begins, so that a hole mirrors its own vertices and leaves earlier
    // shapes alone.
    const std::size_t start = m_vertices.size();
    MoveTo({ x0 + radius, y0 });
    LineTo({ x1 - radius, y0 });
    CubicTo({ x1 - k, y0 }, { x1, y0 + k }, { x1, y0 + radius });
    LineTo({ x1, y1 - radius });
    CubicTo({ x1, y1 - k }, { x1 - k, y1 }, { x1 - radius, y1 });
    LineTo({ x0 + radius, y1 });
    CubicTo({ x0 + k, y1 }, { x0, y1 - k }, { x0, y1 - radius });
    LineTo({ x0, y0 + radius });
    CubicTo({ x0, y0 + k }, { x0 + k, y0 }, { x0 + radius, y0 });
    if (hole)
        MirrorFrom(start, (y0 + y1) / 2);
    return *this;
}

// Four cubics, from the right through the bottom, left and top. That is clockwise on screen, the
// direction Polygon gives its filled shapes.
Path& Path::Ellipse(Point c, float rx, float ry, bool hole)
{
    const std::size_t start = m_vertices.size();
    const float kx = rx * quarterArc;
    const float ky = ry * quarterArc;
    const float dy = ry;
    MoveTo({ c.x + rx, c.y });
    CubicTo({ c.x + rx, c.y + ky }, { c.x + kx, c.y + dy }, { c.x, c.y + dy });
    CubicTo({ c.x - kx, c.y + dy }, { c.x - rx, c.y + ky }, { c.x - rx, c.y });
    CubicTo({ c.x - rx, c.y - ky }, { c.x - kx, c.y - dy }, { c.x, c.y - dy });
    CubicTo({ c.x + kx, c.y - dy }, { c.x + rx, c.y - ky }, { c.x + rx, c.y });
    if (hole)
        MirrorFrom(start, c.y);
    return *this;
}

// Reverses the direction without reordering vertices, which for curves would also mean swapping
// control points. It suits just shapes that are symmetric about axisY; others would visibly flip.
void Path::MirrorFrom(std::size_t start, float axisY)
{
    // A shape symmetric about the axis, mirrored onto itself, runs the other way round.
    for (std::size_t i = start; i < m_vertices.size(); ++i)
        for (Point* p : { &m_vertices[i].to, &m_vertices[i].control, &m_vertices[i].control2 })
            p->y = 2 * axisY - p->y;
}

Path& Path::Ring(Point centre, float rx, float ry, float width)
{
    Ellipse(centre, rx + width / 2, ry + width / 2);
    // With rx and ry 10 and width 4 the outer ellipse has radius 12 and the hole 8. Once half the
    // width reaches a radius, the hole closes up and the shape is solid.
    return Ellipse(centre, std::max(rx - width / 2, 0.0f), std::max(ry - width / 2, 0.0f), true);
}

Path& Path::Polygon(const std::vector<Point>& points, bool hole)
{
    // Fewer than three points enclose no area, so nothing is added.
    if (points.size() < 3)
        return *this;
    // Filled shapes need a positive area and holes a negative one; points that already run the
    // right way keep their order. No line is added back to the start, as the rasteriser closes
    // contours itself.
    const bool reverse = (SignedArea(points) < 0) != hole;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = reverse ? points[points.size() - 1 - i] : points[i];
        if (i == 0)
            MoveTo(p);
        else
            LineTo(p);
    }
    return *this;
}

// Builds the line from one rectangle per segment and a disc on each point, all running the same
// way so that their overlaps stay filled. A single point gives a dot, an empty list nothing.
Path& Path::Stroke(const std::vector<Point>& points, float width)
{
    const float half = width / 2;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // Repeated points have no direction and would divide by zero below; their discs are still
        // drawn.
        if (length <= 0)
            continue;
        // The segment's normal, scaled to half the width. From (0,0) to (10,0) with width 4 it is
        // (0,2), so the rectangle spans y from -2 to 2.
        const float nx = -(b.y - a.y) / length * half;
        const float ny = (b.x - a.x) / length * half;
        Polygon({ { a.x + nx, a.y + ny }, { b.x + nx, b.y + ny }, { b.x - nx, b.y - ny },
            { a.x - nx, a.y - ny } });
    }
    for (const Point p : points)
        Circle(p, half);
    return *this;
}

std::vector<Point> Path::Arc(Point c, float rx, float ry, float fromDegrees, float toDegrees)
{
    // The step count follows the sweep: 90 degrees gives 18 + 1 = 19 steps and so 20 points. Tiny
    // sweeps still get two steps.
    const int steps
        = std::max(2, static_cast<int>(std::fabs(toDegrees - fromDegrees) / 360.0f * arcSteps) + 1);
    std::vector<Point> points;
    // Includes both ends, so a full turn repeats its first point as its last. If toDegrees is the
    // smaller angle, the points run anticlockwise.
    for (int i = 0; i <= steps; ++i) {
        const float degrees = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / steps;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        points.push_back({ c.x + rx * std::cos(radians), c.y + ry * std::sin(radians) });
    }
    return points;
}

// The other path must be a different object, because a vector can't insert a range of its own
// elements.
Path& Path::Add(const Path& other)
{
    m_vertices.insert(m_vertices.end(), other.m_vertices.begin(), other.m_vertices.end());
    return *this;
}

// Turning the control points along with the ends turns the curves exactly. A rotation keeps the
// direction of contours, so holes stay holes.
Path& Path::Rotate(Point about, float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    for (auto& v : m_vertices) {
        v.to = Turned(v.to, about, cosine, sine);
        v.control = Turned(v.control, about, cosine, sine);
        v.control2 = Turned(v.control2, about, cosine, sine);
    }
    return *this;
}

Path& Path::Translate(float dx, float dy)
{
    for (auto& v : m_vertices)
        for (Point* p : { &v.to, &v.control, &v.control2 })
            *p = { p->x + dx, p->y + dy };
    return *this;
}

// Both axes share one factor, so circles stay round and, for a factor other than zero, contours
// keep their direction.
Path& Path::Scale(Point about, float factor)
{
    for (auto& v : m_vertices)
        for (Point* p : { &v.to, &v.control, &v.control2 })
            *p = { about.x + (p->x - about.x) * factor, about.y + (p->y - about.y) * factor };
    return *this;
}

// Projects each point onto the line between the two ends. From (0,0) to (10,0), x = 2.5 gives 25 /
// 100 = 0.25. Beyond the ends the colour stays that of the nearer end.
Shader LinearGradient(Point from, Rgb fromColour, Point to, Rgb toColour)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // Keeps the division defined when both points coincide; t is then 0 and fromColour shows
    // everywhere.
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) {
        const float t = std::clamp(((x - from.x) * dx + (y - from.y) * dy) / lengthSquared, 0.0f, 1.0f);
        return Mix(fromColour, toColour, t);
    };
}

Shader RadialGradient(Point centre, float radius, Rgb inner, Rgb outer)
{
    return [=](float x, float y) {
        // Beyond the radius the outer colour continues; the lower limit on the radius avoids a
        // division by zero.
        const float t
            = std::clamp(std::hypot(x - centre.x, y - centre.y) / std::max(radius, 1e-3f), 0.0f, 1.0f);
        return Mix(inner, outer, t);
    };
}

// Returns width times height bytes, row by row. The mask stays all zero for an empty path, and is
// empty if a side isn't positive.
std::vector<std::uint8_t> Rasterise(const Path& path, int x, int y, int width, int height)
{
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0)));
    if (path.empty() || width <= 0 || height <= 0)
        return coverage;
    std::vector<stbtt_vertex> vertices;
    vertices.reserve(path.vertices().size());
    for (const auto& v : path.vertices()) {
        stbtt_vertex out {};
        out.type = v.kind == Path::Kind::Move ? STBTT_vmove
            : v.kind == Path::Kind::Line      ? STBTT_vline
            : v.kind == Path::Kind::Quad      ? STBTT_vcurve
                                              : STBTT_vcubic;
        out.x = v.to.x;
        out.y = v.to.y;
        out.cx = v.control.x;
        out.cy = v.control.y;
        out.cx1 = v.control2.x;
        out.cy1 = v.control2.y;
        vertices.push_back(out);
    }
    // The stride equals the width, so rows are packed without padding; Paint indexes the mask on
    // that basis.
    stbtt__bitmap bitmap { width, height, width, coverage.data() };
    // Scale 1 and shift 0 keep picture pixels as they are, x and y move the box's corner to the
    // mask's origin, and the 0 after them leaves y pointing down.
    stbtt_Rasterize(&bitmap, flatness, vertices.data(), static_cast<int>(vertices.size()), 1.0f, 1.0f, 0.0f,
        0.0f, x, y, 0, nullptr);
    return coverage;
}

Canvas::Canvas(int width, int height, Rgb background)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<std::size_t>(width * height), background)
{
}

// Does no bounds check: Paint and Fade keep their loops inside the picture. Colours mix as stored,
// without conversion to linear light.
void Canvas::Blend(int x, int y, Rgb colour, float alpha)
{
    Rgb& p = m_pixels[static_cast<std::size_t>(y * m_width + x)];
    p = Mix(p, colour, alpha);
}

void Canvas::Fill(const Path& path, Rgb colour, float alpha)
{
    Fill(
        path, [colour](float, float) { return colour; }, alpha);
}

void Canvas::Fill(const Path& path, const Shader& shader, float alpha)
{
    // The margin of 1 leaves room for partly covered edge pixels. Clipping before rasterising
    // keeps a shape far larger than the picture from costing a mask of its full size.
    const Box box = Clip(BoundsOf(path, 1), m_width, m_height);
    if (box.x1 <= box.x0 || box.y1 <= box.y0)
        return;
    const int w = box.x1 - box.x0;
    const int h = box.y1 - box.y0;
    Paint(Rasterise(path, box.x0, box.y0, w, h), w, h, box.x0, box.y0, shader, alpha);
}

void Canvas::FillSoft(const Path& path, Rgb colour, float alpha, float radius)
{
    // Room for the blur to spread into. A radius of 17 widens the box by 26 + 1 = 27 pixels and
    // blurs with a box radius of 10.
    const int spread = static_cast<int>(std::ceil(radius * 1.5f)) + 1;
    // Not clipped to the picture, unlike in Fill: parts of the shape beyond the edge still cast
    // light into it. Paint does the clipping afterwards.
    const Box box = BoundsOf(path, spread);
    const int w = box.x1 - box.x0;
    const int h = box.y1 - box.y0;
    if (w <= 0 || h <= 0)
        return;
    const auto sharp = Rasterise(path, box.x0, box.y0, w, h);
    std::vector<float> values(sharp.begin(), sharp.end());
    BoxBlur(values, w, h, std::max(1, static_cast<int>(std::lround(radius / 1.7f))));
    std::vector<std::uint8_t> soft(values.size());
    std::transform(values.begin(), values.end(), soft.begin(),
        [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); });
    Paint(
        soft, w, h, box.x0, box.y0, [colour](float, float) { return colour; }, alpha);
}

// Replaces the pixels instead of blending. Adding 0.5 samples each pixel at its centre, as Paint
// does, so gradients line up between the two.
void Canvas::FillAll(const Shader& shader)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_pixels[static_cast<std::size_t>(y * m_width + x)]
                = shader(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

void Canvas::Fade(Rgb colour, Point from, float alphaFrom, Point to, float alphaTo)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            // The same projection as in LinearGradient, but it drives the opacity: before the
            // first point it stays at alphaFrom, past the second at alphaTo.
            const float t = std::clamp(
                ((static_cast<float>(x) + 0.5f - from.x) * dx + (static_cast<float>(y) + 0.5f - from.y) * dy)
                    / lengthSquared,
                0.0f, 1.0f);
            Blend(x, y, colour, alphaFrom + (alphaTo - alphaFrom) * t);
        }
}

void Canvas::Paint(const std::vector<std::uint8_t>& coverage, int maskWidth, int maskHeight, int x, int y,
    const Shader& shader, float alpha)
{
    // Starts at the first mask row inside the picture: with y = -3 that is row 3, which lands on
    // picture row 0. Columns work the same way.
    for (int row = std::max(0, -y); row < maskHeight && y + row < m_height; ++row)
        for (int column = std::max(0, -x); column < maskWidth && x + column < m_width; ++column) {
            const std::uint8_t c = coverage[static_cast<std::size_t>(row * maskWidth + column)];
            // Uncovered pixels skip the shader call, which is the costly part.
            if (c == 0)
                continue;
            const int px = x + column;
            const int py = y + row;
            // Coverage scales the opacity: 128 of 255 at alpha 0.5 blends with about 0.25.
            Blend(px, py, shader(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f),
                alpha * static_cast<float>(c) / 255.0f);
        }
}

// Neither At nor Set checks its coordinates; they must lie inside the picture.
Rgb Canvas::At(int x, int y) const
{
    return m_pixels[static_cast<std::size_t>(y * m_width + x)];
}

void Canvas::Set(int x, int y, Rgb colour)
{
    m_pixels[static_cast<std::size_t>(y * m_width + x)] = colour;
}

// Channels may have left 0 to 1 while blending and are brought back here. A channel of 0.5 becomes
// 127.5, rounded to 128.
std::vector<std::uint8_t> Canvas::Rgb8() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(m_pixels.size() * 3);
    for (const Rgb& p : m_pixels)
        for (const float channel : { p.r, p.g, p.b })
            bytes.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)));
    return bytes;
}

// The callback appends to the string, which stays empty if the encoder fails.
std::string Canvas::EncodePng() const
{
    const auto bytes = Rgb8();
    std::string png;
    stbi_write_png_to_func(AppendBytes, &png, m_width, m_height, 3, bytes.data(), m_width * 3);
    return png;
}

// Overwrites without blending and clips on all four sides, with the same loop bounds as Paint.
void Canvas::Place(const Canvas& other, int x, int y)
{
    for (int row = std::max(0, -y); row < other.m_height && y + row < m_height; ++row)
        for (int column = std::max(0, -x); column < other.m_width && x + column < m_width; ++column)
            m_pixels[static_cast<std::size_t>((y + row) * m_width + x + column)] = other.At(column, row);
}

} // namespace service::demo
