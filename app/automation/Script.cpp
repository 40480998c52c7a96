/*
 * Turns script text into a list of typed commands, or throws a ScriptError naming the line and the
 * command at fault. LoadScript reads the file and hands its text to ParseScript, which cuts it
 * into lines, has SplitScriptLine break each into words and looks up the first word in a table.
 * The table row tells LineParser how many arguments to accept, and its verb decides how they are
 * converted. The first mistake ends the parse, so a caller gets a complete Script or none.
 */
#include "app/automation/Script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace quorin {
namespace {

struct CommandSpec {
    std::string_view name;
    ScriptVerb verb;
    // How the arguments read, for messages; empty for none.
    std::string_view usage;
    // Bounds on the words after the command: drag has 4 and 1, so it takes 4 or 5.
    std::size_t required;
    std::size_t optional;
};

// One row a command. A new verb also needs a case in LineParser::Parse, or its arguments would not
// reach the ScriptCommand.
constexpr std::array<CommandSpec, 16> commandSpecs { {
    { "wait-screen", ScriptVerb::WaitScreen, "NAME [SECONDS]", 1, 1 },
    { "wait-text", ScriptVerb::WaitText, "TEXT [SECONDS]", 1, 1 },
    { "wait-event", ScriptVerb::WaitEvent, "NAME [SECONDS]", 1, 1 },
    { "expect-text", ScriptVerb::ExpectText, "TEXT", 1, 0 },
    { "expect-no-text", ScriptVerb::ExpectNoText, "TEXT", 1, 0 },
    { "tap", ScriptVerb::Tap, "TEXT", 1, 0 },
    { "tap-node", ScriptVerb::TapNode, "NAME", 1, 0 },
    { "type", ScriptVerb::Type, "TEXT", 1, 0 },
    { "back", ScriptVerb::Back, "", 0, 0 },
    { "wait", ScriptVerb::Wait, "SECONDS", 1, 0 },
    { "drag", ScriptVerb::Drag, "X1 Y1 X2 Y2 [SECONDS]", 4, 1 },
    { "screenshot", ScriptVerb::Screenshot, "FILE", 1, 0 },
    { "mic", ScriptVerb::Microphone, "SPEC", 1, 0 },
    { "service", ScriptVerb::Service, "stop|start|expire-sessions", 1, 0 },
    { "push", ScriptVerb::Push, "TEXT", 1, 0 },
    { "quit", ScriptVerb::Quit, "", 0, 0 },
} };

const CommandSpec* findCommand(std::string_view name)
{
    for (const CommandSpec& spec : commandSpecs)
        if (spec.name == name)
            return &spec;
    return nullptr;
}

// Accepts a word only when the number fills it: "10" and "0.5" pass, while "10s" stops short of
// the end and gives nothing, as does an empty word. from_chars also reads "inf" and "nan", hence
// the isfinite test.
std::optional<double> parseNumber(std::string_view word)
{
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

class LineParser {
public:
    LineParser(int line, const CommandSpec& spec, std::vector<std::string> words)
        : m_line(line)
        , m_spec(spec)
        , m_words(std::move(words))
    {
    }

    ScriptCommand Parse()
    {
        // Must come first, since the cases below index m_words directly. m_words[0] is the command
        // itself, so arguments start at 1.
        CheckCount();
        ScriptCommand command { m_line, m_spec.verb, std::string(m_spec.name) };
        switch (m_spec.verb) {
        case ScriptVerb::WaitScreen:
        case ScriptVerb::WaitText:
        case ScriptVerb::WaitEvent:
            command.text = Text(1);
            command.seconds = m_words.size() > 2 ? Seconds(2, "SECONDS") : defaultScriptWaitSeconds;
            break;
        case ScriptVerb::ExpectText:
        case ScriptVerb::ExpectNoText:
        case ScriptVerb::Tap:
        case ScriptVerb::TapNode:
        case ScriptVerb::Type:
        case ScriptVerb::Screenshot:
        case ScriptVerb::Microphone:
        case ScriptVerb::Push:
            command.text = Text(1);
            break;
        case ScriptVerb::Service:
            command.text = m_words[1];
            if (command.text != "stop" && command.text != "start" && command.text != "expire-sessions")
                Fail("takes stop, start or expire-sessions, not '" + command.text + "'");
            break;
        case ScriptVerb::Wait:
            command.seconds = Seconds(1, "SECONDS");
            break;
        case ScriptVerb::Drag:
            command.from = { Coordinate(1, "X1"), Coordinate(2, "Y1") };
            command.to = { Coordinate(3, "X2"), Coordinate(4, "Y2") };
            command.seconds = m_words.size() > 5 ? Seconds(5, "SECONDS") : defaultDragSeconds;
            break;
        case ScriptVerb::Back:
        case ScriptVerb::Quit:
            break;
        }
        return command;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const { throw ScriptError(m_line, m_spec.name, why); }

    void CheckCount() const
    {
        const std::size_t given = m_words.size() - 1;
        if (given >= m_spec.required && given <= m_spec.required + m_spec.optional)
            return;
        const std::string got = "got " + std::to_string(given) + (given == 1 ? " argument" : " arguments");
        if (m_spec.usage.empty())
            Fail("takes no arguments, " + got);
        std::string why = "takes " + std::string(m_spec.usage) + ", " + got;
        // For example, tap Sign in gives two arguments where one is allowed, probably a text
        // without its quotes. wait-text Sign in passes the count instead, and Seconds then rejects
        // 'in'.
        if (given > m_spec.required + m_spec.optional && m_spec.usage.starts_with("TEXT"))
            why += " (write a text with spaces in double quotes)";
        Fail(why);
    }

    // Rejects an argument written as "", which the splitter keeps as an empty word. The message
    // takes the first name in the usage, so NAME [SECONDS] gives "NAME is empty"; that fits only
    // the first argument.
    std::string Text(std::size_t at) const
    {
        if (m_words[at].empty())
            Fail(std::string(m_spec.usage.substr(0, m_spec.usage.find(' '))) + " is empty");
        return m_words[at];
    }

    double Seconds(std::size_t at, std::string_view what) const
    {
        const std::optional<double> seconds = parseNumber(m_words[at]);
        if (!seconds || *seconds < 0)
            Fail(std::string(what) + " must be a number of seconds, 0 or more, not '" + m_words[at] + "'");
        return *seconds;
    }

    // Negative values pass here; ScriptRunner::CanvasPoint checks the range against the canvas
    // when the drag is played.
    float Coordinate(std::size_t at, std::string_view what) const
    {
        const std::optional<double> value = parseNumber(m_words[at]);
        if (!value)
            Fail(std::string(what) + " must be a number of canvas units, not '" + m_words[at] + "'");
        return static_cast<float>(*value);
    }

    int m_line;
    // Refers to a row of commandSpecs, which lives as long as the program and so outlasts the
    // parser.
    const CommandSpec& m_spec;
    std::vector<std::string> m_words;
};

} // namespace

ScriptError::ScriptError(int line, std::string_view command, std::string_view why)
    : std::runtime_error("script line " + std::to_string(line) + ": " + std::string(command) + ": " + std::string(why))
    , m_line(line)
{
}

// Walks the line once with two flags: quoted holds between double quotes, inWord from a word's
// first character or quote to the next blank outside quotes. Quotes need not surround a whole
// word: a"b c"d is the one word ab cd. Because a quote alone sets inWord, "" gives an empty word
// rather than none.
std::vector<std::string> SplitScriptLine(std::string_view line, int lineNumber)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (quoted) {
            // A backslash before any other character is kept as written, so "C:\dir" does not lose
            // it.
            if (c == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\'))
                word += line[++at];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // word.
            word.clear();
            inWord = false;
        } else if (c == '#' && !inWord) {
            break;
        } else {
            inWord = true;
            if (c == '"')
                quoted = true;
            else
                word += c;
        }
    }
    // The error names the line's first word, or what was gathered of it when the quote opened in
    // that word itself.
    if (quoted)
        throw ScriptError(lineNumber, words.empty() ? std::string_view(word) : std::string_view(words[0]),
            "a double quote is not closed");
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

Script ParseScript(std::string_view text, std::filesystem::path file)
{
    Script script { std::move(file), {} };
    int lineNumber = 0;
    std::size_t start = 0;
    // With "quit\n" the last round sees an empty second line, which is skipped; without the final
    // newline, start ends one past the size and the loop stops. Blank and comment lines still
    // raise lineNumber.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // With CRLF line ends the \r would stick to the last word, and quit would become an
        // unknown command.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        ++lineNumber;
        start = end + 1;
        std::vector<std::string> words = SplitScriptLine(line, lineNumber);
        if (words.empty())
            continue;
        const CommandSpec* spec = findCommand(words[0]);
        if (!spec)
            throw ScriptError(lineNumber, words[0], "unknown command");
        script.commands.push_back(LineParser(lineNumber, *spec, std::move(words)).Parse());
    }
    return script;
}

Script LoadScript(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the script " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), file);
}

} // namespace quorin
