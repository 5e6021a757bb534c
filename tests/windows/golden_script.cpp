/*
 * Turns a folder of replay scripts into a sorted list of runs and what each must give. scriptsIn
 * finds the paths, and readScript makes a Script of one: it starts from defaults, lets header
 * lines override them, then adds the expected output from the neighbouring file. Paths and
 * arguments are carried as UTF-8. No state is kept between calls.
 */
#include "golden_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

namespace kullerfeld::replay::golden {

namespace {

// Binary mode keeps line ends as they are, for a byte for byte comparison. A file that cannot be
// opened reads as empty text.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The text after `prefix` when `line` starts with it.
bool after(std::string_view line, std::string_view prefix, std::string& rest) {
    // A line shorter than the prefix just compares unequal; `rest` is written only on a match.
    if (line.substr(0, prefix.size()) != prefix) return false;
    rest = line.substr(prefix.size());
    return true;
}

}  // namespace

std::vector<std::string> splitCommand(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // Tells an empty quoted word from no word: a "" 'b c'\d gives a, an empty word and b cd, as
    // touching pieces join.
    bool inWord = false;
    char quote = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Within single quotes, or as the last character of the text, a backslash is an ordinary
        // character.
        if (c == '\\' && quote != '\'' && i + 1 < text.size()) {
            word += text[++i];
            inWord = true;
        } else if (quote != '\0') {
            if (c == quote) {
                quote = '\0';
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

Script readScript(const std::filesystem::path& path) {
    Script script;
    script.path = path;
    const std::string file = utf8(path.filename());
    script.name = file.substr(0, file.find('.'));
    script.args = {utf8(path)};

    std::istringstream text(readFile(path));
    for (std::string line; std::getline(text, line);) {
        // file(STRINGS) drops every carriage return.
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        std::string rest;
        if (after(line, "# exit: ", rest)) {
            const auto digits = rest.find_first_not_of("0123456789");
            // Takes the leading digits, so "2 (usage)" gives "2"; text that starts otherwise
            // leaves the status as it was.
            if (digits != 0) script.exitStatus = rest.substr(0, digits);
        } else if (after(line, "# stderr: ", rest)) {
            script.stderrTexts.push_back(rest);
        } else if (after(line, "# args: ", rest)) {
            script.args = splitCommand(rest);
        }
    }

    std::filesystem::path out = path;
    // Swaps only the last extension: a.b.replay looks for a.b.out, though its name is a.
    out.replace_extension(".out");
    if (std::filesystem::exists(out)) script.output = readFile(out);
    return script;
}

std::vector<std::filesystem::path> scriptsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".replay") scripts.push_back(entry.path());
    }
    // directory_iterator gives no fixed order; sorting keeps the rows the same from run to run.
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

}  // namespace kullerfeld::replay::golden
