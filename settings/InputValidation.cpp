#include "InputValidation.h"

#include "SettingsSchema.h"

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
    using SettingsSchema::Row;
    // The sizes the resize uses are those whose rows are enabled (in a sizing mode the
    // width's value, the edge or the box's width, and to fit a box the height's; otherwise
    // each enabled side), each bounded as its unit counts it now.
    for (const Row& row : SettingsSchema::Rows()) {
        if (row.group == SettingsSchema::Group::Resize && row.unitKey != nullptr &&
            row.enabled(s) && row.Number(s) < kLeastSize) {
            return {{row.key}, SizeMessage(row.UnitBound(s))};
        }
    }
    // Margins by percent on opposite sides share the picture between them.
    const std::pair<const char*, const char*> opposite[] = {
        {"cut.left.value", "cut.right.value"},
        {"cut.top.value", "cut.bottom.value"},
    };
    auto percentOf = [&s](const Row& row) {
        const bool byPercent = SettingsSchema::Find(row.unitKey)->Number(s) == 0;
        return row.enabled(s) && byPercent ? row.Number(s) : 0;
    };
    for (const auto& [a, b] : opposite) {
        const Row& one = *SettingsSchema::Find(a);
        const Row& other = *SettingsSchema::Find(b);
        if (percentOf(one) + percentOf(other) >= 100) {
            return {{one.key, other.key},
                    TrText("UserMessages", "the margins leave nothing of the picture")};
        }
    }
    return {};
}

Unit TakeUnit(std::string* text) {
    Unit unit = Unit::Pixels;
    if (!text->empty() && text->back() == '%') {
        text->pop_back();
        unit = Unit::Percent;
    } else if (text->size() >= 2 && text->compare(text->size() - 2, 2, "px") == 0) {
        text->resize(text->size() - 2);
    } else {
        return unit;
    }
    // "50 %" quoted as one argument: the spaces before a unit go with it.
    while (!text->empty() && text->back() == ' ') {
        text->pop_back();
    }
    return unit;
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
