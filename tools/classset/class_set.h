// One run of camsim-classset: the variants, their key, and the documents, written whole or not at all.
#pragma once

#include "tools/classset/class_options.h"

// The exit status: 0, 1 when an output could not be written, 2 when the ranges are refused.
// `standardErrorClosed`: the program started with descriptor 2 closed, so /dev/stderr names no
// output.
int makeClassSet(const ClassOptions& options, bool standardErrorClosed);
