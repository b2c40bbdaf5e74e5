// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli info: every field of a project file as the program reads it, as text or JSON.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliOptions.h"
#include "base/JsonText.h"
#include "base/NumberText.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

// A float's every digit that matters (as "%.9g" in the C locale).
constexpr int kVoltDigits = 9;

// These tables are subscripted by the numbers stored in the project, so the order of the entries
// carries meaning: a style of 1 prints as "Digital".
const char* const kOrderTexts[] = {"LSB on Top, MSB on Bottom", "MSB on Top, LSB on Bottom"};
const char* const kStyleTexts[] = {"Analog", "Digital"};
const char* const kFormatTexts[] = {"Binary", "Decimal", "Hex"};
const char* const kRunModeTexts[] = {"Auto", "Normal", "Single", "Forced"};
const char* const kSourceTexts[] = {"ACLK", "BCLK"};

// The array is taken by reference so that its length is deduced and can bound the index. A number
// outside the table gives an empty text: 2 in the two-entry `kSourceTexts` prints "" beside the
// raw number.
template <size_t N>
const char* Pick(const char* const (&texts)[N], int64_t i) {
    return (i >= 0 && static_cast<size_t>(i) < N) ? texts[i] : "";
}

// Not padded: 255 gives "0xFF" and 0 gives "0x0". The longest result is 18 characters and a null,
// which fits. Callers print it as a string, because JSON has no hex numbers and many readers would
// round a large 64-bit integer.
std::string Hex(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "0x%" PRIX64, v);
    return b;
}

// Padded to eight digits, so 255 gives "0x000000FF" and colours line up with the byte order the
// help describes.
std::string Colour(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", c);
    return b;
}

// Widening a float to double is exact, so the digits are those of the stored value. The text goes
// out through Real without quotes and must therefore be a valid JSON number.
std::string Volts(float v) {
    return shell::FormatGeneral(static_cast<double>(v), kVoltDigits);
}

// A flat writer for both forms: text lines "key: value" indented by nesting, or JSON.
class Out {
  public:
    // The form is fixed for the life of the writer. Begin must come before any field and End after
    // the last, with a Close for every Open in between.
    explicit Out(bool json) : json_(json) {}

    // Pushes a level without raising `depth_`, so top-level text lines start at the margin. Indent
    // adds the one step that JSON needs inside its outer brace.
    void Begin() {
        if (json_) std::fputs("{", stdout);
        first_.push_back(true);
    }
    void End() {
        first_.pop_back();
        if (json_) std::fputs("\n}\n", stdout);
    }
    // Flags and enumerations go through here as well, so they print as numbers in both forms and
    // not as true or false.
    void Num(const char* key, int64_t v) { Field(key, std::to_string(v), false); }
    void UNum(const char* key, uint64_t v) { Field(key, std::to_string(v), false); }
    void Str(const char* key, const std::string& v) { Field(key, v, true); }
    // Takes a number already turned into text, which lets the caller choose the digits.
    void Real(const char* key, const std::string& v) { Field(key, v, false); }
    void OpenObject(const char* key) { Open(key, '{'); }
    void OpenArray(const char* key) { Open(key, '['); }
    // The level is dropped before indenting, so the bracket lines up with the line that opened it.
    // The caller must pass the bracket that matches; the text form prints nothing here.
    void Close(char bracket) {
        first_.pop_back();
        --depth_;
        if (json_) {
            std::fputc('\n', stdout);
            Indent();
            std::fputc(bracket, stdout);
        }
    }
    // An unnamed element of an array (an object).
    void OpenElement(const char* label, size_t index) {
        // JSON elements are anonymous and known by their place in the array. The label and index
        // appear only in the text form, counted from zero as in "bus 0:".
        if (json_) {
            Sep();
            std::fputc('{', stdout);
        } else {
            Indent();
            std::printf("%s %zu:\n", label, index);
        }
        first_.push_back(true);
        ++depth_;
    }
    // The text form prints the bare string here, whereas Field quotes strings in both forms.
    void StrElement(const std::string& v) {
        if (json_) {
            Sep();
            std::fputs(JsonQuote(v).c_str(), stdout);
        } else {
            Indent();
            std::printf("%s\n", v.c_str());
        }
    }

  private:
    // Keys are printed unescaped, so they must be plain literals. The temporary made by JsonQuote
    // lives until printf returns, which keeps its c_str valid.
    void Field(const char* key, const std::string& v, bool quoted) {
        if (json_) {
            Sep();
            std::printf("\"%s\": %s", key, quoted ? JsonQuote(v).c_str() : v.c_str());
        } else {
            Indent();
            std::printf("%s: %s\n", key, quoted ? JsonQuote(v).c_str() : v.c_str());
        }
    }
    void Open(const char* key, char bracket) {
        if (json_) {
            Sep();
            std::printf("\"%s\": %c", key, bracket);
        } else {
            Indent();
            std::printf("%s:\n", key);
        }
        first_.push_back(true);
        ++depth_;
    }
    // The comma goes in front of an item and not behind it, because the writer can't know whether
    // another follows. The first item of a level clears the flag and gets only the line break; the
    // second gets ",". There must be an open level when this is called.
    void Sep() {
        if (!first_.back()) std::fputc(',', stdout);
        first_.back() = false;
        std::fputc('\n', stdout);
        Indent();
    }
    // Two spaces a level, plus one level more in JSON: with one object open, a field is indented
    // by two spaces in text and four in JSON.
    void Indent() const {
        for (int i = 0; i < depth_ + (json_ ? 1 : 0); ++i) std::fputs("  ", stdout);
    }

    bool json_;
    // Counts the open objects and arrays without the outermost one, so between Begin and End it is
    // one less than the size of `first_`.
    int depth_ = 0;
    // One entry for each open level, true until something has been written in it. Closing an inner
    // level uncovers the outer one's flag unchanged.
    std::vector<bool> first_;
};

// A unit's settings lie in two places: the TriggerSetting picked here and the per-unit arrays of
// `h`, which `unit` subscripts. Both must be read with the same unit. The caller opens and closes
// the enclosing object.
void PrintTrigger(Out& o, CLADoc& doc, const TriggerSetup& h, int unit) {
    const TriggerSetting& t = unit == kTriggerUnitA ? h.triggerA : h.triggerB;
    const SignalTable& st = doc.signalTable;
    o.Num("edgeEnable", t.edgeEnable);
    o.Num("edgeSignal", t.edgeSignal);
    o.Str("edgeSignalName", st.GetSignalName(t.edgeSignal));
    o.Num("edgeType", t.edgeType);
    o.Str("edgeTypeText", EdgeTypeText(t.edgeType));
    o.Num("dataEnable", t.dataEnable);
    o.Num("dataBusId", h.dataBusId[unit]);
    // The stored value is an id; the position in the bus list is looked up and printed beside it,
    // so a reader needn't search the buses.
    o.Num("dataBusPosition", st.FindBusIndex(h.dataBusId[unit]));
    o.Str("dataMask", Hex(t.dataMask));
    o.Str("dataMax", Hex(t.dataMax));
    o.Str("dataMin", Hex(t.dataMin));
    o.Num("dataCompare", t.dataCompare);
    o.Str("dataCompareText", CompareModeText(t.dataCompare));
    o.Num("durationEnable", t.durationEnable);
    o.Num("durationLimitMax", h.durationLimitMax[unit]);
    o.Num("durationLimitMin", h.durationLimitMin[unit]);
    o.Num("durationCompare", t.durationCompare);
    o.Str("durationCompareText", CompareModeText(t.durationCompare));
    o.Num("relativeEnable", t.relativeEnable);
    o.Num("relativeBusId", h.relativeBusId[unit]);
    o.Num("relativeBusPosition", st.FindBusIndex(h.relativeBusId[unit]));
    o.Str("relativeMask", Hex(t.relativeMask));
    o.Str("relativeValue", Hex(t.relativeValue));
    o.Num("relativePosition", t.relativePosition);
    o.Str("relativePositionText", RelativePositionText(t.relativePosition));
}

void Print(Out& o, CLADoc& doc, const std::string& path, uint32_t length, bool words,
           const ProjectChanges& changes) {
    // One snapshot supplies the sample count, the cursor and the words, so the three describe the
    // same capture.
    const CaptureBuffer cap = doc.Capture().Snapshot();
    const HardwareSession& h = doc.hardware;
    const SignalTable& st = doc.signalTable;
    o.Begin();
    o.Str("file", path);
    o.UNum("length", length);
    o.Num("sampleCount", cap.SampleCount());
    o.Num("compressed", cap.compressed);
    o.Num("cursor", cap.cursor);
    // Without this flag the key is left out altogether, not printed as an empty array.
    if (words) {
        o.OpenArray("words");
        for (uint64_t w : cap.words) o.StrElement(Hex(w));
        o.Close(']');
    }
    o.OpenObject("display");
    o.Str("waveBackColour", Colour(doc.display.waveBackColour));
    o.Str("newRowColour", Colour(doc.display.newRowColour));
    o.Num("showGrid", doc.display.showGrid);
    o.Num("showTrigger", doc.display.showTrigger);
    o.Num("showMark", doc.display.showMark);
    o.Num("showMeasurement", doc.display.showMeasurement);
    o.Close('}');

    o.OpenArray("buses");
    for (size_t i = 0; i < st.buses.size(); ++i) {
        const BusEntry& b = st.buses[i];
        o.OpenElement("bus", i);
        o.Num("id", b.id);
        o.Str("mask", Hex(b.mask));
        o.Str("name", b.name);
        o.Num("order", b.order);
        // The raw number is printed just above, so a value without a text still shows what was
        // stored.
        o.Str("orderText", Pick(kOrderTexts, b.order));
        o.Num("style", b.style);
        o.Str("styleText", Pick(kStyleTexts, b.style));
        o.Num("format", b.format);
        o.Str("formatText", Pick(kFormatTexts, b.format));
        o.Close('}');
    }
    o.Close(']');

    o.OpenArray("signalNames");
    // Runs over the fixed number of signals in index order, so an element's place in the array is
    // the signal's index.
    for (int i = 0; i < kSignalCount; ++i) o.StrElement(st.GetSignalName(i));
    o.Close(']');

    o.OpenArray("displayItems");
    for (size_t i = 0; i < doc.rows.items.size(); ++i) {
        const DisplayItem& it = doc.rows.items[i];
        o.OpenElement("item", i);
        o.Num("kind", it.kind);
        o.Num("busId", it.id);
        // Rows refer to buses by id, and this gives the matching place in the "buses" array above.
        o.Num("busPosition", st.FindBusIndex(it.id));
        o.Num("channel", it.channel);
        o.Num("height", it.height);
        o.Num("expanded", it.expanded);
        o.Str("colour", Colour(it.colour));
        o.Close('}');
    }
    o.Close(']');

    o.OpenObject("acquisition");
    o.Num("externalClock", h.externalClock);
    o.Num("externalSource", h.externalSource);
    o.Str("externalSourceText", Pick(kSourceTexts, h.externalSource));
    o.Num("rateIndex", h.rateIndex);
    // Subscripts the name table directly, without the bounds test of Pick, so it depends on the
    // loaded rate index being within the table.
    o.Str("rateText", h.rateNames[static_cast<size_t>(h.rateIndex.load())]);
    o.Num("levelIndexA", h.levelIndex[0]);
    o.Real("levelVoltsA", Volts(h.levelVolts[0]));
    o.Num("levelIndexB", h.levelIndex[1]);
    o.Real("levelVoltsB", Volts(h.levelVolts[1]));
    o.Num("runMode", h.runMode);
    o.Str("runModeText", Pick(kRunModeTexts, h.runMode));
    o.Close('}');

    o.OpenArray("marks");
    for (size_t i = 0; i < doc.marks.marks.size(); ++i) {
        const Mark& m = doc.marks.marks[i];
        o.OpenElement("mark", i);
        o.Num("id", m.id);
        o.Num("position", m.position);
        o.Str("colour", Colour(m.colour));
        o.Str("name", m.name);
        o.Close('}');
    }
    o.Close(']');

    // Must run before the loop below, which prints the lines this builds at the current sample
    // period. It changes the marks, which is why Print takes the document as non-const.
    doc.marks.RebuildMeasurementTexts(h.SamplePeriod());
    o.OpenArray("measurements");
    for (size_t i = 0; i < doc.marks.measurements.size(); ++i) {
        const Measurement& m = doc.marks.measurements[i];
        o.OpenElement("measurement", i);
        o.Num("id", m.id);
        // Measurements hold mark ids. The position refers to the "marks" array printed above, and
        // the name is given for reading.
        o.Num("fromMark", doc.marks.FindMark(m.fromMark));
        o.Str("fromName", doc.marks.MarkName(m.fromMark));
        o.Num("toMark", doc.marks.FindMark(m.toMark));
        o.Str("toName", doc.marks.MarkName(m.toMark));
        o.Num("kind", m.kind);
        // The kind subscripts an array of names, so it is tested against both ends first; other
        // values give an empty text.
        o.Str("kindText", m.kind >= 0 && m.kind < kMeasurementKindCount ? doc.marks.kindNames[m.kind] : "");
        o.Num("signal", m.signal);
        // The texts are kept in a list parallel to the measurements, and an entry without a text
        // prints as empty.
        o.Str("text", i < doc.marks.measurementTexts.size() ? doc.marks.measurementTexts[i] : "");
        o.Close('}');
    }
    o.Close(']');

    // Taken once, so that the type, the combination and both units come from the same setup. The
    // pre-trigger percentage is read from the hardware session itself.
    const TriggerSetup trigger = h.Trigger();
    o.Num("triggerType", trigger.triggerType);
    o.Str("triggerTypeText", TriggerTypeText(trigger.triggerType));
    o.Num("preTriggerPercent", h.preTriggerPercent);
    o.Num("combination", trigger.combination);
    o.Str("combinationText", CombinationText(trigger.combination));
    o.OpenObject("triggerA");
    PrintTrigger(o, doc, trigger, kTriggerUnitA);
    o.Close('}');
    o.OpenObject("triggerB");
    PrintTrigger(o, doc, trigger, kTriggerUnitB);
    o.Close('}');
    // Written even when nothing was changed, so JSON readers can count on the key.
    o.OpenArray("changes");
    for (const std::string& c : changes) o.StrElement(c);
    o.Close(']');
    o.End();
}

int RunInfo(const std::vector<std::string>& args) {
    cli::ParsedArgs parsed;
    std::string error;
    if (!cli::ParseArgs(args, {{"json", false}, {"words", false}}, parsed, error))
        return cli::UsageError("info", error);
    if (parsed.operands.size() != 1) return cli::UsageError("info", "give one FILE.kvx");
    const std::string& path = parsed.operands[0];
    const bool json = parsed.Has("json");
    const bool words = parsed.Has("words");
    CLADoc doc;
    ProjectChanges changes;
    // Loading is finished before the writer is created, so a refused file leaves no half-written
    // JSON object behind.
    if (!cli::LoadProjectArg(doc, path, &changes)) return cli::kExitFile;
    Out out(json);
    // JSON carries the sample words whether or not --words was given; the option matters only for
    // the text form.
    Print(out, doc, path, ProjectFileLength(doc), words || json, changes);
    return 0;
}

}  // namespace

KORVIX_CLI_COMMAND(command_info, "info", "print every field of a project file",
                   "usage: korvix-cli info FILE.kvx|- [--json] [--words]\n"
                   "\n"
                   "Reads FILE as the program loads it and prints every field: length, sample\n"
                   "count, compressed flag, cursor, display colours and flags, the buses (id,\n"
                   "mask, name, order, style, number format), the 34 signal names, the display\n"
                   "items (bus position, channel, height, expanded, colour), the acquisition\n"
                   "settings (clock, rate index and text, levels A and B, run mode), the marks,\n"
                   "the measurements with their measurement-panel lines, the trigger type,\n"
                   "pre-trigger, combination and both trigger units. Values a damaged file held\n"
                   "out of range are shown as clamped and listed under \"changes\".\n"
                   "\n"
                   "  --json   print one JSON object (the 2048 sample words included, as hex)\n"
                   "  --words  also print the 2048 sample words in the text form\n"
                   "\n"
                   "FILE \"-\" reads standard input. Colours are 0x00BBGGRR. Exit status: 0\n"
                   "printed; 1 the file was refused (\"korvix-cli: FILE:\" and the\n"
                   "program's message on standard error, e.g. \"This file is Invalid! Can't open\n"
                   "it!\"); 2 wrong arguments.\n",
                   RunInfo);
