// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli decode: runs one protocol decoder over the capture of a project file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliOptions.h"
#include "CliValues.h"
#include "base/DisplayList.h"
#include "decode/AnnotationText.h"
#include "decode/DecodedTable.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "sigrok/SigrokLibrary.h"

namespace {

// The ranges and rates in this text are typed by hand, while the parser takes several of them from
// constants and tables such as kSpiModes and CRS232Decoder::baudRates. A change there has to be
// repeated here.
const char kHelp[] =
    "usage: korvix-cli decode FILE.kvx|- DECODER [OPTIONS] [--json]\n"
    "\n"
    "Decodes the capture stored in a project file with one protocol decoder and prints\n"
    "one line per decoded box in drawing order: <first> <end> <text>, where the box\n"
    "covers entries first ... end-1. Entries are samples of a plain capture and\n"
    "value/repeat pairs of a compressed one. Idle stretches are not printed.\n"
    "\n"
    "Decoders (signals by name ACLK, BCLK, A0-A15, B0-B15, or by index 0-33):\n"
    "  --i2c SCL,SDA          I2C on these two signals\n"
    "      --format bin|dec|hex   how address and data bytes are written (default hex)\n"
    "  --spi CLK,CS,DATA      SPI on these clock, chip-select and data signals\n"
    "      --mode 0-3             0 CPOL=0 CPHA=0, 1 CPOL=0 CPHA=1, 2 CPOL=1 CPHA=0,\n"
    "                             3 CPOL=1 CPHA=1 (default 0)\n"
    "      --bits 4-16            bits per frame (default 8)\n"
    "      --lsb-first            first bit is the least significant (default MSB first)\n"
    "      --cs-active-high       frames while CS is high (default while CS is low)\n"
    "  --rs232 SIGNAL         RS232 on this signal. The line is read inverted, as\n"
    "                         captured at RS-232 voltage levels (idle reads 0)\n"
    "      --baud B               110 300 600 1200 2400 4800 7200 9600 14400 19200\n"
    "                             38400 56000 57600 115200 128000 256000 (default 9600)\n"
    "      --bits 5-8             data bits (default 8)\n"
    "      --parity none|odd|even (default odd)\n"
    "      --stop 1|2             stop bits (default 1)\n"
    "      --msb-first            first data bit is the most significant (default LSB)\n"
    "    The sample period is that of the file's sample rate (also for a capture\n"
    "    taken on an external clock). A compressed capture gives no RS232 boxes.\n"
    "\n"
    "  --pd ID[:KEY=VALUE...] a sigrok protocol decoder (korvix-cli decoders lists them):\n"
    "                         its channels take signals (uart:rx=B0), its options values\n"
    "                         of the type it declares (uart:rx=B0:baudrate=9600). Each\n"
    "                         further --pd is stacked on the one before it\n"
    "                         (--pd i2c:scl=A0:sda=A1 --pd eeprom24xx). The lines then\n"
    "                         read <first> <end> <decoder>.<row> <text>, row by row as the\n"
    "                         decoders declare their annotation rows; a part :-ROW leaves\n"
    "                         out the row of that id (uart:rx=B0:-rx-warnings)\n"
    "\n"
    "  --json                 print the boxes as a JSON array of\n"
    "                         {\"first\": F, \"end\": E, \"text\": \"T\"} instead\n"
    "  --format csv           print the decoded-data table's CSV instead (File > Export\n"
    "                         Decoded Data As CSV File): a header line, then\n"
    "                         time,decoder,channel,first,end,text,role per box, with\n"
    "                         time from the trigger and first/end as sample numbers\n"
    "\n"
    "Exit status: 0 after decoding (also when nothing was found), 1 when the file\n"
    "cannot be read as a project, or the sigrok decoders are not available or one raised\n"
    "an error or reached a bound (the message says why; the lines decoded before it are\n"
    "printed), 2 for wrong arguments, among them a --pd stack that does not fit its\n"
    "decoders (an unknown decoder, key, signal, value or row, a required channel\n"
    "missing, a decoder that cannot read the one below it).\n";

// Thrown by the parsing helpers below and caught in RunDecode, which passes the message to the
// function cli::UsageError. The helpers can thus give up at any depth without handing a status
// back through each caller.
struct UsageError {
    std::string message;
};

// The result has exactly `count` entries, so callers index it without a check of their own.
std::vector<int> ParseSignals(const std::string& list, std::size_t count, const char* option) {
    const auto signals = cli::SignalList(list, count);
    if (!signals)
        throw UsageError{cli::Refusal(
            option,
            std::to_string(count) + " signal(s) separated by commas, each ACLK, BCLK, A0-A15, B0-B15 or 0-33",
            list)};
    return *signals;
}

// The bounds are ints, so a value that passed them fits the cast back from long long.
int ParseRange(const std::string& text, int lo, int hi, const char* option) {
    const auto v = cli::IntegerIn(text, lo, hi);
    if (!v)
        throw UsageError{
            cli::Refusal(option, "a number " + std::to_string(lo) + "-" + std::to_string(hi), text)};
    return static_cast<int>(*v);
}

// Turns a typed value into its position in a decoder's table of choices, which is what the decoder
// settings store. -1 means not in the table, and the caller has to deal with it before the index
// is used.
template <std::size_t N>
int IndexIn(const std::array<int, N>& table, int value) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == value) return static_cast<int>(i);
    return -1;
}

// None has two uses: in Request no decoder has been chosen yet, and in the `used` list of
// ParseArgs the option is checked by its own rule instead of by owner.
enum class Protocol { None, I2C, SPI, RS232, Sigrok };

// The settings of every decoder are present whichever is chosen, so an option can be stored before
// its decoder is known. Settings the user leaves out keep the defaults of the decoder classes.
struct Request {
    std::string path;
    Protocol protocol = Protocol::None;
    bool json = false;
    bool csv = false;
    CI2CDecoder i2c;
    CSPIDecoder spi;
    CRS232Decoder rs232;
    SigrokStack stack;
};

// Works in two passes, because options may come before the decoder they belong to, as in "--baud
// 9600 --rs232 B0". The first pass stores values and records the owner of each option; the second,
// once the protocol is known, refuses those of another decoder and reads --bits. Problems are
// thrown as UsageError, so a returned Request has a path and a protocol.
Request ParseArgs(const std::vector<std::string>& args) {
    Request r;
    // Which decoder each option belongs to, to refuse options of another decoder.
    std::vector<std::pair<std::string, Protocol>> used;
    shell::ParsedArgs parsed;
    std::string error;
    if (!shell::ParseArgs(args,
                          {{"json", false},
                           {"i2c", true},
                           {"spi", true},
                           {"rs232", true},
                           {"pd", true},
                           {"format", true},
                           {"mode", true},
                           {"lsb-first", false},
                           {"cs-active-high", false},
                           {"bits", true},
                           {"baud", true},
                           {"parity", true},
                           {"stop", true},
                           {"msb-first", false}},
                          parsed, error))
        throw UsageError{error};
    // Also refuses the same decoder given twice, such as two --i2c, since any earlier choice
    // counts.
    auto choose = [&](Protocol p, const std::string& option) {
        if (r.protocol != Protocol::None) throw UsageError{"give exactly one of --i2c, --spi, --rs232, --pd"};
        r.protocol = p;
        used.push_back({option, p});
    };
    // The order of the options matters for --pd: each one adds a layer on top of those before it.
    for (const auto& [name, v] : parsed.options) {
        const std::string a = "--" + name;
        if (a == "--json") {
            r.json = true;
        } else if (a == "--i2c") {
            choose(Protocol::I2C, a);
            const auto s = ParseSignals(v, 2, "--i2c");
            r.i2c.sclSignal = s[0];
            r.i2c.sdaSignal = s[1];
        } else if (a == "--spi") {
            choose(Protocol::SPI, a);
            const auto s = ParseSignals(v, 3, "--spi");
            r.spi.clockSignal = s[0];
            r.spi.csSignal = s[1];
            r.spi.dataSignal[0] = s[2];
        } else if (a == "--pd") {
            // Only the first --pd makes the choice; further ones skip it, or stacking would be
            // refused as a second decoder. After --i2c the protocol is not Sigrok, so choose runs
            // and throws.
            if (r.protocol != Protocol::Sigrok) choose(Protocol::Sigrok, a);
            const std::string& spec = v;
            auto layer = ParseSigrokLayer(spec);
            // Only the form of the text is judged here. Whether the stack fits its decoders is
            // asked in RunDecode, when all layers are known.
            if (!layer) throw UsageError{"--pd takes ID[:KEY=VALUE...], not '" + spec + "'"};
            r.stack.layers.push_back(std::move(*layer));
        } else if (a == "--rs232") {
            choose(Protocol::RS232, a);
            r.rs232.signal = ParseSignals(v, 1, "--rs232")[0];
        } else if (a == "--format" && v == "csv") {
            // The output as the decoded-data table's CSV; not a byte format of I2C.
            r.csv = true;
        } else if (a == "--format") {
            const std::string& f = v;
            if (f == "bin")
                r.i2c.format = kFormatBinary;
            else if (f == "dec")
                r.i2c.format = kFormatDecimal;
            else if (f == "hex")
                r.i2c.format = kFormatHex;
            else
                throw UsageError{"--format takes bin, dec or hex, not '" + f + "'"};
            // Recorded for bin, dec and hex only, so "--spi ... --format hex" is refused in the
            // second pass, while csv, handled in the branch above, is tied to no decoder.
            used.push_back({a, Protocol::I2C});
        } else if (a == "--mode") {
            r.spi.mode = ParseRange(v, 0, kSpiModes - 1, "--mode");
            used.push_back({a, Protocol::SPI});
        } else if (a == "--lsb-first") {
            r.spi.lsbFirst = 1;
            used.push_back({a, Protocol::SPI});
        } else if (a == "--cs-active-high") {
            r.spi.csActiveLow = 0;
            used.push_back({a, Protocol::SPI});
        } else if (a == "--bits") {
            // SPI frame length or RS232 data bits: read once the decoder is known.
            used.push_back({"--bits=" + v, Protocol::None});
        } else if (a == "--baud") {
            // The wide range only makes sure that the text is a positive number that fits an int;
            // the table decides. 9601 passes here, gets index -1 and is refused with the pointer
            // to the help.
            const int baud = ParseRange(v, 1, 100000000, "--baud");
            const int index = IndexIn(CRS232Decoder::baudRates, baud);
            if (index < 0) throw UsageError{"--baud takes one of the rates listed in the help, not " + v};
            r.rs232.baudIndex = index;
            used.push_back({a, Protocol::RS232});
        } else if (a == "--parity") {
            const std::string& p = v;
            if (p == "none")
                r.rs232.parity = kParityNone;
            else if (p == "odd")
                r.rs232.parity = kParityOdd;
            else if (p == "even")
                r.rs232.parity = kParityEven;
            else
                throw UsageError{"--parity takes none, odd or even, not '" + p + "'"};
            used.push_back({a, Protocol::RS232});
        } else if (a == "--stop") {
            // The range check comes first so that text other than 1 or 2 is refused with a message
            // before the table is searched.
            r.rs232.stopBitsIndex = IndexIn(CRS232Decoder::stopBitChoices, ParseRange(v, 1, 2, "--stop"));
            used.push_back({a, Protocol::RS232});
        } else if (a == "--msb-first") {
            r.rs232.msbFirst = 1;
            used.push_back({a, Protocol::RS232});
        }
    }
    if (parsed.operands.size() > 1) throw UsageError{"more than one file given: " + parsed.operands[1]};
    if (!parsed.operands.empty()) r.path = parsed.operands[0];
    // Catches an empty operand as well as a missing one.
    if (r.path.empty()) throw UsageError{"no project file given"};
    if (r.protocol == Protocol::None) throw UsageError{"give one of --i2c, --spi, --rs232, --pd"};
    for (const auto& [option, p] : used) {
        // The value travels inside the recorded name: "--bits=9" has a prefix of 7 characters, and
        // substr(7) gives "9". That is a valid SPI frame length but is refused for RS232, which
        // takes 5-8. With --bits repeated, each value is checked and the last one stays.
        if (option.rfind("--bits=", 0) == 0) {
            const std::string v = option.substr(7);
            if (r.protocol == Protocol::SPI) {
                r.spi.frameLength = ParseRange(v, kSpiMinFrameLength, kSpiMaxFrameLength, "--bits");
            } else if (r.protocol == Protocol::RS232) {
                // The setting is a position in dataBitChoices, not the number of bits.
                r.rs232.dataBitsIndex = IndexIn(CRS232Decoder::dataBitChoices, ParseRange(v, 5, 8, "--bits"));
            } else {
                throw UsageError{"--bits is an option of --spi and --rs232"};
            }
        } else if (p != Protocol::None && p != r.protocol) {
            throw UsageError{option + " does not apply to the chosen decoder"};
        }
    }
    return r;
}

// Escapes text for use between JSON quotes; the caller adds the quotes. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays as it is.
std::string JsonText(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Where char is signed, a UTF-8 byte would be negative, pass the test for values below
        // 0x20 and be escaped as a control character. The unsigned copy prevents that.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Prints what was decoded even when the decoder stopped with an error, and only then settles the
// exit status: 0 without an error, 2 for a refused stack, 1 for an error while decoding.
int PrintSigrok(const CaptureBuffer& capture, double samplePeriod, const Request& r) {
    const SigrokDecodeResult result = SigrokLibrary::Instance().Decode(capture, samplePeriod, r.stack);
    std::string out = r.json ? "[" : "";
    // Shared by all rows, since they go into one flat JSON array: reset per row, it would drop the
    // comma between the last box of one row and the first of the next. Without boxes the output is
    // "[]".
    bool first = true;
    for (const SigrokDecodedRow& row : result.rows) {
        const std::string name = row.decoder + "." + row.rowId;
        for (const DecoderAnnotation& a : row.items) {
            const std::string f = std::to_string(a.firstEntry), e = std::to_string(a.endEntry);
            if (r.json) {
                out += first ? "" : ", ";
                out += "{\"first\": ";
                out += f;
                out += ", \"end\": ";
                out += e;
                out += ", \"row\": \"";
                out += JsonText(name);
                out += "\", \"text\": \"";
                out += JsonText(a.text);
                out += "\"}";
            } else {
                // The parts are told apart by address, not content, so only the text ends the
                // line, even if it equals another part. Entries 0 and 8 of row rx of decoder uart
                // with text 41 give "0 8 uart.rx 41".
                for (const std::string* part : {&f, &e, &name, &a.text}) {
                    out += *part;
                    out += part == &a.text ? '\n' : ' ';
                }
            }
            first = false;
        }
    }
    if (r.json) out += "]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (result.error.empty()) return 0;
    if (result.refused) return cli::UsageError("decode", result.error);
    // Standard output is buffered, so without the flush the message could appear ahead of the
    // decoded lines when both go to the same terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "korvix-cli decode: %s\n", result.error.c_str());
    return cli::kExitFile;
}

// Arguments are settled first, then the project is loaded, then one of two paths runs: a sigrok
// stack goes to PrintSigrok, a built-in decoder through the document's own decoders. Nothing is
// written to standard output before the decoding is done.
int RunDecode(const std::vector<std::string>& args) {
    Request r;
    try {
        r = ParseArgs(args);
    } catch (const UsageError& e) {
        return cli::UsageError("decode", e.message);
    }
    // A stack that does not fit its decoders is a wrong argument, refused before the file
    // is read as the built-in decoders' wrong signals are.
    if (r.protocol == Protocol::Sigrok)
        if (const auto refusal = SigrokLibrary::Instance().Refusal(r.stack))
            return cli::UsageError("decode", *refusal);
    CLADoc doc;
    // Notes on clamped values go to standard error, so they do not mix with the lines, JSON or CSV
    // on standard output.
    if (!cli::LoadProjectArg(doc, r.path)) return cli::kExitFile;
    // The window's own decoded results, with the settings of the command line.
    const CaptureBuffer capture = doc.Capture().Snapshot();
    if (r.protocol == Protocol::Sigrok) return PrintSigrok(capture, doc.hardware.SamplePeriod(), r);
    // Replaces the decoder settings that came with the project, so its saved signals and formats
    // have no influence on the output. All three are copied, but only the one named by `kind` is
    // decoded.
    doc.decoders.i2c = r.i2c;
    doc.decoders.spi = r.spi;
    doc.decoders.rs232 = r.rs232;
    // I2C is what remains: ParseArgs refuses a request without a decoder, and sigrok has returned
    // above.
    int kind = kDecoderI2C;
    if (r.protocol == Protocol::SPI) kind = kDecoderSPI;
    if (r.protocol == Protocol::RS232) {
        kind = kDecoderRS232;
        // Only a notice: the run goes on and still ends with status 0, so a script sees an empty
        // result, not a failure.
        if (capture.compressed)
            std::fprintf(stderr,
                         "korvix-cli decode: the capture is compressed; RS232 decodes plain captures only\n");
    }
    const AnnotationList& items =
        doc.decoded.Row(capture, doc.decoders, kind, 0, doc.hardware.SamplePeriod());
    std::string out;
    if (r.csv) {
        // The table is built from display rows, so it gets a list holding just the chosen decoder
        // and not the rows saved in the project.
        DisplayList row;
        row.Insert(kItemDecoder, kind, -1, kDefaultRowHeight, 0, 0, 0);
        // Used twice with different meaning: decoding needs the period of the file's sample rate,
        // while the CSV's time column gets 0.0 on an external clock, where that rate does not tell
        // the time between samples.
        const double period = doc.hardware.SamplePeriod();
        out =
            DecodedTableCsv(BuildDecodedTable(capture, doc.decoders, row, doc.decoded, period), doc.decoders,
                            capture.triggerSample, doc.hardware.externalClock.load() ? 0.0 : period);
    } else {
        out = r.json ? AnnotationJson(items) : AnnotationLines(items);
    }
    // Written by length in one piece, so the output does not depend on a terminator and its text
    // is not read as a format.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

KORVIX_CLI_COMMAND(decode, "decode",
                   "decode I2C, SPI, RS232 or sigrok-decoded traffic in a project file's capture", kHelp,
                   RunDecode);
