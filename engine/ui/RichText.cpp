/*
 * Splits marked-up text into runs of one style each. Parse scans for '<', lets ReadTag decide
 * whether a tag starts there, and applies it to a StyleStack; the text before it goes to a
 * RunBuilder in the style that held until then. Whatever isn't a valid tag stays in the text as
 * written. Strip joins the runs of the same parse, so both agree on what a tag is.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

namespace engine {
namespace {

enum class TagKind { Bold, Color, Size };

struct ParsedTag {
    bool closing { false };
    TagKind kind { TagKind::Bold };
    // A view into the markup, valid only as long as that text is. The length below counts both
    // angle brackets.
    std::string_view value;
    std::size_t length { 0 };
};

std::string_view Unquoted(std::string_view value)
{
    // The quotes must match, and the size test keeps a lone quote from serving as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The tag that starts at `text[0]` ('<'), if it is one of ours.
std::optional<ParsedTag> ReadTag(std::string_view text)
{
    // The nearest '>' ends the candidate. In "<a <b>" the first try reads the name "a <b" and
    // fails, and the scan then finds <b> further on.
    const std::size_t end = text.find('>');
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view body = text.substr(1, end - 1);
    ParsedTag tag;
    tag.length = end + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const std::size_t equals = body.find('=');
    const bool hasValue = equals != std::string_view::npos;
    // Without '=' the position is npos, and substr then takes the whole body. Names must match
    // exactly, including case.
    const std::string_view name = body.substr(0, equals);
    if (name == "b")
        tag.kind = TagKind::Bold;
    else if (name == "color")
        tag.kind = TagKind::Color;
    else if (name == "size")
        tag.kind = TagKind::Size;
    else
        return std::nullopt;
    // Closing tags and <b> carry no value; <color> and <size> need one.
    const bool wantsValue = !tag.closing && tag.kind != TagKind::Bold;
    // Turns down <color>, <b=1> and </size=3> alike.
    if (hasValue != wantsValue)
        return std::nullopt;
    if (hasValue) {
        tag.value = Unquoted(body.substr(equals + 1));
        if (tag.value.empty())
            return std::nullopt;
    }
    return tag;
}

std::optional<int> ReadSize(std::string_view value)
{
    int size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must use up the whole value, so "12px" fails, as do overflow, zero and negative
    // sizes.
    if (error != std::errc {} || end != value.data() + value.size() || size <= 0)
        return std::nullopt;
    return size;
}

class RunBuilder {
public:
    void Append(std::string_view text, const TextStyle& style)
    {
        if (text.empty())
            return;
        // Tags that change nothing don't split the text: "a<b></b>c" becomes the single run "ac".
        if (!m_runs.empty() && m_runs.back().style == style)
            m_runs.back().text += text;
        else
            m_runs.push_back({ std::string(text), style });
    }
    std::vector<TextRun> Take() { return std::move(m_runs); }

private:
    std::vector<TextRun> m_runs;
};

// One stack per kind of tag, so tags closed out of order still undo only
// their own kind.
class StyleStack {
public:
    explicit StyleStack(const TextStyle& base)
        : m_base(base)
    {
    }

    TextStyle current() const
    {
        // The innermost open tag wins, and the base style applies when none is open. In
        // "<b><size=20>x</b>y</size>" the y is still size 20 but no longer bold through the tag. A
        // bold base can't be switched off by markup.
        return { m_base.bold || m_boldDepth > 0, m_colors.empty() ? m_base.color : m_colors.back(),
            m_sizes.empty() ? m_base.size : m_sizes.back() };
    }

    // False when the tag's value is not valid (the tag is then text).
    bool Open(const ParsedTag& tag)
    {
        switch (tag.kind) {
        case TagKind::Bold:
            ++m_boldDepth;
            return true;
        case TagKind::Color:
            if (auto color = Color::FromName(tag.value)) {
                m_colors.push_back(*color);
                return true;
            }
            return false;
        case TagKind::Size:
            if (auto size = ReadSize(tag.value)) {
                m_sizes.push_back(*size);
                return true;
            }
            return false;
        }
        return false;
    }

    // False when no tag of that kind is open.
    bool Close(TagKind kind)
    {
        switch (kind) {
        case TagKind::Bold:
            // A stray closing tag must not take the depth below zero, or the next <b> would have
            // no effect.
            if (m_boldDepth == 0)
                return false;
            --m_boldDepth;
            return true;
        case TagKind::Color:
            return PopFrom(m_colors);
        case TagKind::Size:
            return PopFrom(m_sizes);
        }
        return false;
    }

private:
    template <class T> static bool PopFrom(std::vector<T>& stack)
    {
        if (stack.empty())
            return false;
        stack.pop_back();
        return true;
    }

    TextStyle m_base;
    int m_boldDepth { 0 };
    std::vector<Color> m_colors;
    std::vector<int> m_sizes;
};

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup, const TextStyle& base)
{
    RunBuilder runs;
    StyleStack styles(base);
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < markup.size()) {
        const auto tag = markup[i] == '<' ? ReadTag(markup.substr(i)) : std::nullopt;
        if (!tag) {
            ++i;
            continue;
        }
        // Taken before the tag is applied, because the waiting text belongs to the old style.
        const TextStyle before = styles.current();
        if (!(tag->closing ? styles.Close(tag->kind) : styles.Open(*tag))) {
            // textStart stays put, so a refused tag remains part of the waiting text, and the scan
            // resumes one character on in case a real tag starts inside it.
            ++i;
            continue;
        }
        // In "a<b>c" the tag is found at 1: "a" is added as plain text, and both i and textStart
        // move to 4.
        runs.Append(markup.substr(textStart, i - textStart), before);
        i += tag->length;
        textStart = i;
    }
    // Tags left open hold to the end of the text.
    runs.Append(markup.substr(textStart), styles.current());
    return runs.Take();
}

std::string RichText::Strip(std::string_view markup)
{
    std::string plain;
    // The style passed in doesn't matter, as only the text is kept. "<b>5 < 6</b>" gives "5 < 6".
    for (const TextRun& run : Parse(markup, TextStyle {}))
        plain += run.text;
    return plain;
}

} // namespace engine
