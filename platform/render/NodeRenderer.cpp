/*
 * Paints the node tree through SDL, parents before children, so that later nodes cover earlier
 * ones. Draw brings layouts up to date, keeps the view and the canvas clip in m_pass, and starts
 * DrawNode at each root; geometry, clip and alpha then travel down the recursion by value. The
 * drawing helpers work in canvas units and convert through m_pass.view, so they depend on Draw
 * having set it. While the renderer lives, its constructor's text measurer serves layout from the
 * same font library the drawing uses.
 */
#include "platform/render/NodeRenderer.h"

#include "engine/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "platform/render/FontMetrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {
namespace {

Uint8 Channel(float value)
{
    // The clamp must come before the cast: 1.2 would scale to 306 and wrap to 50 in eight bits.
    // Rounding takes 0.5 to 128.
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(engine::Color color, float alpha)
{
    return { Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a * alpha) };
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b)
{
    // With no overlap the result has zero size, which DrawNode takes as the sign to skip the
    // subtree.
    SDL_Rect common {};
    if (!SDL_IntersectRect(&a, &b, &common))
        return { a.x, a.y, 0, 0 };
    return common;
}

// A point turned `degrees` counter-clockwise (canvas, y up) about `pivot`.
engine::Vec2 Rotate(engine::Vec2 point, engine::Vec2 pivot, float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const engine::Vec2 d = point - pivot;
    // Standard rotation for y up: at 90 degrees a point one unit right of the pivot lands one unit
    // above it.
    return { pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c };
}

} // namespace

// The font library has to exist before the measurer and the text cache built on it, and members
// initialise in the order the class declares them. The installed measurer is remembered here,
// before the body replaces it.
NodeRenderer::NodeRenderer(SDL_Renderer& renderer, RenderConfig config)
    : m_renderer(renderer)
    , m_config(std::move(config))
    , m_fonts(std::make_shared<FontLibrary>(m_config.fontDirectory))
    , m_measurer(std::make_shared<FontTextMeasurer>(m_fonts))
    , m_previousMeasurer(engine::TextMeasurer::Installed())
    , m_texts(renderer, *m_fonts, m_config.textCacheCapacity)
    , m_textures(renderer)
{
    engine::TextMeasurer::Install(m_measurer);
}

NodeRenderer::~NodeRenderer()
{
    // Restores the earlier measurer only if ours is still the installed one; otherwise a measurer
    // installed later would be thrown out.
    if (engine::TextMeasurer::Installed() == m_measurer)
        engine::TextMeasurer::Install(m_previousMeasurer);
}

// Rounds outward so that partly covered edge pixels stay visible: a box from 10.4 to 30.6 gives
// left 10, right 31 and width 21.
SDL_Rect NodeRenderer::PixelClip(const engine::Rect& rect) const
{
    const CanvasView::PixelBox box = m_pass.view.ToPixels(rect);
    const int left = static_cast<int>(std::floor(box.x));
    const int top = static_cast<int>(std::floor(box.y));
    const int right = static_cast<int>(std::ceil(box.x + box.w));
    const int bottom = static_cast<int>(std::ceil(box.y + box.h));
    return { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

void NodeRenderer::Draw(const CanvasView& view)
{
    // Must precede the walk, which reads the node rectangles that layout sets.
    engine::LayoutRebuilder::RebuildAll();
    // PixelClip converts through m_pass.view, so the view is stored before the clip is computed.
    m_pass.view = view;
    m_pass.clip = PixelClip({ 0, 0, view.canvasSize.x, view.canvasSize.y });
    SDL_RenderSetClipRect(&m_renderer, nullptr);
    const SDL_Color clear = ToSdl(m_config.clearColor, 1);
    SDL_SetRenderDrawColor(&m_renderer, clear.r, clear.g, clear.b, 255);
    // Clears the whole target, bars included. The walk starts from the canvas clip, so the bars
    // keep this colour.
    SDL_RenderClear(&m_renderer);
    // FillShape draws without a texture, and such geometry takes the renderer's blend mode;
    // without this, translucent fills would not mix with what lies beneath.
    SDL_SetRenderDrawBlendMode(&m_renderer, SDL_BLENDMODE_BLEND);
    for (engine::Node* root : engine::DrawOrder::Roots())
        DrawNode(*root, engine::ScreenGeometry(), m_pass.clip, 1.0f);
    SDL_RenderSetClipRect(&m_renderer, nullptr);
    m_textures.Sweep();
}

void NodeRenderer::DrawNode(
    const engine::Node& node, const engine::NodeGeometry& parent, SDL_Rect clip, float parentAlpha)
{
    // Returning here leaves out the children as well, as does the check for zero alpha or an empty
    // clip below.
    if (!node.activeSelf())
        return;
    const engine::NodeGeometry geometry = engine::ChildGeometry(parent, node.rect());
    const engine::Rect rect = geometry.world();
    const float alpha = engine::CanvasGroup::AlphaBelow(node, parentAlpha);
    if (alpha <= 0 || clip.w <= 0 || clip.h <= 0)
        return;
    // Set again for each node, because the subtree of an earlier sibling may have left a narrower
    // clip on the renderer.
    SDL_RenderSetClipRect(&m_renderer, &clip);
    for (const engine::Component* component : node.components()) {
        if (!component->enabled())
            continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(component))
            DrawImage(*image, rect, node.rect().rotation, alpha);
        else if (const auto* raw = dynamic_cast<const engine::RawImage*>(component))
            DrawRawImage(*raw, rect, alpha);
        else if (const auto* text = dynamic_cast<const engine::Text*>(component))
            DrawText(*text, rect, alpha);
    }
    // Applied after the node's own components are drawn, so a mask cuts its children but not its
    // own picture. Nested masks can only narrow: a clip spanning 0 to 100 with a mask from 50 to
    // 150 leaves 50 to 100. Since clip is a copy, siblings keep theirs.
    if (const auto* mask = node.GetComponent<engine::RectMask>(); mask && mask->enabled())
        clip = Intersect(clip, PixelClip(rect));
    for (std::size_t i = 0; i < node.childCount(); ++i)
        DrawNode(node.child(i), geometry, clip, alpha);
}

// Fills the shape when inset is zero or less; otherwise draws a ring of that width, measured
// inward from the edge. Either way it builds one triangle list, with corners turned in canvas
// space before they become pixels, since Rotate expects y up.
void NodeRenderer::FillShape(
    const engine::Rect& rect, bool ellipse, float inset, float rotation, engine::Color color)
{
    const engine::Vec2 pivot = rect.center();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Alpha is 1 here because callers have already multiplied the node's alpha into the colour;
    // passing it again would fade twice.
    const SDL_Color fill = ToSdl(color, 1);
    auto vertex = [&](engine::Vec2 point) {
        const engine::Vec2 pixel
            = m_pass.view.ToPixels(rotation != 0 ? Rotate(point, pivot, rotation) : point);
        vertices.push_back({ { pixel.x, pixel.y }, fill, { 0, 0 } });
    };
    // The outline of the shape at `inset` inside the edge, counter-clockwise.
    auto outline = [&](float in) {
        std::vector<engine::Vec2> points;
        // An inset beyond half the size would turn the inner outline inside out: a width of 40
        // with inset 30 gives -10, held at 0, and the ring then fills the shape.
        const engine::Vec2 half { std::max(0.0f, rect.width() / 2 - in),
            std::max(0.0f, rect.height() / 2 - in) };
        if (ellipse) {
            for (int i = 0; i < m_config.ellipseSegments; ++i) {
                const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i)
                    / static_cast<float>(m_config.ellipseSegments);
                points.push_back({ pivot.x + half.x * std::cos(angle), pivot.y + half.y * std::sin(angle) });
            }
        } else {
            points = { { pivot.x - half.x, pivot.y - half.y }, { pivot.x + half.x, pivot.y - half.y },
                { pivot.x + half.x, pivot.y + half.y }, { pivot.x - half.x, pivot.y + half.y } };
        }
        return points;
    };
    const std::vector<engine::Vec2> outer = outline(0);
    const int n = static_cast<int>(outer.size());
    if (inset <= 0 && !ellipse) {
        // Two triangles over a diagonal: SDL takes a pair of triangles that
        // share two corners for an upright rectangle, and a fan from the
        // centre of a turned square comes out as a quarter of it.
        for (const engine::Vec2& point : outer)
            vertex(point);
        indices = { 0, 1, 2, 0, 2, 3 };
    } else if (inset <= 0) {
        // A fan around the centre: the pivot is vertex 0 and the outline is 1 to n. The modulo
        // closes it; with n = 4 the last triangle is 0, 4, 1.
        vertex(pivot);
        for (const engine::Vec2& point : outer)
            vertex(point);
        for (int i = 0; i < n; ++i)
            indices.insert(indices.end(), { 0, 1 + i, 1 + (i + 1) % n });
    } else {
        const std::vector<engine::Vec2> inner = outline(inset);
        for (const engine::Vec2& point : outer)
            vertex(point);
        for (const engine::Vec2& point : inner)
            vertex(point);
        // Each edge becomes a quad of two triangles between outer vertex i and inner vertex n + i.
        // With n = 4 the last edge wraps round to 3, 0, 7 and 0, 4, 7.
        for (int i = 0; i < n; ++i) {
            const int next = (i + 1) % n;
            indices.insert(indices.end(), { i, next, n + i, next, n + next, n + i });
        }
    }
    SDL_RenderGeometry(&m_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
        indices.data(), static_cast<int>(indices.size()));
}

// Draws the picture if there is a texture, else a flat shape in the image's colour. The outline
// comes last so that it lies on top of either.
void NodeRenderer::DrawImage(
    const engine::Image& image, const engine::Rect& rect, float rotation, float alpha)
{
    const bool ellipse = image.shape == engine::Image::Shape::Ellipse;
    if (SDL_Texture* texture = m_textures.Get(image.texture)) {
        const engine::Rect box = image.PictureBox(rect);
        const SDL_Color tint = ToSdl(image.color, alpha);
        // Colour and alpha modulation stay on the SDL texture, so both are set before each copy;
        // otherwise the tint of its previous use would remain.
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        const CanvasView::PixelBox pixels = m_pass.view.ToPixels(box);
        const SDL_FRect destination { pixels.x, pixels.y, pixels.w, pixels.h };
        // SDL turns clockwise on screen; our angles turn counter-clockwise.
        SDL_RenderCopyExF(&m_renderer, texture, nullptr, &destination, -rotation, nullptr, SDL_FLIP_NONE);
    } else if (image.color.a > 0) {
        FillShape(rect, ellipse, 0, rotation, image.color.WithAlpha(image.color.a * alpha));
    }
    if (image.outlineWidth > 0)
        FillShape(rect, ellipse, image.outlineWidth, rotation,
            image.outlineColor.WithAlpha(image.outlineColor.a * alpha));
}

void NodeRenderer::DrawRawImage(const engine::RawImage& image, const engine::Rect& rect, float alpha)
{
    SDL_Texture* texture = m_textures.Get(image.texture);
    if (!texture)
        return;
    const auto width = static_cast<float>(image.texture->width);
    const auto height = static_cast<float>(image.texture->height);
    // The uv rectangle has y up while SDL counts rows from the top, hence 1 - yMax. For a height
    // of 200, uv y from 0.5 to 1 selects rows 0 to 99.
    const SDL_Rect source { static_cast<int>(image.uvRect.xMin * width),
        static_cast<int>((1 - image.uvRect.yMax) * height), static_cast<int>(image.uvRect.width() * width),
        static_cast<int>(image.uvRect.height() * height) };
    const SDL_Color tint = ToSdl(image.color, alpha);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const CanvasView::PixelBox pixels = m_pass.view.ToPixels(rect);
    const SDL_FRect destination { pixels.x, pixels.y, pixels.w, pixels.h };
    SDL_RenderCopyF(&m_renderer, texture, &source, &destination);
}

void NodeRenderer::DrawText(const engine::Text& text, const engine::Rect& rect, float alpha)
{
    const float scale = m_pass.view.scale;
    const TextTexture* laid
        = m_texts.Get(text.runs(), text.wrap ? rect.width() : 0.0f, text.lineSpacing, text.alignment, scale);
    if (laid) {
        // The laid-out texture is measured in pixels, so its size is divided by the scale to align
        // it in canvas units. At scale 2, 100 pixels are 50 units; in a 200-unit box with fraction
        // 0.5 the text starts 75 units in.
        const float width = static_cast<float>(laid->width) / scale;
        const float height = static_cast<float>(laid->height) / scale;
        const float left = rect.xMin + (rect.width() - width) * engine::HorizontalFraction(text.alignment);
        const float top = rect.yMax - (rect.height() - height) * engine::VerticalFraction(text.alignment);
        const engine::Vec2 corner = m_pass.view.ToPixels(engine::Vec2 { left, top });
        // Whole pixels keep glyphs sharp.
        const SDL_Rect destination { static_cast<int>(std::lround(corner.x)),
            static_cast<int>(std::lround(corner.y)), laid->width, laid->height };
        SDL_SetTextureAlphaMod(laid->texture, Channel(alpha));
        SDL_RenderCopy(&m_renderer, laid->texture, nullptr, &destination);
    }
    // Outside the condition, so a focused field still shows its caret when there is no text
    // texture.
    DrawCaret(text, rect, alpha);
}

void NodeRenderer::DrawCaret(const engine::Text& text, const engine::Rect& rect, float alpha)
{
    engine::InputRouter* router = engine::InputRouter::TryCurrent();
    engine::InputField* field = router ? router->focused() : nullptr;
    // Only the text component of the focused field gets a caret; for other texts this ends the
    // call.
    if (!field || field->textComponent.getIfAlive() != &text)
        return;
    // Scale 1 gives canvas units, which FillShape converts to pixels itself.
    const engine::TextLayout::Metrics metrics = FontMetrics(*m_fonts, 1.0f);
    const engine::TextStyle style = text.baseStyle();
    const std::string shown = field->displayText();
    // The caret is a byte offset into the real text, which need not fit the masked string. For a
    // password it is turned into a code point count: after a two-byte "é", offset 2 becomes 1, so
    // one shown character precedes the caret.
    const std::string_view beforeCaret = field->contentType == engine::InputField::ContentType::Password
        ? engine::Utf8::Prefix(shown,
            engine::Utf8::CodePointCount(std::string_view(field->text()).substr(0, field->caretPosition())))
        : std::string_view(shown).substr(0, field->caretPosition());
    const float fullWidth = shown.empty() ? 0.0f : metrics.advance(shown, style);
    const float lineHeight = metrics.lineHeight(style);
    // The full text is aligned first, then the part before the caret is added. With a 200-unit box
    // from 0, text 80 wide, fraction 0.5 and a prefix of 30, the caret stands at 60 + 30 = 90.
    const float left = rect.xMin + (rect.width() - fullWidth) * engine::HorizontalFraction(text.alignment)
        + (beforeCaret.empty() ? 0.0f : metrics.advance(beforeCaret, style));
    const float top = rect.yMax - (rect.height() - lineHeight) * engine::VerticalFraction(text.alignment);
    FillShape({ left, top - lineHeight, left + m_config.caretWidth, top }, false, 0, 0,
        text.color.WithAlpha(text.color.a * alpha));
}

} // namespace platform
