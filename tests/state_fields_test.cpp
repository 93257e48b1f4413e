// The table of the state's fields lists every variable of the record once, in its order: the
// fields' places in a record tile it from its first variable to the first history table without
// a gap that a forgotten variable would leave.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "app/start_values.h"
#include "core/state_fields.h"

namespace {

// Where a field lies in the record: bytes from the record's start, and bytes taken.
struct Place {
    std::size_t offset, size;
};

// The kind says which of the field's member pointers to apply; the offset is that member's address
// less the record's.
Place placeOf(const SimState& s, const StateField& field) {
    const char* base = reinterpret_cast<const char*>(&s);
    switch (field.kind) {
        case FieldKind::number: return {std::size_t(reinterpret_cast<const char*>(&(s.*field.number)) - base), sizeof(double)};
        case FieldKind::page: return {std::size_t(reinterpret_cast<const char*>(&(s.*field.page)) - base), sizeof(std::int16_t)};
        case FieldKind::key: return {std::size_t(reinterpret_cast<const char*>(&(s.*field.key)) - base), sizeof(std::string)};
    }
    // Reached only for a kind without a case above. The zero size stops the test at its ASSERT_GT,
    // before alignedUp would divide by it.
    return {0, 0};
}

// Integer division drops the remainder, so 10 aligned to 8 gives 17 / 8 * 8 = 16, while 16 stays
// 16. The alignment must not be 0.
std::size_t alignedUp(std::size_t at, std::size_t alignment) { return (at + alignment - 1) / alignment * alignment; }

// What lies between a field and the one before it in the record, where the table says nothing.
std::string gapBefore(const char* name, const std::string& before, std::size_t end, std::size_t offset) {
    const std::string after = before.empty() ? "the record's start" : before;
    if (offset < end) return std::string(name) + " lies before the end of " + after + ": the rows are out of order";
    return std::string(name) + " does not follow " + after + ": " + std::to_string(offset - end) + " bytes after " + after +
           " are a field missing from the table (or rows out of order)";
}

TEST(StateFields, TileTheRecordInItsOrderWithUniqueNames) {
    static const SimState s;
    std::set<std::string> names;
    std::size_t end = 0;
    std::string before;
    for (const StateField& field : STATE_FIELDS) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name << " is listed twice";
        const Place place = placeOf(s, field);
        ASSERT_GT(place.size, 0u) << field.name;
        const std::size_t expected = alignedUp(end, place.size > 8 ? alignof(std::string) : place.size);
        EXPECT_EQ(place.offset, expected) << gapBefore(field.name, before, expected, place.offset);
        end = place.offset + place.size;
        before = field.name;
    }
    const char* base = reinterpret_cast<const char*>(&s);
    for (const HistoryTable& table : HISTORY_TABLES) {
        EXPECT_TRUE(names.insert(table.name).second) << table.name;
        const auto offset = std::size_t(reinterpret_cast<const char*>(&(s.*table.table)) - base);
        const std::size_t expected = alignedUp(end, alignof(double));
        EXPECT_EQ(offset, expected) << gapBefore(table.name, before, expected, offset);
        end = offset + sizeof(double) * HISTORY_SIZE;
        before = table.name;
    }
    EXPECT_EQ(reinterpret_cast<const char*>(&s.cache) - base, static_cast<std::ptrdiff_t>(alignedUp(end, alignof(KinematicsCache))))
        << "a variable stands between the last history table and the kept kinematics";
}

// A field is settable by name exactly when its row has a rule, and the list of settable names
// holds those fields in the table's order.
TEST(StateFields, SettableNamesAreThoseWithARule) {
    const std::string names = settableFieldNames();
    std::size_t listed = 0;
    for (const StateField& field : STATE_FIELDS) {
        const bool settable = field.startRule != StartRule::none;
        EXPECT_EQ(parseStartValue(std::string(field.name) + "=1").fault == StartValueFault::none, settable)
            << field.name;
        if (!settable) continue;
        const std::string item = std::string(listed == 0 ? "" : ", ") + field.name;
        EXPECT_EQ(names.compare(listed, item.size(), item), 0) << field.name << " in " << names;
        listed += item.size();
    }
    EXPECT_EQ(listed, names.size()) << names;
}

}  // namespace
