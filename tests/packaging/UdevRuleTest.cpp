// SPDX-License-Identifier: GPL-3.0-or-later
// The installed udev rules read as udev reads them, for a table of device events: only the
// instrument's vendor:product on add and change is marked, and the marked device gets the
// plugdev group from one file and the uaccess tag from the other.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One key-operator-value of a rule line: ACTION=="add", ATTR{idVendor}=="0403", MODE="0660".
struct Term {
    // Holds the braces too, as in ATTR{idVendor}; Inner takes the name out of them.
    std::string key;
    // One of ==, !=, = and +=; ParseLine refuses the rest, so ApplyRules can sort terms into tests
    // and assignments by this alone.
    std::string op;
    std::string value;
};
using Rule = std::vector<Term>;

// One device event as udev sees it: the event's keys and the device's own attributes.
struct Event {
    std::string action;
    std::string subsystem;
    // ApplyRules copies these into the outcome first, and the rules then read and change the copy.
    std::map<std::string, std::string> env;
    // An attribute that is absent here fails every == test, even against the pattern *.
    std::map<std::string, std::string> attributes;
};

// What the rules gave the device.
struct Outcome {
    // Begins as the event's own keys, so DEVTYPE shows up here beside whatever the rules set.
    std::map<std::string, std::string> env;
    // Stays empty until a rule assigns it; a later assignment replaces an earlier one.
    std::string mode;
    std::string group;
    std::set<std::string> tags;
};

// Cuts the line into terms: the key runs up to the first of = ! +, the operator up to the opening
// quote, the value up to the closing quote. ACTION=="add", MODE="0660" gives two terms. On failure
// the rule is empty and *error is set; on success *error is left alone, so callers pass it in
// empty.
Rule ParseLine(const std::string& line, std::string* error) {
    Rule rule;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == ',')) ++at;
        // Blanks or commas at the end of the line leave nothing more to read, which is no error.
        if (at >= line.size()) break;
        const std::size_t opAt = line.find_first_of("=!+", at);
        // With no operator found, opAt is npos and this search returns npos as well, so the single
        // check below covers a missing operator and either missing quote.
        const std::size_t quote = line.find('"', opAt);
        // Without the guard, npos + 1 would wrap to 0 and the search would start again at the head
        // of the line.
        const std::size_t close = quote == std::string::npos ? quote : line.find('"', quote + 1);
        if (opAt == std::string::npos || close == std::string::npos) {
            *error = "cannot read: " + line;
            return {};
        }
        // Nothing is trimmed: a blank between operator and quote becomes part of the operator, and
        // the check below then refuses the line.
        Term t{line.substr(at, opAt - at), line.substr(opAt, quote - opAt),
               line.substr(quote + 1, close - quote - 1)};
        if (t.op != "==" && t.op != "!=" && t.op != "=" && t.op != "+=") {
            *error = "operator " + t.op + " in: " + line;
            return {};
        }
        rule.push_back(t);
        // Goes on behind the closing quote, so commas and blanks inside a value never split it.
        at = close + 1;
    }
    return rule;
}

// Takes each physical line as one rule and gives up at the first unreadable one, returning no
// rules at all. A file that cannot be opened also gives an empty list but no error, which is why
// Load checks for both.
std::vector<Rule> ReadRules(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path);
    std::vector<Rule> rules;
    std::string line;
    while (std::getline(in, line)) {
        // Only a # in the first column makes a comment.
        if (line.empty() || line[0] == '#') continue;
        rules.push_back(ParseLine(line, error));
        // Tests the text rather than the returned rule, so *error has to be empty when ReadRules
        // is called.
        if (!error->empty()) return {};
    }
    return rules;
}

// A pattern with '|' alternatives and shell globs, as udev matches.
bool Matches(const std::string& pattern, const std::string& value) {
    // One fitting alternative is enough, and fnmatch compares the whole value: the pattern 6001
    // does not match 60011.
    std::stringstream alternatives(pattern);
    std::string one;
    while (std::getline(alternatives, one, '|'))
        if (fnmatch(one.c_str(), value.c_str(), 0) == 0) return true;
    return false;
}

// ENV{DEVTYPE} is 12 characters with the brace at 3, so 12 - 3 - 2 = 7 characters from position 4
// give DEVTYPE. The closing brace must be the last character; a key without braces gives an empty
// name.
std::string Inner(const std::string& key) {
    const std::size_t open = key.find('{');
    return open == std::string::npos ? std::string() : key.substr(open + 1, key.size() - open - 2);
}

// Runs the files in order, as udev does; false with *error on a key this reader does not know.
bool ApplyRules(const std::vector<std::vector<Rule>>& files, const Event& event, Outcome* out,
                std::string* error) {
    // Tests read this copy instead of the event, so a mark set by the first file is visible to the
    // files after it.
    out->env = event.env;
    for (const std::vector<Rule>& rules : files) {
        // Declared anew for each file, so a GOTO reaches only labels of its own file.
        std::string jumpTo;
        for (const Rule& rule : rules) {
            // While a jump is pending, rules are passed over until a line that holds nothing but
            // the wanted LABEL. Searching only runs forward.
            if (!jumpTo.empty()) {
                if (rule.size() == 1 && rule[0].key == "LABEL" && rule[0].value == jumpTo) jumpTo.clear();
                continue;
            }
            bool match = true;
            // First pass: the tests alone decide, and all of them must hold. It does not stop at a
            // failed test, so an unknown key is reported even in a rule that would not have
            // matched.
            for (const Term& t : rule) {
                if (t.op != "==" && t.op != "!=") continue;
                std::string value;
                if (t.key == "ACTION") {
                    value = event.action;
                } else if (t.key == "SUBSYSTEM") {
                    value = event.subsystem;
                } else if (t.key.rfind("ENV{", 0) == 0) {
                    // A variable that was never set reads as empty, so a != test against a
                    // non-empty pattern holds for it.
                    value = out->env.count(Inner(t.key)) ? out->env.at(Inner(t.key)) : "";
                } else if (t.key.rfind("ATTR{", 0) == 0) {
                    const auto it = event.attributes.find(Inner(t.key));
                    // A missing attribute fails == and satisfies !=, without a pattern being
                    // tried.
                    if (it == event.attributes.end()) {
                        match = match && t.op == "!=";
                        continue;
                    }
                    value = it->second;
                } else {
                    *error = "no match key " + t.key;
                    // Refusing the key makes the test fail loudly; skipping it would let a rule
                    // match more devices here than it was written for.
                    return false;
                }
                // The pattern's result must agree with the operator. For idProduct=="6001" on a
                // 6010 device Matches is false while the operator wants true, so the rule is
                // dropped.
                match = match && (Matches(t.value, value) == (t.op == "=="));
            }
            if (!match) continue;
            // Second pass: assignments take effect only once every test of the line has held,
            // wherever they stand in the line.
            for (const Term& t : rule) {
                if (t.op == "==" || t.op == "!=") continue;
                if (t.key == "GOTO") {
                    // The jump starts with the next rule; the remaining terms of this one are
                    // still applied.
                    jumpTo = t.value;
                } else if (t.key == "LABEL") {
                } else if (t.key == "MODE") {
                    out->mode = t.value;
                } else if (t.key == "GROUP") {
                    out->group = t.value;
                } else if (t.key == "TAG" && t.op == "+=") {
                    // Only += is accepted for TAG; any other assignment to it falls through to the
                    // unknown-key error.
                    out->tags.insert(t.value);
                } else if (t.key.rfind("ENV{", 0) == 0) {
                    // Later rules and later files see this value at once.
                    out->env[Inner(t.key)] = t.value;
                } else {
                    *error = "no assignment key " + t.key;
                    return false;
                }
            }
        }
        // The file ended with the jump still open: its label is missing or stands above the GOTO.
        if (!jumpTo.empty()) {
            *error = "no LABEL \"" + jumpTo + "\"";
            return false;
        }
    }
    return true;
}

// The order matters: the 60 file sets the mark that both 61 files test. The tests below also pick
// files by index, 0 for marking, 1 for plugdev and 2 for uaccess.
const char* const kRuleFiles[] = {"60-korvix-probelink.rules", "61-korvix-probelink-plugdev.rules",
                                  "61-korvix-probelink-uaccess.rules"};

std::vector<Rule> Load(const char* name) {
    std::string error;
    std::vector<Rule> rules = ReadRules(std::filesystem::path(KORVIX_PACKAGING_DIR) / name, &error);
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
    // form. The caller therefore goes on, perhaps with no rules.
    EXPECT_EQ(error, "") << name;
    EXPECT_FALSE(rules.empty()) << name;
    return rules;
}

struct EventCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Event event;
    bool granted;  // marked, plugdev 0660 and uaccess
};

// Builds an event for a whole USB device; the table writes out the interface and tty events by
// hand because they differ in DEVTYPE or subsystem.
Event UsbDevice(const char* action, const char* vendor, const char* product) {
    return {action, "usb", {{"DEVTYPE", "usb_device"}}, {{"idVendor", vendor}, {"idProduct", product}}};
}

class UdevRules : public ::testing::TestWithParam<EventCase> {};

// Runs all three files over one outcome, as the access files depend on the mark left by the first.
TEST_P(UdevRules, OnlyTheInstrumentsDeviceIsGivenAccess) {
    std::vector<std::vector<Rule>> files;
    for (const char* name : kRuleFiles) files.push_back(Load(name));
    Outcome out;
    std::string error;
    // Fatal, since an outcome abandoned halfway would make the checks below meaningless.
    ASSERT_TRUE(ApplyRules(files, GetParam().event, &out, &error)) << error;
    if (GetParam().granted) {
        EXPECT_EQ(out.env["ID_KORVIX_PROBELINK"], "1");
        EXPECT_EQ(out.mode, "0660");
        EXPECT_EQ(out.group, "plugdev");
        EXPECT_EQ(out.tags, std::set<std::string>{"uaccess"});
    } else {
        // Uses count, as operator[] would create the very key that must be absent.
        EXPECT_EQ(out.env.count("ID_KORVIX_PROBELINK"), 0u);
        EXPECT_EQ(out.mode, "");
        EXPECT_EQ(out.group, "");
        EXPECT_TRUE(out.tags.empty());
    }
}

// Each refused event differs from the accepted ones in one respect: action, vendor, product,
// device type or subsystem. The tty case carries the right vendor and product, so only its
// subsystem keeps it out.
INSTANTIATE_TEST_SUITE_P(
    Events, UdevRules,
    ::testing::Values(EventCase{"InstrumentAdded", UsbDevice("add", "0403", "6001"), true},
                      EventCase{"InstrumentChanged", UsbDevice("change", "0403", "6001"), true},
                      EventCase{"InstrumentRemoved", UsbDevice("remove", "0403", "6001"), false},
                      EventCase{"InstrumentBound", UsbDevice("bind", "0403", "6001"), false},
                      EventCase{"OtherFtdiProduct", UsbDevice("add", "0403", "6010"), false},
                      EventCase{"FtdiHighSpeedChip", UsbDevice("add", "0403", "6014"), false},
                      EventCase{"OtherVendorSameProduct", UsbDevice("add", "1d6b", "6001"), false},
                      EventCase{"ProductGlobDoesNotReach", UsbDevice("add", "0403", "60011"), false},
                      EventCase{"Interface", {"add", "usb", {{"DEVTYPE", "usb_interface"}}, {}}, false},
                      EventCase{"SerialPortNode",
                                {"add", "tty", {}, {{"idVendor", "0403"}, {"idProduct", "6001"}}},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// The group and the seat stay apart: each access file gives one kind of access, and only
// to the device the first file marked.
TEST(UdevRuleFiles, PlugdevAndUaccessAreKeptApart) {
    // Reduces a file to its distinct key and operator pairs, such as MODE= or TAG+=. Values are
    // dropped, and being a set it makes every count below 0 or 1.
    const auto keys = [](const std::vector<Rule>& rules) {
        std::set<std::string> k;
        for (const Rule& r : rules)
            for (const Term& t : r) k.insert(t.key + t.op);
        return k;
    };
    const std::set<std::string> marking = keys(Load(kRuleFiles[0]));
    const std::set<std::string> plugdev = keys(Load(kRuleFiles[1]));
    const std::set<std::string> uaccess = keys(Load(kRuleFiles[2]));
    EXPECT_EQ(marking.count("MODE=") + marking.count("GROUP=") + marking.count("TAG+="), 0u);
    EXPECT_EQ(plugdev.count("TAG+="), 0u);
    EXPECT_EQ(plugdev.count("GROUP="), 1u);
    EXPECT_EQ(uaccess.count("MODE=") + uaccess.count("GROUP="), 0u);
    EXPECT_EQ(uaccess.count("TAG+="), 1u);
    EXPECT_EQ(plugdev.count("ENV{ID_KORVIX_PROBELINK}=="), 1u);
    EXPECT_EQ(uaccess.count("ENV{ID_KORVIX_PROBELINK}=="), 1u);
}

// The comment's serial-number match, used as a rule, marks only the device with that serial.
TEST(UdevRuleFiles, TheCommentsSerialMatchNamesOneInstrument) {
    // Reads the raw text, because ReadRules throws comment lines away.
    std::ifstream in(std::filesystem::path(KORVIX_PACKAGING_DIR) / kRuleFiles[0]);
    std::string line, example;
    while (std::getline(in, line))
        if (line.find("ATTR{serial}==") != std::string::npos &&
            line.find("ATTR{idVendor}") != std::string::npos)
            example = line.substr(line.find("ATTR{idVendor}"));
    ASSERT_FALSE(example.empty());
    std::string error;
    std::vector<Rule> rules = Load(kRuleFiles[0]);
    const Rule serialRule = ParseLine(example, &error);
    ASSERT_EQ(error, "");
    // Must come before the erase: inserting near the end leaves the index 3 used next pointing at
    // the same rule.
    rules.insert(rules.end() - 1, serialRule);  // before the end label
    // A fixed position: adding or removing a rule ahead of that line in the file means changing
    // this index.
    rules.erase(rules.begin() + 3);             // in place of the vendor:product line
    for (const auto& [serial, marked] : {std::pair{"KX000042", true}, std::pair{"A50285BI", false}}) {
        Event event = UsbDevice("add", "0403", "6001");
        event.attributes["serial"] = serial;
        Outcome out;
        // Runs the marking file alone, since the mark is all that is checked.
        ASSERT_TRUE(ApplyRules({rules}, event, &out, &error)) << error;
        EXPECT_EQ(out.env.count("ID_KORVIX_PROBELINK"), marked ? 1u : 0u) << serial;
    }
}

}  // namespace
