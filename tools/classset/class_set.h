// One run of camsim-classset: the variants, their key, and the documents, written whole or not at all.
#pragma once

#include "tools/classset/class_options.h"

// The exit status: 0, 1 when an output could not be written, 2 when the ranges are refused.
int makeClassSet(const ClassOptions& options);
