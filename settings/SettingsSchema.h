#pragma once

#include "ProcessingSettings.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every field of ProcessingSettings declared once, as a row: its member, its type, its
// bounds, its name in the remembered form and in presets, its group, when its control is
// enabled and what it means. What used to be written out by hand for each field comes
// from these rows: the settings as text (SettingsText), quillmar-batch's options and their
// help, the shell completion's words, and the form's plain controls.
//
// The defaults are the record's own (ProcessingSettings' member initialisers); a row reads
// them from a default record and never repeats them.
//
// A new setting is its member in ProcessingSettings.h and its row in SettingsSchema.cpp
// (with a command-line option when quillmar-batch is to set it); the tests check that no
// member is left without a row.
//
// Threading: the tables are built on first use (thread-safe statics) and never change;
// every function is pure.
namespace SettingsSchema {

using S = ProcessingSettings;

// How a value is held and written. Flag: 0 or 1. Int: a whole number within the row's
// bounds. Float: a decimal number (the angle). String: any text the row's check accepts.
// Enum: one of the row's words, stored as the enum's value at that word's place.
enum class Type { Flag, Int, Float, String, Enum };

// The form's group a field is shown in.
enum class Group { Flip, Rotate, Cut, Resize, Export };

struct Row {
    // The name in the remembered form and in presets ("resize.width.value").
    const char* key;
    Type type;
    Group group;

    // The member, by type: exactly one of these is set.
    int S::*intMember = nullptr;            // Flag, Int
    float S::*floatMember = nullptr;        // Float
    std::string S::*stringMember = nullptr; // String
    int (*enumGet)(const S&) = nullptr;     // Enum: the value as its place in `words`
    void (*enumSet)(S*, int) = nullptr;

    // Enum: the words of the values, in the order of the enum's values.
    std::vector<const char*> words{};

    // Int: the bounds the form takes (by pixels for a value with a unit). Float: the same,
    // in whole units. Flags are 0..1, strings and enums have none.
    int least = 0;
    int most = 1;
    // A value with a unit: its bound by percent and the row of its unit flag (1 counts
    // pixels); 0 and null otherwise.
    int percentMost = 0;
    const char* unitKey = nullptr;
    // The row of the switch that turns this value on (a margin's side, a size's side), or
    // null.
    const char* switchKey = nullptr;

    // String: why a text is refused, empty when it is taken; null takes every text.
    std::string (*refuse)(const std::string& text) = nullptr;

    // Says where results go: remembered by the window, never held by a preset.
    bool placement = false;

    // Whether the field's control is enabled for these settings; null: always.
    bool (*enabled)(const S& settings) = nullptr;

    // What the field means, one line of plain English (not shown by the window).
    const char* help = "";

    // A row the form shows by itself, without an entry of its group's own: its control's
    // caption and tooltip, each marked for the form's catalogue where the row is written
    // (QUILLMAR_TEXT_NOOP("TwConfigView", ...)) and translated by the form. A flag becomes a
    // check box with the caption; an enum a list with the caption as the label before it,
    // its items `choices` (one caption for each word, marked the same way). Null: the group
    // has a control of its own for the row (or it is not shown, as the qualities in the
    // one Quality field).
    const char* caption = nullptr;
    const char* tip = nullptr;
    std::vector<const char*> choices{};

    // The value as the settings text writes it ("1920", "271.25", "png").
    std::string Text(const S& settings) const;
    // Sets the value from such a text when the row takes it (type, bounds, words, check);
    // false with the record unchanged otherwise. The unit's own bound is not checked here:
    // that depends on the unit flag, which may be set after the value (see UnitBound).
    bool SetText(S* settings, const std::string& text) const;
    // The default record's value as text.
    std::string DefaultText() const;
    // Whether the two records hold the same value in this field.
    bool Same(const S& a, const S& b) const;
    // Copies this field's value from one record onto another.
    void Copy(const S& from, S* to) const;
    // Flag and Int: the value; Enum: its place in `words`; otherwise 0.
    int Number(const S& settings) const;
    // Flag, Int and Enum: sets the number, unchecked.
    void SetNumber(S* settings, int value) const;
    // A value with a unit: the bound its unit gives it now (a sizing mode counts the sizes
    // in pixels whatever their unit flags say). Other rows: `most`.
    int UnitBound(const S& settings) const;
};

// Every field of ProcessingSettings, in the form's order (the order of the settings text).
const std::vector<Row>& Rows();

// The row of that key, or null.
const Row* Find(std::string_view key);

// The row of that member, or null.
const Row* Find(int S::*member);

// The quality row of the format the settings save in: WebP's and AVIF's own, else JPEG's
// (also for "same as source"). The form's one quality field and --quality use it.
const Row& ChosenQuality(const S& settings);

// The options of quillmar-batch that set fields. Each belongs to one row and may set the
// rows it names beside it (a value's switch and unit flag); the option's kind says how its
// value is read.
enum class OptionKind {
    // No value: sets the row to `sets`, and its switch row (if any) to 1.
    Switch,
    // One of the words, in any case: the row's own words from `firstWord` on, or `words`
    // when given (word, value) for a flag.
    Words,
    // A format results can be written in, named as the format table names it or by any of
    // its extensions, in any case ("jpeg", "JPEG", "jpg"); sets the row's word of that
    // format. The program resolves the names (the table is the image library's).
    FormatName,
    // A decimal angle as the form takes it (0 to 360), turning the row's switch on; a
    // minus sign before it turns the other way: the direction flag `secondKey` is set to 0,
    // which no other option may set as well.
    Angle,
    // A number with its unit ("N", "Npx" pixels, "N%" percent): sets the value, its unit
    // flag and turns its switch on.
    ValueWithUnit,
    // A number of pixels for the row: sets the sizing mode row to `sets`.
    Edge,
    // WIDTHxHEIGHT in pixels: the row and the height value, the sizing mode to `sets`.
    Box,
    // A quality 1..100 or "source", which goes to the chosen format's quality.
    Quality,
    // A text the row's check takes.
    Text,
};

struct Option {
    const char* name; // "--width"
    const char* rowKey;
    OptionKind kind;
    // Switch: the value set; Edge and Box: the sizing mode set.
    int sets = 1;
    // Words: the first of the row's words the option takes (the format's "same" is
    // not a word of --format).
    int firstWord = 0;
    // Words for a flag: each word with the value it sets.
    std::vector<std::pair<const char*, int>> words{};
    // Edge and Box: the row of the sizing mode that `sets` goes to.
    const char* modeKey = nullptr;
    // Box: the row of the box's height. Quality: the flag that "source" sets. Angle: the
    // direction flag a negative angle clears.
    const char* secondKey = nullptr;
    // Text: the command line's own check where it is stricter than the row's (a name
    // pattern given on a command line cannot be empty); why the text is refused, or empty.
    std::string (*refuse)(const std::string& text) = nullptr;
    // The least value the command line takes where it is stricter than the form (a size
    // of 0 would fail every file); -1 to take the row's own.
    int least = -1;
    // As --help shows the value ("N | N%"); empty for none. "{words}" stands for the
    // option's words joined by " | ".
    const char* valueName = "";
    // The text of --help, its lines joined by "\n". In it "{least}", "{most}" and
    // "{percent}" stand for the least value the option takes, the row's bound (by pixels)
    // and its bound by percent; "{default}" for the row's default and "{default:KEY}" for
    // that of the row KEY; "{words}" for the words joined by ", ", the last by " or ". So
    // no bound and no default is written twice.
    const char* help = "";
    // Lines --help shows before the option (notes that concern the options below).
    const char* note = nullptr;
    // Listed on the line of the option before it in --help, with no text of its own.
    bool sharesHelpLine = false;

    // The least value the command line takes.
    int Least(const Row& row) const { return least >= 0 ? least : row.least; }
};

// The options in the order of --help.
const std::vector<Option>& Options();

// The option of that name, or null.
const Option* FindOption(std::string_view name);

// The words an option takes, in order (empty for options without fixed words).
std::vector<std::string> OptionWords(const Option& option);

} // namespace SettingsSchema
