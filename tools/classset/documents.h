// The class set's PDF documents, drawn with cairo on A4: the handout, a page a student with the
// variant's address as a QR code (libqrencode), and the teacher's answer key.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "display/language.h"
#include "tools/classset/answer_key.h"

// False on a write error, or where an address is too long for a QR code.
bool writeHandout(std::FILE* file, const std::vector<Variant>& variants, const std::vector<std::string>& addresses,
                  ScreenLanguage language);
bool writeKeyPdf(std::FILE* file, const std::vector<KeyRow>& rows, const std::string& seed, ScreenLanguage language);
