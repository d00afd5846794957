// One photograph through the whole chain, as a batch handles it: decode, rotate 30 degrees
// clockwise, resize to 50 %, encode as JPEG (quality 75) and write. Prints the median wall
// time; used by compare-tools.sh beside other programs.
#include "BenchTimer.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/TwTool.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s INPUT.jpg OUTPUT.jpg [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 1;
    bool ok = true;
    const double ms = MedianMilliseconds(runs, [&] {
        TwDIB original, rotated, resized;
        ok = ok && LoadImageFile(input, &original) &&
             TwTool::Rotate(&original, &rotated, true, 30) &&
             TwTool::Resize(&rotated, &resized, rotated.Width() / 2, rotated.Height() / 2) &&
             SaveImageFile(&resized, output);
    });
    if (!ok) {
        std::fprintf(stderr, "the chain failed\n");
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}
