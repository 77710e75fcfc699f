#pragma once
// Console scripts: one command a line, read whole before anything runs so that a missing file or
// an unclosed quote stops the run before the first frame.
//
//   # a comment
//   set "Level 3 stars" 2        <- double quotes group words (key names have spaces)
//
// The first line of the first script may name the scenes folder for the run, relative to the
// script's own folder: `#!scenes ../fixtures/console`.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

struct ScriptLine {
    int number = 0;                  // 1-based line number in the file
    std::vector<std::string> words;  // the command and its arguments, never empty
};

struct ConsoleScript {
    std::filesystem::path file;  // as given, for FILE:LINE messages
    std::vector<ScriptLine> lines;
    // From a `#!scenes DIR` first line, resolved against the script's folder.
    std::optional<std::filesystem::path> scenesDir;
    int scenesDirLine = 0;
};

// Splits one line into words on spaces and tabs; double quotes group words and may be empty
// (""). False, with `error` set, on an unclosed quote.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error);

// Reads a script file: comments and blank lines dropped, the rest split into words. False, with
// `error` set to "FILE:LINE: reason" (or "FILE: reason"), when it cannot be read or split.
bool readScript(const std::filesystem::path& file, ConsoleScript& out, std::string& error);

// The same from text in memory; `file` only names it.
bool parseScript(std::string_view text, const std::filesystem::path& file, ConsoleScript& out,
                 std::string& error);

}  // namespace bv
