#pragma once

#include "ProcessingSettings.h"
#include "text/TextCatalogue.h"

#include <string>
#include <vector>

// The rules for numbers typed into the settings form, shared with the command-line program
// so that both accept and refuse the same texts with the same messages.
namespace InputValidation {

// Marked for the catalogue: MessageFor gives them translated, and a message shown as written
// is translated on its way to the window.
inline constexpr const char* kPleaseInputDigits =
    QUILLMAR_TEXT_NOOP("UserMessages", "Please input digits.");
inline constexpr const char* kAngleRange =
    QUILLMAR_TEXT_NOOP("UserMessages", "Please input a value between 0 and 360.");
// "Please input a value between 0 and %d." with the bound in place of %d.
std::string BoundMessage(int bound);

// The bounds of a value by its unit.
inline constexpr int kPixelBound = 20000;
inline constexpr int kMarginPercentBound = 100;
inline constexpr int kSizePercentBound = 2000;

enum class Verdict { Accepted, NotDigits, OutOfRange };

// A value edit: only the digits 0 to 9 (an empty text is 0; leading zeros are allowed).
// Numbers above the bound, also those too large for 32 bits, are out of range.
Verdict CheckValueText(const std::string& text, int bound, int* value);

// A typed angle: only digits and "."; read like atof, so the longest leading decimal
// number counts ("1.2.3" is 1.2, "" and "." are 0), rounded to float; 0 to 360.
Verdict CheckAngleText(const std::string& text, float* angle);

// A JPEG quality: only digits, 1 to 100 (an empty text is 0, and out of range).
inline constexpr int kQualityBound = 100;
inline constexpr const char* kQualityRange =
    QUILLMAR_TEXT_NOOP("UserMessages", "Please input a value between 1 and 100.");
Verdict CheckQualityText(const std::string& text, int* quality);

// The message for a refused text, empty when accepted.
std::string MessageFor(Verdict verdict, int bound);

// "Please input a value between %d and %d." for a value that must be at least `least`.
std::string RangeMessage(int least, int bound);

// A size that is used (an enabled width or height, a sizing mode's edge or box) is at least
// this: a size of 0 leaves no picture, so every file would fail. The form still takes a 0
// while it is typed; a command line and a preset, which are run as they are, refuse it.
inline constexpr int kLeastSize = 1;
// "Please input a value between 1 and %d." for such a size with its unit's bound.
std::string SizeMessage(int bound);

// Settings that would fail every file whatever the file is: a size used that is below
// kLeastSize, or margins by percent that meet or cross (nothing of the picture is left).
// The command line and the presets refuse such settings with this one check, before any
// file is touched.
struct Refusal {
    // The fields at fault, by their names in the settings' text ("resize.width.value");
    // empty when nothing is refused.
    std::vector<std::string> fields;
    std::string message;
};
Refusal WouldFailEveryFile(const ProcessingSettings& settings);

// The unit of a value typed on a command line: a plain number or "Npx" counts pixels,
// "N%" a percentage, with or without spaces before the unit ("50 %"). The suffix and those
// spaces are taken off `text`; what is left is checked as the form checks its edits.
enum class Unit { Pixels, Percent };
Unit TakeUnit(std::string* text);

} // namespace InputValidation
