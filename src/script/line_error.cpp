#include "script/line_error.h"

namespace kullerfeld::replay {

namespace {

// Bytes of a word quoted whole: longer than any word a script holds.
constexpr std::size_t QuotedWhole = 64;

constexpr char Hex[] = "0123456789ABCDEF";

bool continuesCharacter(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string quoted(std::string_view word) {
    std::size_t cut = word.size();
    if (cut > QuotedWhole) {
        cut = QuotedWhole;
        while (cut > 0 && continuesCharacter(static_cast<unsigned char>(word[cut]))) --cut;
    }
    // Control bytes are written as \xHH: the message goes to a terminal,
    // where they would act, and into C strings, where a 0 would end it.
    std::string text = "\"";
    for (const char c : word.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += "\\x";
            text += Hex[byte >> 4];
            text += Hex[byte & 0xF];
        } else {
            text += c;
        }
    }
    text += '"';
    if (cut < word.size()) text += "... (" + std::to_string(word.size()) + " bytes)";
    return text;
}

std::string cannotOpen(std::string_view name) {
    return std::string(ToolName) + "cannot open \"" + std::string(name) + "\"\n";
}

std::string isADirectory(std::string_view name) {
    return std::string(ToolName) + "cannot read \"" + std::string(name) + "\": it is a directory\n";
}

}  // namespace kullerfeld::replay
