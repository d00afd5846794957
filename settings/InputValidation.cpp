#include "InputValidation.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace InputValidation {

std::string BoundMessage(int bound) {
    return RangeMessage(0, bound);
}

std::string RangeMessage(int least, int bound) {
    return FillText(TrText("UserMessages", "Please input a value between %1 and %2."),
                    {std::to_string(least), std::to_string(bound)});
}

std::string SizeMessage(int bound) {
    return RangeMessage(kLeastSize, bound);
}

Refusal WouldFailEveryFile(const ProcessingSettings& s) {
    using S = ProcessingSettings;
    // The sizes the resize uses: in a sizing mode by pixels, the width's value (the edge,
    // or the box's width) and, to fit a box, the height's; otherwise each enabled side by
    // its unit.
    const struct {
        const char* name;
        bool used;
        int S::*value;
        int S::*byPixel;
    } sizes[] = {
        {"resize.width.value", s.resizeMode != 0 || s.resizeWidthEnabled != 0, &S::resizeWidthValue,
         &S::resizeWidthByPixel},
        {"resize.height.value",
         s.resizeMode == 3 || (s.resizeMode == 0 && s.resizeHeightEnabled != 0),
         &S::resizeHeightValue, &S::resizeHeightByPixel},
    };
    for (const auto& size : sizes) {
        if (size.used && s.*size.value < kLeastSize) {
            const bool pixels = s.resizeMode != 0 || s.*size.byPixel != 0;
            return {{size.name}, SizeMessage(pixels ? kPixelBound : kSizePercentBound)};
        }
    }
    const struct {
        const char* nameA;
        int S::*enabledA;
        int S::*byPixelA;
        int S::*valueA;
        const char* nameB;
        int S::*enabledB;
        int S::*byPixelB;
        int S::*valueB;
    } pairs[] = {
        {"cut.left.value", &S::cutLeftEnabled, &S::cutLeftByPixel, &S::cutLeftValue,
         "cut.right.value", &S::cutRightEnabled, &S::cutRightByPixel, &S::cutRightValue},
        {"cut.top.value", &S::cutTopEnabled, &S::cutTopByPixel, &S::cutTopValue, "cut.bottom.value",
         &S::cutBottomEnabled, &S::cutBottomByPixel, &S::cutBottomValue},
    };
    for (const auto& p : pairs) {
        const int a = s.*p.enabledA && !(s.*p.byPixelA) ? s.*p.valueA : 0;
        const int b = s.*p.enabledB && !(s.*p.byPixelB) ? s.*p.valueB : 0;
        if (a + b >= 100) {
            return {{p.nameA, p.nameB},
                    TrText("UserMessages", "the margins leave nothing of the picture")};
        }
    }
    return {};
}

Unit TakeUnit(std::string* text) {
    if (!text->empty() && text->back() == '%') {
        text->pop_back();
        return Unit::Percent;
    }
    if (text->size() >= 2 && text->compare(text->size() - 2, 2, "px") == 0) {
        text->resize(text->size() - 2);
    }
    return Unit::Pixels;
}

Verdict CheckValueText(const std::string& text, int bound, int* value) {
    int64_t number = 0;
    bool tooLarge = false;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return Verdict::NotDigits;
        }
        number = number * 10 + (c - '0');
        if (number > INT32_MAX) {
            // Keep looking at the rest for non-digits, but the number no longer fits.
            tooLarge = true;
            number = INT32_MAX;
        }
    }
    if (tooLarge || number > bound) {
        return Verdict::OutOfRange;
    }
    *value = int(number);
    return Verdict::Accepted;
}

Verdict CheckAngleText(const std::string& text, float* angle) {
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != '.') {
            return Verdict::NotDigits;
        }
    }
    // Only digits and points remain. atof reads the longest leading decimal number: digits,
    // then at most one point and the digits after it. from_chars reads that prefix the
    // same way, correctly rounded to double, whatever the process's locale.
    size_t end = text.find('.');
    if (end != std::string::npos) {
        const size_t second = text.find('.', end + 1);
        end = second == std::string::npos ? text.size() : second;
    } else {
        end = text.size();
    }
    double number = 0;
    const std::errc error = std::from_chars(text.data(), text.data() + end, number).ec;
    if (error == std::errc::result_out_of_range) {
        // Too large for a double (atof would give infinity) when a digit before the point
        // is not zero; otherwise a fraction too small for one, which is 0 in effect.
        const size_t point = std::min(text.find('.'), end);
        if (text.find_first_not_of('0') < point) {
            return Verdict::OutOfRange;
        }
        number = 0;
    } else if (error != std::errc()) {
        number = 0; // "" or "." alone
    }
    const float value = float(number);
    if (!(value >= 0.0f && value <= 360.0f)) {
        return Verdict::OutOfRange;
    }
    *angle = value;
    return Verdict::Accepted;
}

Verdict CheckQualityText(const std::string& text, int* quality) {
    int value = 0;
    const Verdict verdict = CheckValueText(text, kQualityBound, &value);
    if (verdict != Verdict::Accepted) {
        return verdict;
    }
    if (value < 1) {
        return Verdict::OutOfRange;
    }
    *quality = value;
    return Verdict::Accepted;
}

std::string MessageFor(Verdict verdict, int bound) {
    switch (verdict) {
    case Verdict::Accepted:
        return {};
    case Verdict::NotDigits:
        return TrText("UserMessages", kPleaseInputDigits);
    case Verdict::OutOfRange:
        return BoundMessage(bound);
    }
    return {};
}

} // namespace InputValidation
