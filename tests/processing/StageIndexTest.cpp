// Inside, a stage is its index; its name is what users and messages see, and only the exact
// name finds it.
#include "processing/StageIndex.h"

#include "processing/Stage.h"

#include <gtest/gtest.h>

namespace {

TEST(StageIndex, NamesFindTheirStageOnlyWhenExact) {
    const struct {
        const char* name;
        StageIndex stage;
    } cases[] = {
        {"File", StageIndex::File},     {"Flip", StageIndex::Flip},
        {"Rotate", StageIndex::Rotate}, {"Cutting", StageIndex::Cutting},
        {"ReSize", StageIndex::ReSize}, {"resize", StageIndex::None},
        {"FILE", StageIndex::None},     {"Flip ", StageIndex::None},
        {"Cut", StageIndex::None},      {"0", StageIndex::None},
        {"", StageIndex::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StageIndexNamed(c.name), c.stage) << '"' << c.name << '"';
        if (c.stage != StageIndex::None) {
            EXPECT_STREQ(StageName(c.stage), c.name);
        }
    }
    EXPECT_STREQ(StageName(StageIndex::None), "");
}

// Every operation of the list, whatever it is, has the index of its place, and that index
// leads back to it; the load and anything beyond the list are no operation.
TEST(StageIndex, EveryOperationOfTheListHasTheIndexOfItsPlace) {
    const auto stages = Stages();
    ASSERT_FALSE(stages.empty());
    for (size_t k = 0; k < stages.size(); ++k) {
        const StageIndex index = StageIndex(int(k) + 1);
        EXPECT_EQ(IndexOf(*stages[k]), index) << stages[k]->name;
        EXPECT_EQ(StageAt(index), stages[k]) << stages[k]->name;
        EXPECT_TRUE(IsOperation(index)) << stages[k]->name;
        EXPECT_EQ(StageIndexNamed(stages[k]->name), index) << stages[k]->name;
    }
    for (const StageIndex none :
         {StageIndex::None, StageIndex::File, StageIndex(int(stages.size()) + 1)}) {
        EXPECT_FALSE(IsOperation(none)) << int(none);
        EXPECT_EQ(StageAt(none), nullptr) << int(none);
    }
}

} // namespace
