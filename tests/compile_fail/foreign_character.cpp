// Must not compile: the euro sign has no place in code page 866. The compiler's message quotes
// the conversion's refusal, which the test looks for.
#include "display/cp866.h"

std::string_view foreign() { return CP866("10 €"); }
