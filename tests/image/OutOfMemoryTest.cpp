// Memory running out at every allocation of every step in turn: each step must fail
// cleanly (no abort, its target left as its contract says, no file half-written) and
// succeed once memory is there again.
#include "FailingAllocations.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/TwTool.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct StepCase {
    const char* name;
    // The file the step reads or writes, in a fresh folder with the inputs of `prepare`.
    const char* file;
    std::function<void(const TempDir& dir)> prepare;
    // Runs the step once on the file's full path (made before memory runs out).
    std::function<bool(const std::string& path, TwDIB* target)> run;
    // What a failed run must have left: checked after every failure.
    std::function<void(const TempDir& dir, const TwDIB& target)> afterFailure;
};

void WriteInput(const TempDir& dir, const std::string& name) {
    TwDIB image;
    MakePattern(&image, 90, 150);
    ASSERT_TRUE(SaveImageFile(&image, dir.File(name)));
}

std::string RunLengthInput() {
    std::string file("BM\0\0\0\0\0\0\0\0\x3A\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x08\0"
                     "\x01\0\0\0\x06\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\x10\x20\x30\0",
                     58);
    return file + std::string("\x02\x00\x00\x00\x01\x00\x00\x01", 8);
}

StepCase Load(const char* name) {
    return {name, name, [name](const TempDir& dir) { WriteInput(dir, name); },
            [](const std::string& path, TwDIB* target) { return LoadImageFile(path, target); },
            [](const TempDir&, const TwDIB& target) {
                EXPECT_EQ(FirstBytes(target), (std::vector<int>{5, 6}));
            }};
}

const TwDIB& Source() {
    static TwDIB source;
    if (source.IsEmpty()) {
        MakePattern(&source, 300, 200);
    }
    return source;
}

StepCase Tool(const char* name, std::function<bool(const TwDIB&, TwDIB*)> operation) {
    return {name, "", [](const TempDir&) {},
            [operation](const std::string&, TwDIB* target) { return operation(Source(), target); },
            [](const TempDir&, const TwDIB& target) { EXPECT_TRUE(target.IsEmpty()); }};
}

StepCase Save(const char* name) {
    return {name, name,
            [name](const TempDir& dir) {
                // The file that is there before must survive every failed save.
                TwDIB old;
                MakePattern(&old, 3, 2, 9);
                ASSERT_TRUE(SaveImageFile(&old, dir.File(name)));
                WriteFileBytes(dir.File("before"), ReadFileBytes(dir.File(name)));
            },
            [](const std::string& path, TwDIB*) { return SaveImageFile(&Source(), path); },
            [name](const TempDir& dir, const TwDIB&) {
                EXPECT_EQ(ReadFileBytes(dir.File(name)), ReadFileBytes(dir.File("before")));
                EXPECT_EQ(ListFolder(dir.Path()), std::string("before ") + name);
            }};
}

std::vector<StepCase> Steps() {
    return {
        Load("load.jpg"),
        Load("load.png"),
        Load("load.gif"),
        Load("load.tif"),
        Load("load.bmp"),
        {"load-rle.bmp", "rle.bmp",
         [](const TempDir& dir) { WriteFileBytes(dir.File("rle.bmp"), RunLengthInput()); },
         [](const std::string& path, TwDIB* target) { return LoadImageFile(path, target); },
         [](const TempDir&, const TwDIB& target) {
             EXPECT_EQ(FirstBytes(target), (std::vector<int>{5, 6}));
         }},
        Tool("flip", [](const TwDIB& s, TwDIB* t) { return TwTool::Flip(&s, t, true, true); }),
        Tool("rotate", [](const TwDIB& s, TwDIB* t) { return TwTool::Rotate(&s, t, true, 33); }),
        Tool("cut", [](const TwDIB& s, TwDIB* t) { return TwTool::Cut(&s, t, 3, 4, 5, 6); }),
        Tool("resize", [](const TwDIB& s, TwDIB* t) { return TwTool::Resize(&s, t, 451, 299); }),
        Save("save.jpg"),
        Save("save.png"),
        Save("save.gif"),
        Save("save.tif"),
        Save("save.bmp"),
    };
}

class OutOfMemory : public ::testing::TestWithParam<StepCase> {};

TEST_P(OutOfMemory, EveryAllocationFailingInTurnFailsTheStepCleanly) {
    const StepCase& step = GetParam();
    TempDir dir;
    step.prepare(dir);
    Source();
    const std::string path = dir.File(step.file);
    int failures = 0;
    bool succeeded = false;
    for (long first = 0; first < 20000 && !succeeded; ++first) {
        TwDIB target;
        MakeGrey(&target, 2, 1, {5, 6});
        bool ok = false;
        long refused = 0;
        {
            FailingAllocations failing(first);
            ok = step.run(path, &target);
            refused = FailingAllocations::Refused();
        }
        if (ok) {
            // Success while memory ran out is fine only when the step did not need it.
            succeeded = refused == 0;
            continue;
        }
        ++failures;
        step.afterFailure(dir, target);
        if (testing::Test::HasFailure()) {
            FAIL() << step.name << ": wrong state after allocation " << first << " failed";
        }
    }
    EXPECT_TRUE(succeeded) << step.name;
    EXPECT_GT(failures, 0) << step.name << " never allocated";
}

INSTANTIATE_TEST_SUITE_P(Steps, OutOfMemory, ::testing::ValuesIn(Steps()),
                         [](const auto& info) { return TestName(info.param.name); });

} // namespace
