// Must compile: the twin of foreign_character.cpp, with a character that code page 866 has.
#include "display/cp866.h"

std::string_view allowed() { return CP866("10 №"); }
