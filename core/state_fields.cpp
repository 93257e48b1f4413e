/*
 * Walks STATE_FIELDS once, skipping rows without a start rule, to build one comma-separated list.
 */
#include "core/state_fields.h"

std::string settableFieldNames() {
    std::string names;
    for (const StateField& field : STATE_FIELDS) {
        if (field.startRule == StartRule::none) continue;
        if (!names.empty()) names += ", ";
        names += field.name;
    }
    return names;
}
