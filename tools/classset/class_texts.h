// The texts of the handout and the answer key in each language a class may have. The documents'
// language is chosen on the command line for the class, whatever the teacher's locale, so the two
// tables live here beside each other rather than in the message catalogues.
#pragma once

#include "display/language.h"

struct ClassTexts {
    const char* code;  // the page's lang=
    const char* variant;  // "%d": the variant's number
    const char* ellipse;
    const char* trochoid;
    const char* student;
    const char* mechanism;
    const char* parameterWords[4];  // M and N; the pole; the centre; dfi
    const char* openHeading;
    const char* openText;
    const char* oneFileText;
    const char* tasksHeading;
    const char* tasks[5];
    const char* tableHeading;
    const char* columns[4];     // the table's: quantity, estimated, exact, difference
    const char* rowNames[6];    // Yk highest, Yk lowest, Xkt … Yktt largest
    const char* keyTitle;       // "%s": the seed
    const char* keyNote;
    const char* keyColumns[7];  // quantity, exact, at degree, estimated, error, 30 fps, 144 fps
    const char* page;           // "%d of %d"
};

const ClassTexts& classTexts(ScreenLanguage language);
