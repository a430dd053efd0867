// How the programs that read the launch files take their words: a DOS shell its batch lines,
// DOOM its response file and its arguments. Each rule is stated once here, beside the words of
// launch_words.h; the writer, the previous-launch reader, the reader of a launch as DOS runs it
// and kestrel-play's DOSBox and port starts all call it. Pure functions over text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launch::rules {

// ---- A DOS shell reading a batch line ---------------------------------------------------------

// Whether a DOS shell takes the byte as a blank between words: a space or a tab.
bool isBatchBlank(char c);

// The text as it must stand on a batch line (START.BAT, DOSBox's autoexec) to reach the
// program unchanged: the shell reads "%%" as one percent sign, so each one is doubled.
std::string batchText(std::string_view text);

// A batch line's text as the program gets it: each "%%" read as one percent sign. The reverse
// of batchText.
std::string fromBatchText(std::string_view text);

// A program's words as a DOS program gets them from a batch line: split at batch blanks,
// each word read through fromBatchText.
std::vector<std::string> batchWords(std::string_view text);

// A batch line as the shell takes its command: blanks around it, and a leading no-echo mark
// with the blanks after it, skipped; a CR before the line end dropped.
std::string_view commandText(std::string_view line);

// The start of the line that runs a program with a line end for its prompt: "ECHO.| DOOM".
std::string programLineStart(std::string_view program);

// What follows "ECHO.|" (any case, blanks before the '|' allowed, a leading no-echo mark and
// blanks skipped) with its leading blanks removed; nullopt for a line of another form.
std::optional<std::string_view> afterEchoPipe(std::string_view line);

// The program a batch line runs, upper case, without directory and extension ("DOOM" for
// "C:\DOOM\doom.exe -SKILL 2"); empty for an empty line.
std::string programOf(std::string_view commandLine);

// ---- DOOM reading its response file and its arguments ------------------------------------

// Whether DOOM's response-file reader takes the byte as part of a word: 0x21-0x7A, '!' to 'z'.
bool isResponseFileWordByte(char c);

// DOOM's response-file reader: a word is a run of bytes that isResponseFileWordByte takes;
// every other byte separates words.
std::vector<std::string> responseFileWords(std::string_view bytes);

// Whether DOOM's response-file reader would split the text or cut it short: it holds a byte
// outside a word's run (the '~' of a DOS alias, a blank, a byte above 'z').
bool splitsInResponseFile(std::string_view text);

// Whether an argument names a response file ("@C:\TOOLS\START.OPT").
bool namesResponseFile(std::string_view word);

// DOOM's arguments once it has read a response file: the file's words, then the words that
// followed the first response file's word. DOOM drops the words before it. Without one, the
// words as they are.
std::vector<std::string> argumentsWithResponseFile(const std::vector<std::string>& words,
                                                   const std::vector<std::string>& fileWords);

// Whether the word opens DOOM's file list: "-FILE" in any letter case.
bool opensFileList(std::string_view word);

// Whether the word ends DOOM's file list: any word that starts with '-', a switch.
bool endsFileList(std::string_view word);

// Where DOOM's file list stands in its arguments: the words after the first word that opens
// it, up to the next word that ends it. first == end when there is none.
struct WordSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};
WordSpan fileListSpan(const std::vector<std::string>& arguments);

// The files DOOM loads: the words of fileListSpan.
std::vector<std::string> fileList(const std::vector<std::string>& arguments);

} // namespace launch::rules
