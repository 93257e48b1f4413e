// What the programs print for people goes through GNU gettext: Russian under a Russian locale,
// English otherwise and whenever the locale is missing (on Windows, where there is no gettext, the
// programs read the same compiled catalogue themselves: messages/windows/catalogue.cpp). What
// programs read (option names, CSV columns, key names, exit statuses) is never translated.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The message catalogue of both programs.
constexpr const char* MESSAGE_DOMAIN = "camsim";

// Chooses the language of messages from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
// and finds the catalogues beside the program: `locale/` in a build tree, `../share/locale/` when
// installed. Numbers keep the C locale's form, so that every file and value reads the same.
void setUpMessages();

// A closed standard error gets /dev/null in its place, so that no message lands in a file that
// the program opens later under its number; true when it was closed.
bool keepStandardErrorOpen();

// The message in the chosen language; the English text when there is no translation.
const char* translate(const char* english);

#ifdef __EMSCRIPTEN__
// In the browser, where there is no gettext, the page's table gives the messages in the page's
// language: the lookup returns the translation, or null for the English text.
using MessageLookup = const char* (*)(const char* english);
void setMessageLookup(MessageLookup lookup);
#endif

// printf's format, with the result as a string.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The columns a UTF-8 text takes: its characters.
std::size_t columns(const std::string& text);

// One option of a usage: the lead ("  --set NAME=VALUE") and its help from `column` on (from the
// next line when the lead leaves fewer than two blanks), the help's words wrapped within 80
// columns, each line after the first indented to `column`; ends with a line break.
std::string optionHelp(const std::string& lead, const std::string& help, std::size_t column);

// A text quoted in a message may hold line breaks or other control bytes: they are shown as
// \xNN (small letters), so that every message stays one line; characters that show as nothing
// or as a plain space (U+00A0, U+FEFF, the zero-width ones) as <U+XXXX>; other bytes, UTF-8
// too, stay.
std::string oneLine(std::string_view text);

// --help's or --version's answer on `out`, flushed, so that an answer lost to a closed or full
// output shows in the status: 0, or 1 with "PROGRAM: cannot write the answer: …" on `err`.
int writeAnswer(const char* program, const char* text, std::FILE* out, std::FILE* err);

// Marks a message for the catalogue: xgettext collects the texts inside _() and N_().
#define _(english) translate(english)
#define N_(english) english
