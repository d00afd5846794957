// Figures for the smooth resize, used by bench/resize-quality.sh:
//   resize_quality zoneplate PATH SIZE        writes a grey zone plate (rings whose frequency
//                                             grows from 0 in the centre to the pixel grid's
//                                             limit at the middle of each edge)
//   resize_quality linechart PATH WIDTH HEIGHT  writes bands of one-pixel lines at spacings
//                                             of 1, 2 and 3 pixels, and a few hard edges
//   resize_quality measure SOURCE RESULT [--zoneplate]
//        prints the PSNR of RESULT against a float Lanczos-3 reduction of SOURCE to RESULT's
//        size (double precision, no rounding between the passes); with --zoneplate also the
//        residue: the RMS deviation from mid-grey, in units of the full range, over the
//        part of the picture whose rings are finer than 1.25 times the result's pixel grid
//        can hold, where the correct result is flat grey. Aliasing shows there as false rings.
#include "image/ImageCodec.h"
#include "image/TwDIB.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Save(const TwDIB& image, const std::string& path) {
    return SaveImageFile(&image, path);
}

int ZonePlate(const std::string& path, int size) {
    TwDIB image;
    image.Create(size, size, 24);
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0;
            const double dy = row + 0.5 - size / 2.0;
            const double v = 127.5 + 127.5 * std::cos(kPi * (dx * dx + dy * dy) / size);
            std::fill_n(image.Row(row) + 3 * x, 3, uint8_t(std::lround(v)));
        }
    }
    return Save(image, path) ? 0 : 1;
}

int LineChart(const std::string& path, int width, int height) {
    TwDIB image;
    image.Create(width, height, 24);
    for (int row = 0; row < height; ++row) {
        const int band = row * 4 / height; // spacing 1, 2, 3, then hard edges every 64
        for (int x = 0; x < width; ++x) {
            bool dark = false;
            if (band < 3) {
                dark = (x / (band + 1)) % 2 == 0;
            } else {
                dark = (x / 64) % 2 == 0;
            }
            std::fill_n(image.Row(row) + 3 * x, 3, uint8_t(dark ? 0 : 255));
        }
    }
    return Save(image, path) ? 0 : 1;
}

double Lanczos3(double x) {
    x = std::fabs(x);
    if (x < 1e-12) {
        return 1;
    }
    if (x >= 3) {
        return 0;
    }
    return 3 * std::sin(kPi * x) * std::sin(kPi * x / 3) / (kPi * kPi * x * x);
}

// One side of a plain float Lanczos-3 resample: values[i * stride] for i < from, `count` lines.
std::vector<double> Resample(const std::vector<double>& in, int from, int to, int lines,
                             bool alongRows) {
    std::vector<double> out(size_t(to) * lines);
    const double scale = double(from) / to;
    const double stretch = std::max(1.0, scale);
    const double support = 3 * stretch;
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * scale;
        const int lo = std::max(0, int(std::floor(centre - support)));
        const int hi = std::min(from, int(std::ceil(centre + support)));
        std::vector<double> w;
        double sum = 0;
        for (int k = lo; k < hi; ++k) {
            w.push_back(Lanczos3((k + 0.5 - centre) / stretch));
            sum += w.back();
        }
        for (int line = 0; line < lines; ++line) {
            double v = 0;
            for (int k = lo; k < hi; ++k) {
                const size_t at = alongRows ? size_t(line) * from + k : size_t(k) * lines + line;
                v += in[at] * w[size_t(k - lo)];
            }
            out[alongRows ? size_t(line) * to + i : size_t(i) * lines + line] = v / sum;
        }
    }
    return out;
}

int Measure(const std::string& sourcePath, const std::string& resultPath, bool zonePlate) {
    TwDIB source;
    TwDIB result;
    if (!LoadImageFile(sourcePath, &source) || !LoadImageFile(resultPath, &result)) {
        std::fprintf(stderr, "cannot load %s or %s\n", sourcePath.c_str(), resultPath.c_str());
        return 1;
    }
    const int W = source.Width(), H = source.Height();
    const int w = result.Width(), h = result.Height();
    double squared = 0;
    double residue = 0;
    long residueCount = 0;
    for (int c = 0; c < 3; ++c) {
        std::vector<double> plane(size_t(W) * H);
        for (int row = 0; row < H; ++row) {
            for (int x = 0; x < W; ++x) {
                plane[size_t(row) * W + x] = source.Row(row)[3 * x + c];
            }
        }
        const std::vector<double> across = Resample(plane, W, w, H, true);
        const std::vector<double> reference = Resample(across, H, h, w, false);
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                const double got = result.Row(row)[3 * x + c];
                const double want = std::clamp(reference[size_t(row) * w + x], 0.0, 255.0);
                squared += (got - want) * (got - want);
                if (zonePlate && c == 1) {
                    // The source's local ring frequency at this pixel, in cycles per source
                    // pixel, against what the result's grid holds (half a cycle per pixel).
                    const double dx = (x + 0.5) * W / w - W / 2.0;
                    const double dy = (row + 0.5) * H / h - H / 2.0;
                    const double r = std::sqrt(dx * dx + dy * dy);
                    const double frequency = r / W;
                    const double limit = 0.5 * double(w) / W;
                    if (frequency >= 1.25 * limit && r <= W / 2.0) {
                        residue += (got - 127.5) * (got - 127.5);
                        ++residueCount;
                    }
                }
            }
        }
    }
    const double mse = squared / (3.0 * w * h);
    const double psnr = mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
    std::printf("psnr %.2f", psnr);
    if (zonePlate) {
        std::printf(" residue %.3f",
                    residueCount ? std::sqrt(residue / residueCount) / 255.0 : 0.0);
    }
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "zoneplate" && argc == 4) {
        return ZonePlate(argv[2], std::atoi(argv[3]));
    }
    if (command == "linechart" && argc == 5) {
        return LineChart(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (command == "measure" && (argc == 4 || argc == 5)) {
        return Measure(argv[2], argv[3], argc == 5 && std::strcmp(argv[4], "--zoneplate") == 0);
    }
    std::fprintf(stderr, "usage: see the comment at the top of bench/ResizeQuality.cpp\n");
    return 2;
}
