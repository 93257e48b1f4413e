/*
 * Turns the arguments and the language variable into a decision: run with these start values and
 * this language, or stop with an exit status. readCommandLine walks the arguments once and leaves
 * at the first refusal; help and version are only noted on the way and answered after the walk.
 * Its result then goes to screenLanguageOf, which settles the language between option and
 * environment. Usage and refusals take the language names from the same helpers, so the two cannot
 * list different ones.
 */
#include "app/command_line.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "app/language_choices.h"
#include "messages/messages.h"

namespace {

// TRANSLATORS: %s is the screens' languages, "ru|en".
const char* const USAGE_HEAD = N_(
    "Usage: camsim [--lang %s] [--set NAME=VALUE]...\n"
    "       camsim -h | --help | --version\n"
    "A kinematic simulation of a cam mechanism with a flat horizontal rocker: the\n"
    "cam turns about a pole, the rocker rests on its highest point, and the velocity\n"
    "and acceleration of the contact point are estimated, plotted and printed.\n"
    "\n");

// Begins inside the list of options and ends inside the list of environment variables, because
// camsimUsage puts generated entries before and after it. It is joined on without formatted, so a
// percent sign here would be printed as it stands.
const char* const USAGE_TAIL = N_(
    "  -h, --help        print this text and exit\n"
    "      --version     print the version and exit\n"
    "\n"
    "Keys (case-sensitive):\n"
    "  title screen  any key: the main menu\n"
    "  main menu     1 the simulation, resumed where it stopped\n"
    "                2 about   3 help   4 quit\n"
    "  simulation    Space  the next parameter: dfi, Betta(P), Alpha(P), Betta(C),\n"
    "                       Alpha(C), N, M, B, A\n"
    "                - +    lower / raise it (dfi by 1, the scales B and A by the\n"
    "                       factor 1.1, the others by 0.1)\n"
    "                g      the graphs: velocities or accelerations\n"
    "                5      the cam: ellipse or trochoid\n"
    "                h      the help overlay; Space resumes\n"
    "                m      the title screen and the menu\n"
    "                q      quit\n"
    "  help, about   0 the menu; on the about page 3 the help page\n"
    "  the window    Alt+Enter switches full screen; closing the window is q\n"
    "\n"
    "Environment:\n"
    "  DISPLAY, WAYLAND_DISPLAY  the display the window opens on\n"
    "  SDL_VIDEODRIVER           SDL's video driver (x11, wayland, ...) in place of\n"
    "                            the one SDL chooses\n"
    "  CAMSIM_RENDERER           software or accelerated: how the window draws the\n"
    "                            picture, in place of the choice made at start-up\n");

// After the environment's CAMSIM_LANG, made from the languages of the screens.
const char* const USAGE_END = N_(
    "\n"
    "Exit status:\n"
    "  0  the program was ended (q, menu item 4, the window closed), and after\n"
    "     --help and --version\n"
    "  1  no window could be opened (no display), or the text of --help or\n"
    "     --version could not be written\n"
    "  2  an argument other than --help, --version, --lang and --set, or a value\n"
    "     that is refused\n"
    "\n"
    "camsim-replay runs the same program on a virtual display, keyboard and clock\n"
    "and writes what it showed: see camsim-replay --help.\n");

CommandLineResult answer(const char* text, std::FILE* out, std::FILE* err) {
    return {false, writeAnswer("camsim", text, out, err)};
}

// The message may quote an argument as it was typed, so the whole of it goes through oneLine
// before it is printed. Status 2 sets a refusal apart from an answer that could not be written.
CommandLineResult refuse(const std::string& message, std::FILE* err) {
    std::fprintf(err, "camsim: %s%s\n", oneLine(message).c_str(), _("; see camsim --help"));
    return {false, 2};
}

}  // namespace

// The options' and the environment's texts with the settable names and the screens' languages,
// wrapped within 80 columns.
std::string camsimUsage() {
    const std::string help = formatted(_("start with this value (as camsim-replay --set; e.g. camsim --set M=3 "
                                         "--set N=1.5); NAME is one of %s"),
                                       settableFieldNames().c_str());
    const std::string language =
        formatted(_("the language of the screens' texts: %s; Russian when unset"), screenLanguageTitles().c_str());
    const std::string option =
        formatted(_("the language of the screens' texts: %s; in place of CAMSIM_LANG"), screenLanguageTitles().c_str());
    // The numbers 20 and 28 are the columns where the descriptions in USAGE_TAIL begin, under "-h,
    // --help" and under "DISPLAY, WAYLAND_DISPLAY"; change them together with that text.
    return formatted(_(USAGE_HEAD), screenLanguageNames("|").c_str()) + optionHelp(_("  --set NAME=VALUE"), help, 20) +
           optionHelp("      --lang " + screenLanguageNames("|"), option, 20) + _(USAGE_TAIL) +
           optionHelp("  CAMSIM_LANG", language, 28) + _(USAGE_END);
}

ScreenLanguage screenLanguageFrom(const char* value, std::FILE* err) {
    ScreenLanguage language = ScreenLanguage::russian;
    // Null is tested before the first character is read, and an unset or empty variable passes
    // without a message. An unknown name only warns and the program goes on, whereas the same name
    // given to --lang ends it with status 2.
    if (value != nullptr && *value != '\0' && !screenLanguageNamed(value, language))
        std::fprintf(err, "camsim: %s\n",
                     formatted(_("CAMSIM_LANG is %s, not \"%s\"; the screens stay in Russian"),
                               screenLanguageChoice("\"").c_str(), oneLine(value).c_str())
                         .c_str());
    return language;
}

// With --lang given the variable is not looked at, so a bad CAMSIM_LANG then draws no warning.
ScreenLanguage screenLanguageOf(const CommandLineResult& command, const char* variable, std::FILE* err) {
    return command.languageGiven ? command.language : screenLanguageFrom(variable, err);
}

// --help and --version answer only when no argument is refused; --set and --lang take their value
// as the next argument or after "=".
CommandLineResult readCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    bool help = false, version = false;
    CommandLineResult run{true, 0};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--set" || argument.rfind("--set=", 0) == 0) {
            // This test keeps the argv[++i] below within the arguments. Whatever follows a bare
            // --set is its value, even another option: "--set --help" is refused for having no
            // "=".
            if (argument == "--set" && i + 1 == argc) return refuse(_("--set needs a value (NAME=VALUE)"), err);
            // The prefix "--set=" is 6 characters long, so "--set=M=3" leaves "M=3"; the later "="
            // belongs to the setting.
            const std::string setting = argument == "--set" ? argv[++i] : argument.substr(6);
            const StartValueParse parsed = parseStartValue(setting);
            if (parsed.fault != StartValueFault::none) return refuse(setRefusal(setting, parsed), err);
            // Repeated names are all kept. Applied in order, the last one holds: "--set M=3 --set
            // M=4" starts with 4.
            run.startValues.push_back(parsed.start);
        } else if (argument == "--lang" || argument.rfind("--lang=", 0) == 0) {
            if (argument == "--lang" && i + 1 == argc)
                return refuse(formatted(_("--lang needs a value (%s)"), screenLanguageChoice().c_str()), err);
            const std::string name = argument == "--lang" ? argv[++i] : argument.substr(7);
            if (!screenLanguageNamed(name, run.language))
                return refuse(
                    formatted(_("bad value for --lang: %s (%s)"), name.c_str(), screenLanguageChoice().c_str()), err);
            // Set for Russian too, though that is the default: without it "--lang ru" would lose
            // to CAMSIM_LANG=en. Of several --lang options the last counts.
            run.languageGiven = true;
        } else {
            return refuse(formatted(_("unknown argument: %s (--help, --version, --lang %s or --set NAME=VALUE)"),
                                    argument.c_str(), screenLanguageNames("|").c_str()),
                          err);
        }
    }
    // Help comes first, so "--version --help" prints only the usage. The start values gathered so
    // far are dropped, since answer builds a new result.
    if (help) return answer(camsimUsage().c_str(), out, err);
    if (version) return answer("camsim " CAMSIM_VERSION "\n", out, err);
    return run;
}
