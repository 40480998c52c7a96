/*
 * Splits runs into words, spaces and newlines, and places them on lines through LineBuilder. A
 * word is held back until a space, a newline or the end of the text shows it is complete, and the
 * spaces before it wait with it, since only then is it known whether both fit.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

// Points into the caller's runs without copying, so it is valid only while Lay is working on them;
// LineBuilder::Add copies what it keeps.
struct Fragment {
    std::string_view text;
    const TextStyle* style;
    float width;
};

// Collects one line while words are added to it.
class LineBuilder {
public:
    LineBuilder(float lineSpacing, const TextLayout::Metrics& metrics)
        : m_lineSpacing(lineSpacing)
        , m_metrics(metrics)
    {
    }

    bool empty() const { return m_line.pieces.empty(); }
    float width() const { return m_line.width; }

    void Add(const Fragment& fragment)
    {
        Note(*fragment.style);
        if (fragment.text.empty())
            return;
        // Joins neighbours of equal style into one piece, so words and spaces don't each become a
        // piece of their own.
        if (!m_line.pieces.empty() && m_line.pieces.back().style == *fragment.style) {
            TextPiece& last = m_line.pieces.back();
            last.text += fragment.text;
            last.width += fragment.width;
        } else {
            m_line.pieces.push_back(
                { std::string(fragment.text), *fragment.style, m_line.width, fragment.width });
        }
        m_line.width += fragment.width;
    }

    // Remembers a style met on this line, for its height.
    void Note(const TextStyle& style) { m_tallest = std::max(m_tallest, m_metrics.lineHeight(style)); }

    TextLine Finish()
    {
        m_line.height = m_tallest * m_lineSpacing;
        TextLine done = std::move(m_line);
        // Needed after the move, which leaves the old width behind in m_line.
        m_line = {};
        m_tallest = 0;
        return done;
    }

private:
    float m_lineSpacing;
    const TextLayout::Metrics& m_metrics;
    TextLine m_line;
    float m_tallest { 0 };
};

} // namespace

LaidOutText TextLayout::Lay(
    const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing, const Metrics& metrics)
{
    LaidOutText result;
    if (runs.empty())
        return result;
    LineBuilder line(lineSpacing, metrics);
    // Holds several fragments when a style changes inside a word, so the word wraps as a whole.
    std::vector<Fragment> word;
    std::vector<Fragment> spaces;
    float wordWidth = 0;
    float spacesWidth = 0;

    auto finishLine = [&] {
        result.lines.push_back(line.Finish());
        spaces.clear();
        spacesWidth = 0;
    };
    auto placeWord = [&] {
        if (word.empty())
            return;
        // With a wrap width of 100, a line of 60, spaces of 5 and a word of 40 make 105, so the
        // word starts a new line and finishLine drops the spaces. An empty line takes any word,
        // however wide.
        const bool overflows
            = wrapWidth > 0 && !line.empty() && line.width() + spacesWidth + wordWidth > wrapWidth;
        if (overflows)
            finishLine();
        for (const Fragment& space : spaces)
            line.Add(space);
        for (const Fragment& fragment : word)
            line.Add(fragment);
        word.clear();
        wordWidth = 0;
        spaces.clear();
        spacesWidth = 0;
    };

    for (const TextRun& run : runs) {
        const std::string_view text = run.text;
        line.Note(run.style);
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                placeWord();
                // finishLine resets the height, so without this the second of two newlines in a
                // row would make a line of no height.
                line.Note(run.style);
                finishLine();
                ++i;
                continue;
            }
            const bool isSpace = c == ' ';
            std::size_t end = i;
            while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == isSpace)
                ++end;
            const std::string_view piece = text.substr(i, end - i);
            const Fragment fragment { piece, &run.style, metrics.advance(piece, run.style) };
            if (isSpace) {
                placeWord();
                spaces.push_back(fragment);
                spacesWidth += fragment.width;
            } else {
                word.push_back(fragment);
                wordWidth += fragment.width;
            }
            i = end;
        }
    }
    placeWord();
    // Trailing spaces still take room: a caret after them has to show.
    for (const Fragment& space : spaces)
        line.Add(space);
    finishLine();
    for (const TextLine& done : result.lines) {
        result.size.x = std::max(result.size.x, done.width);
        result.size.y += done.height;
    }
    return result;
}

} // namespace engine
