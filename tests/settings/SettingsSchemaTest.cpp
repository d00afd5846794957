// The settings' rows: every member of ProcessingSettings has exactly one row, each row reads
// and writes its own member and no other, and every field comes back through the settings
// text into a fresh record.
#include "settings/SettingsSchema.h"

#include "settings/SettingsText.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <type_traits>

// Shown as the settings text when two records differ.
void PrintTo(const ProcessingSettings& settings, std::ostream* out) {
    *out << "\n" << SettingsText::Write(settings);
}

namespace {

using SettingsSchema::Row;
using SettingsSchema::Rows;
using SettingsSchema::Type;
using S = ProcessingSettings;

// A value of the row other than the default that the row takes (within its unit's bound).
std::string OtherValue(const Row& row) {
    const S defaults;
    switch (row.type) {
    case Type::Flag:
        return row.Number(defaults) != 0 ? "0" : "1";
    case Type::Int:
        return std::to_string(row.Number(defaults) != row.least ? row.least : row.least + 1);
    case Type::Float:
        return "271.25";
    case Type::String:
        return row.refuse != nullptr ? "{date}_{n:3}" : "/srv/web copies";
    case Type::Enum:
        return row.words[size_t(row.Number(defaults) + 1) % row.words.size()];
    }
    return {};
}

// Changes one member, whatever its type, to a value it does not have.
template <typename T>
void ChangeMember(T* member) {
    if constexpr (std::is_enum_v<T>) {
        *member = T(int(*member) + 1);
    } else if constexpr (std::is_same_v<T, std::string>) {
        *member += "/changed";
    } else {
        *member = *member + 1;
    }
}

// Calls `visit(index, member)` for every member of `s`, by a structured binding. A member
// added to ProcessingSettings stops this from compiling: give it its row in the schema and
// its name here, and the tests below check that the row is its own.
template <typename Visit>
void ForEachMember(S& s, Visit visit) {
    auto& [flipEnabled, flipHorizontal, flipVertical, rotateEnabled, rotateClockwise, rotateAngle,
           cutLeftEnabled, cutLeftByPixel, cutLeftValue, cutRightEnabled, cutRightByPixel,
           cutRightValue, cutTopEnabled, cutTopByPixel, cutTopValue, cutBottomEnabled,
           cutBottomByPixel, cutBottomValue, resizeWidthEnabled, resizeHeightEnabled,
           resizeWidthByPixel, resizeHeightByPixel, resizeWidthValue, resizeHeightValue,
           resizeSmooth, resizeMode, resizeShrinkOnly, overwriteOriginal, exportFolder,
           exportNamePattern, moveOriginalsToTrash, existingFiles, saveFormat, jpegQuality,
           jpegQualityFromSource, jpegFullColour, pngCompression, tiffCompression,
           losslessWhenPossible, metadata, webpQuality, webpLossless, avifQuality] = s;
    int index = 0;
    auto each = [&](auto&... members) { (visit(index++, &members), ...); };
    each(flipEnabled, flipHorizontal, flipVertical, rotateEnabled, rotateClockwise, rotateAngle,
         cutLeftEnabled, cutLeftByPixel, cutLeftValue, cutRightEnabled, cutRightByPixel,
         cutRightValue, cutTopEnabled, cutTopByPixel, cutTopValue, cutBottomEnabled,
         cutBottomByPixel, cutBottomValue, resizeWidthEnabled, resizeHeightEnabled,
         resizeWidthByPixel, resizeHeightByPixel, resizeWidthValue, resizeHeightValue,
         resizeSmooth, resizeMode, resizeShrinkOnly, overwriteOriginal, exportFolder,
         exportNamePattern, moveOriginalsToTrash, existingFiles, saveFormat, jpegQuality,
         jpegQualityFromSource, jpegFullColour, pngCompression, tiffCompression,
         losslessWhenPossible, metadata, webpQuality, webpLossless, avifQuality);
}

int MemberCount() {
    S s;
    int count = 0;
    ForEachMember(s, [&](int, auto*) { ++count; });
    return count;
}

// The rows that see a difference between the two records.
std::vector<std::string> RowsThatDiffer(const S& a, const S& b) {
    std::vector<std::string> keys;
    for (const Row& row : Rows()) {
        if (!row.Same(a, b)) {
            keys.push_back(row.key);
        }
    }
    return keys;
}

// Each member, changed alone, makes the record unequal and is seen by exactly one row: no
// member is missing from the rows, and no two rows share one.
TEST(SettingsSchema, EveryMemberHasExactlyOneRow) {
    EXPECT_EQ(Rows().size(), size_t(MemberCount()));
    for (int n = 0; n < MemberCount(); ++n) {
        S changed;
        ForEachMember(changed, [&](int index, auto* member) {
            if (index == n) {
                ChangeMember(member);
            }
        });
        EXPECT_NE(changed, S{}) << "member " << n;
        EXPECT_EQ(RowsThatDiffer(changed, S{}).size(), 1u) << "member " << n;
    }
}

// Each row, set to a value other than its default, changes its own field alone, and that
// value comes back through the settings text into a fresh default record: the whole record
// is compared, so a row that writes or reads another field, or that the text misses, fails.
TEST(SettingsSchema, EveryRowChangesOneFieldAndComesBackThroughTheText) {
    std::set<std::string> keys;
    for (const Row& row : Rows()) {
        EXPECT_TRUE(keys.insert(row.key).second) << "two rows named " << row.key;
        S changed;
        ASSERT_TRUE(row.SetText(&changed, OtherValue(row))) << row.key << " " << OtherValue(row);
        EXPECT_EQ(RowsThatDiffer(changed, S{}), std::vector<std::string>{row.key});
        EXPECT_NE(row.Text(changed), row.DefaultText()) << row.key;

        S read;
        std::string problem;
        ASSERT_TRUE(SettingsText::Read(SettingsText::Write(changed), &read, &problem))
            << row.key << ": " << problem;
        EXPECT_EQ(read, changed) << row.key;
    }
}

// The rows a row names (its switch, its unit flag) and the rows options set exist and are
// of the kind that role needs, and the words of a row are its own.
TEST(SettingsSchema, NamedRowsExistAndFitTheirRole) {
    for (const Row& row : Rows()) {
        for (const char* named : {row.switchKey, row.unitKey}) {
            if (named != nullptr) {
                const Row* other = SettingsSchema::Find(named);
                ASSERT_NE(other, nullptr) << row.key << " names " << named;
                EXPECT_EQ(other->type, Type::Flag) << row.key << " names " << named;
            }
        }
        EXPECT_EQ(row.unitKey != nullptr, row.percentMost > 0) << row.key;
        if (row.type == Type::Enum) {
            EXPECT_EQ(std::set<std::string>(row.words.begin(), row.words.end()).size(),
                      row.words.size())
                << row.key;
        }
        if (row.type != Type::String) {
            S refused;
            EXPECT_FALSE(row.SetText(&refused, "2x")) << row.key;
            EXPECT_EQ(refused, S{}) << row.key;
        }
    }
    std::set<std::string> names;
    for (const SettingsSchema::Option& option : SettingsSchema::Options()) {
        EXPECT_TRUE(names.insert(option.name).second) << "two options named " << option.name;
        ASSERT_NE(SettingsSchema::Find(option.rowKey), nullptr) << option.name;
        EXPECT_EQ(SettingsSchema::FindOption(option.name), &option);
    }
}

// A unit bound follows the unit flag, and a sizing mode counts the sizes in pixels.
TEST(SettingsSchema, AUnitBoundFollowsTheUnitAndTheSizingMode) {
    const Row& margin = *SettingsSchema::Find("cut.left.value");
    const Row& width = *SettingsSchema::Find("resize.width.value");
    S s;
    EXPECT_EQ(margin.UnitBound(s), 20000);
    s.cutLeftByPixel = 0;
    EXPECT_EQ(margin.UnitBound(s), 100);
    EXPECT_EQ(width.UnitBound(s), 2000);
    s.resizeMode = 1;
    EXPECT_EQ(width.UnitBound(s), 20000);
    EXPECT_EQ(margin.UnitBound(s), 100);
}

} // namespace
