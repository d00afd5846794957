// The smooth resize's per-pixel form for the preview's sampler: only the source columns
// under the requested result columns are fetched and filtered, with the same integer sums
// as TwTool::ResizeSmooth, so every byte equals the full result's.
#include "../ToolSamples.h"
#include "RowKernels.h"
#include "SmoothTaps.h"

#include <algorithm>

namespace ToolSamples {

namespace {

class SmoothResizeSource : public Source {
public:
    SmoothResizeSource(std::unique_ptr<Source> input, int newWidth, int newHeight)
        : input(std::move(input)), columns(this->input->Width(), newWidth),
          rows(this->input->Height(), newHeight) {
        width = newWidth;
        height = newHeight;
    }

    void Row(int i, const int* wanted, int count, uint8_t* out) const override {
        // The source columns every wanted pixel reads, in order and once each. A window is
        // a run of consecutive columns, so it stays a run in this list.
        std::vector<int> needed;
        needed.reserve(size_t(count) * size_t(columns.maxCount));
        for (int k = 0; k < count; ++k) {
            const int first = columns.first[size_t(wanted[k])];
            for (int c = 0; c < columns.count[size_t(wanted[k])]; ++c) {
                needed.push_back(first + c);
            }
        }
        std::sort(needed.begin(), needed.end());
        needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
        const int n = int(needed.size());
        const int bytes = n * 3;

        std::vector<uint8_t> line(size_t(bytes) + 8);
        const int firstRow = rows.first[size_t(i)];
        const int rowCount = rows.count[size_t(i)];
        if (rows.IsCopy()) {
            input->Row(i, needed.data(), n, line.data());
        } else {
            std::vector<uint8_t> fetched(size_t(rowCount) * size_t(bytes));
            std::vector<const uint8_t*> list(static_cast<size_t>(rowCount));
            for (int k = 0; k < rowCount; ++k) {
                uint8_t* row = fetched.data() + size_t(k) * size_t(bytes);
                input->Row(firstRow + k, needed.data(), n, row);
                list[size_t(k)] = row;
            }
            RowKernels::Active().smoothColumn(list.data(), rows.WeightsOf(i), rowCount, bytes,
                                              line.data());
        }

        for (int k = 0; k < count; ++k) {
            const int j = wanted[k];
            const int at =
                int(std::lower_bound(needed.begin(), needed.end(), columns.first[size_t(j)]) -
                    needed.begin());
            const uint8_t* p = line.data() + size_t(at) * 3;
            if (columns.IsCopy()) {
                std::copy(p, p + 3, out + 3 * k);
                continue;
            }
            const int16_t* w = columns.WeightsOf(j);
            for (int ch = 0; ch < 3; ++ch) {
                int32_t sum = 1 << (kSmoothWeightBits - 1);
                for (int t = 0; t < columns.count[size_t(j)]; ++t) {
                    sum += int32_t(p[t * 3 + ch]) * w[t];
                }
                const int32_t v = sum >> kSmoothWeightBits;
                out[3 * k + ch] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
        }
    }

private:
    std::unique_ptr<Source> input;
    SmoothTaps columns;
    SmoothTaps rows;
};

} // namespace

std::unique_ptr<Source> ResizeSmooth(std::unique_ptr<Source> input, int newWidth, int newHeight) {
    if (input == nullptr || newWidth < 1 || newHeight < 1) {
        return nullptr;
    }
    return std::make_unique<SmoothResizeSource>(std::move(input), newWidth, newHeight);
}

} // namespace ToolSamples
