// What the outputs' failures say, for every tool that writes its files through output_file.h.
#pragma once

#include <string>
#include <vector>

#include "tools/replay/output_file.h"

// "cannot write FILE: …" for an output refused or failed with `error`, the cause as a person can
// act on it (the folder named where it is the cause).
std::string outputError(const OutputFile& out, int error);

// The outputs' end, every one or none: all are closed, and put in place only when all are whole
// (a descriptor has its bytes already); each failure said on standard error after "PROGRAM: ",
// with what became of every output. The exit status: 0, or 1 when any failed.
int finishOutputs(std::vector<OutputFile>& files, const char* program);
