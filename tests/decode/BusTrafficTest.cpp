// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of bus traffic shaped as real buses produce it: I2C with clock stretching and a
// slave that answers, SPI flash commands in modes 0 and 3, UART bytes at 9600 and 19200 baud
// sampled at 1 µs. Expected items follow from the bus timing, not from the decoders.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnnotationPrint.h"
#include "base/SignalTable.h"
#include "decode/I2CDecode.h"
#include "decode/RS232Decode.h"
#include "decode/SPIDecode.h"

namespace {

// One signal's level over the whole capture, written as a list of level changes.
class Line {
  public:
    Line(CaptureBuffer& capture, int signal, int idle) : capture_(capture), signal_(signal) { Hold(0, idle); }
    // The line takes `level` from sample `at` on.
    void Hold(int at, int level) {
        const std::uint64_t bit = std::uint64_t{1} << signal_;
        for (int i = at; i < kCaptureWords; ++i) {
            auto& w = capture_.words[static_cast<std::size_t>(i)];
            w = level ? (w | bit) : (w & ~bit);
        }
    }

  private:
    CaptureBuffer& capture_;
    int signal_;
};

CaptureBuffer Blank() {
    CaptureBuffer c;
    c.Reset();
    return c;
}

// ---------------------------------------------------------------------------------------
// I2C: SCL high 8 samples, low 8 samples (longer where the slave stretches the clock);
// whoever drives SDA changes it 2 samples after SCL falls (1 for the slave's data).

constexpr int kScl = 3;  // B0
constexpr int kSda = 5;  // B1

struct I2CBus {
    CaptureBuffer capture = Blank();
    Line scl{capture, kScl, 1};
    Line sda{capture, kSda, 1};
    int t = 30;  // next event
    AnnotationList expected;
    int itemStart = 0;

    void Expect(int end, const char* text = nullptr) {
        expected.push_back(text ? BoxItem(itemStart, end, text) : IdleItem(itemStart, end));
        itemStart = end;
    }

    // SDA falls with SCL high, SCL falls 8 samples later: "S" between the two.
    void Start() {
        sda.Hold(t, 0);
        Expect(t);
        scl.Hold(t + 8, 0);
        Expect(t + 8, "S");
        t += 8;
    }
    // After an ACK: SDA released high while SCL is low, SCL rises, SDA falls while SCL is
    // high: two idle stretches, then "Sr" up to the falling clock.
    void RepeatedStart() {
        sda.Hold(t + 2, 1);
        scl.Hold(t + 8, 1);
        Expect(t + 8);
        sda.Hold(t + 12, 0);
        Expect(t + 12);
        scl.Hold(t + 16, 0);
        Expect(t + 16, "Sr");
        t += 16;
    }
    // One bit: returns the samples where SCL rose and fell.
    std::pair<int, int> Bit(int b, int lowFor = 8, int sdaDelay = 2) {
        sda.Hold(t + sdaDelay, b);
        const int rise = t + lowFor;
        scl.Hold(rise, 1);
        scl.Hold(rise + 8, 0);
        t = rise + 8;
        return {rise, t};
    }
    // A byte, most significant bit first, then the ninth bit. Boxes: the value from the
    // first rise to the last data fall (7 address bits and the R/W box for an address).
    void Address(int address, int read, int ack, const char* text, int stretchBit = -1) {
        std::pair<int, int> first{}, last{};
        for (int k = 6; k >= 0; --k) {
            const auto e = Bit((address >> k) & 1, k == stretchBit ? 40 : 8);
            if (k == 6) first = e;
            last = e;
        }
        Expect(first.first);
        Expect(last.second, text);
        const auto rw = Bit(read);
        Expect(rw.first);
        Expect(rw.second, read ? "Read" : "Write");
        const auto a = Bit(ack, 8, 1);
        Expect(a.first);
        Expect(a.second, ack ? "NACK" : "ACK");
    }
    void Data(int value, int ack, const char* text, int stretchBefore = 8, int sdaDelay = 2) {
        std::pair<int, int> first{}, last{};
        for (int k = 7; k >= 0; --k) {
            const auto e = Bit((value >> k) & 1, k == 7 ? stretchBefore : 8, sdaDelay);
            if (k == 7) first = e;
            last = e;
        }
        Expect(first.first);
        Expect(last.second, text);
        const auto a = Bit(ack, 8, sdaDelay == 1 ? 2 : 1);
        Expect(a.first);
        Expect(a.second, ack ? "NACK" : "ACK");
    }
    // SDA low while SCL is low, SCL rises, SDA rises 4 samples later: "P" from the rise.
    void Stop() {
        sda.Hold(t + 2, 0);
        scl.Hold(t + 8, 1);
        Expect(t + 8);
        sda.Hold(t + 12, 1);
        Expect(t + 12, "P");
        t += 20;
    }
};

CI2CDecoder I2CSettings(int format) {
    CI2CDecoder d;
    d.sclSignal = kScl;
    d.sdaSignal = kSda;
    d.format = format;
    return d;
}

TEST(BusTraffic, I2CRegisterReadWithRepeatedStartAndClockStretching) {
    I2CBus bus;
    // Write register pointer 0x10 to the EEPROM at 0x50, repeated START, read two bytes
    // (master ACKs the first, NACKs the last), STOP. The slave stretches the clock after
    // its address ACK and inside the address of the read.
    bus.Start();
    bus.Address(0x50, 0, 0, "0x50h");
    bus.Data(0x10, 0, "0x10h", 60);
    bus.RepeatedStart();
    bus.Address(0x50, 1, 0, "0x50h", 3);
    bus.Data(0xA5, 0, "0xA5h", 45, 1);
    bus.Data(0x3C, 1, "0x3Ch", 8, 1);
    bus.Stop();
    // A second transfer with glitches on SDA while SCL is low, which change nothing.
    bus.t += 37;
    bus.Start();
    bus.Address(0x27, 0, 0, "0x27h");
    const int glitchFrom = bus.t;
    bus.Data(0xFF, 0, "0xFFh");
    for (int at = glitchFrom + 3; at < bus.t; at += 16) {  // 3..5 samples into each low phase
        bus.sda.Hold(at, 0);
        bus.sda.Hold(at + 2, 1);
    }
    bus.sda.Hold(bus.t - 10, 0);  // the ACK bit: the slave pulls SDA low again before SCL rises
    bus.Data(0x00, 0, "0x00h");
    bus.Stop();
    // A START that no STOP follows, cut by the end of the capture: its address byte is shown,
    // the rest of the row is idle.
    bus.t += 50;
    const int openStart = bus.t;
    bus.Start();
    bus.Address(0x11, 0, 0, "0x11h");
    bus.Expect(kCaptureWords);
    ASSERT_LT(bus.t, kCaptureWords - 20);
    ASSERT_EQ(bus.expected[bus.expected.size() - 8], BoxItem(openStart, openStart + 8, "S"));

    EXPECT_EQ(DecodeI2CAnnotations(bus.capture, I2CSettings(kFormatHex)), bus.expected);

    const auto decimal = BoxTexts(DecodeI2CAnnotations(bus.capture, I2CSettings(kFormatDecimal)));
    EXPECT_EQ(decimal, (std::vector<std::string>{"S",  "80",   "Write", "ACK",   "16",  "ACK",   "Sr",
                                                 "80", "Read", "ACK",   "165",   "ACK", "60",    "NACK",
                                                 "P",  "S",    "39",    "Write", "ACK", "255",   "ACK",
                                                 "0",  "ACK",  "P",     "S",     "17",  "Write", "ACK"}));
    const auto binary = BoxTexts(DecodeI2CAnnotations(bus.capture, I2CSettings(kFormatBinary)));
    ASSERT_EQ(binary.size(), decimal.size());
    EXPECT_EQ(binary[1], "01010000b");
    EXPECT_EQ(binary[10], "10100101b");
    EXPECT_EQ(binary[16], "00100111b");
}

// ---------------------------------------------------------------------------------------
// SPI: CS low 3 samples before the first clock edge and up to 2 after the last; half a clock
// period 5 samples; both data lines change away from the edge that samples them.

constexpr int kClk = 7;    // B2
constexpr int kCs = 9;     // B3
constexpr int kMosi = 11;  // B4
constexpr int kMiso = 13;  // B5

struct SpiBus {
    CaptureBuffer capture = Blank();
    int cpol;
    Line clk;
    Line cs{capture, kCs, 1};
    Line mosi{capture, kMosi, 1};
    Line miso{capture, kMiso, 1};
    int t = 20;

    explicit SpiBus(int polarity) : cpol(polarity), clk(capture, kClk, polarity) {}

    // One CS stretch with `bits` clock periods; returns (first low sample, first high sample).
    // CPHA 0: data out before the leading edge, sampled on it; CPHA 1: out on the leading
    // edge, sampled on the trailing one.
    std::pair<int, int> Frame(unsigned out, unsigned in, int bits, int cpha) {
        const int csFall = t;
        cs.Hold(csFall, 0);
        int at = csFall + 3;
        for (int k = bits - 1; k >= 0; --k) {
            if (cpha == 0) {
                mosi.Hold(at - 2, (out >> k) & 1);
                miso.Hold(at - 2, (in >> k) & 1);
            }
            clk.Hold(at, !cpol);  // leading edge
            if (cpha == 1) {      // driven just after the edge
                mosi.Hold(at + 1, (out >> k) & 1);
                miso.Hold(at + 1, (in >> k) & 1);
            }
            clk.Hold(at + 5, cpol);  // trailing edge
            at += 10;
        }
        const int csRise = at - 5 + 2;
        cs.Hold(csRise, 1);
        t = csRise + 9;
        return {csFall, csRise};
    }
};

CSPIDecoder SpiSettings(int mode) {
    CSPIDecoder d;
    d.clockSignal = kClk;
    d.csSignal = kCs;
    d.dataSignal = {kMosi, kMiso};
    d.mode = mode;
    return d;
}

AnnotationList SpiExpected(const std::vector<std::pair<int, int>>& stretches,
                           const std::vector<std::string>& texts) {
    AnnotationList out;
    int at = 0;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        out.push_back(IdleItem(at, stretches[i].first));
        out.push_back(texts[i].empty() ? IdleItem(stretches[i].first, stretches[i].second)
                                       : BoxItem(stretches[i].first, stretches[i].second, texts[i]));
        at = stretches[i].second;
    }
    out.push_back(IdleItem(at, kCaptureWords));
    return out;
}

TEST(BusTraffic, SpiFlashIdReadInEveryMode) {
    // Read JEDEC ID: 0x9F out, then two dummy bytes out while 0xEF, 0x40 come in; a 12-bit
    // stretch between them shows one byte and four bits marked incomplete at a frame length
    // of 8, the two boxes covering the stretch.
    const struct { int mode, cpol, cpha; } modes[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}};
    for (const auto& m : modes) {
        SpiBus bus(m.cpol);
        std::vector<std::pair<int, int>> stretches;
        stretches.push_back(bus.Frame(0x9F, 0xFF, 8, m.cpha));
        stretches.push_back(bus.Frame(0x00, 0xEF, 8, m.cpha));
        stretches.push_back(bus.Frame(0xABC, 0x123, 12, m.cpha));
        stretches.push_back(bus.Frame(0x00, 0x40, 8, m.cpha));
        const CSPIDecoder s = SpiSettings(m.mode);
        for (int channel = 0; channel < 2; ++channel) {
            const AnnotationList items = DecodeSPIAnnotations(bus.capture, s, channel);
            AnnotationList expected =
                SpiExpected(stretches, channel == 0 ? std::vector<std::string>{"0x9F", "0x0", "-", "0x0"}
                                                    : std::vector<std::string>{"0xFF", "0xEF", "-", "0x40"});
            constexpr std::size_t kSplit = 5;  // the 12-bit stretch's box in `expected`
            ASSERT_EQ(items.size(), expected.size() + 1) << "mode " << m.mode;
            const int split = items[kSplit].endEntry;
            EXPECT_GT(split, stretches[2].first);
            EXPECT_LT(split, stretches[2].second);
            expected[kSplit] = BoxItem(stretches[2].first, split, channel == 0 ? "0xAB" : "0x12");
            expected.insert(expected.begin() + kSplit + 1,
                            BoxItem(split, stretches[2].second, channel == 0 ? "0xC?" : "0x3?"));
            EXPECT_EQ(items, expected) << "mode " << m.mode;
        }
        CSPIDecoder twelve = s;
        twelve.frameLength = 12;
        EXPECT_EQ(BoxTexts(DecodeSPIAnnotations(bus.capture, twelve, 0)),
                  (std::vector<std::string>{"0x9F?", "0x0?", "0xABC", "0x0?"}))
            << "mode " << m.mode;
        CSPIDecoder lsb = s;
        lsb.lsbFirst = 1;
        EXPECT_EQ(BoxTexts(DecodeSPIAnnotations(bus.capture, lsb, 1)),
                  (std::vector<std::string>{"0xFF", "0xF7", "0x48", "0xC?", "0x2"}))
            << "mode " << m.mode;
    }
}

// ---------------------------------------------------------------------------------------
// RS232 at its voltage levels: mark (idle, stop, data 1) captured as 0, space as 1. Bit
// edges fall where the true bit time puts them, not on whole samples.

constexpr int kRx = 2;  // A0

// Writes one character starting at `start` (first sample of the start bit).
void UartFrame(Line& line, double start, double bitTime, unsigned value, int dataBits, int parity,
               int stopBits) {
    std::vector<int> bits{1};  // start bit (space)
    int ones = 0;
    for (int k = 0; k < dataBits; ++k) {
        const int b = (value >> k) & 1;
        ones += b;
        bits.push_back(!b);
    }
    if (parity == kParityOdd) bits.push_back(ones % 2 == 0 ? 0 : 1);   // parity bit 1 when ones is even
    if (parity == kParityEven) bits.push_back(ones % 2 == 0 ? 1 : 0);  // parity bit 0 when ones is even
    for (int k = 0; k < stopBits; ++k) bits.push_back(0);
    for (std::size_t k = 0; k < bits.size(); ++k)
        line.Hold(static_cast<int>(std::lround(start + static_cast<double>(k) * bitTime)), bits[k]);
}

CRS232Decoder UartSettings(int baudIndex, int parity, int dataBitsIndex = 3) {
    CRS232Decoder d;
    d.signal = kRx;
    d.baudIndex = baudIndex;
    d.parity = parity;
    d.dataBitsIndex = dataBitsIndex;
    return d;
}

// The boxes of a frame whose start bit begins at `first`: S, value, V (with parity), P, each
// bit over its true time: bit k from the sample nearest to first + k × bitTime, a tie going
// to the earlier sample. A frame that begins where the previous one ends has no idle
// stretch before it.
void ExpectFrame(AnnotationList& out, int& at, int first, double bitTime, int dataBits, bool parity,
                 const char* text, int stopBits = 1, const char* parityText = "V") {
    auto edge = [&](int k) { return first + static_cast<int>(std::ceil(k * bitTime - 0.5 - 1e-9)); };
    if (first > at) out.push_back(IdleItem(at, first));
    out.push_back(BoxItem(first, edge(1), "S"));
    out.push_back(BoxItem(edge(1), edge(1 + dataBits), text));
    int bit = 1 + dataBits;
    if (parity) {
        out.push_back(BoxItem(edge(bit), edge(bit + 1), parityText));
        ++bit;
    }
    out.push_back(BoxItem(edge(bit), edge(bit + stopBits), "P"));
    at = edge(bit + stopBits);
}

TEST(BusTraffic, Uart9600At1MicrosecondOddParity) {
    const double period = 1e-6;
    const double bitTime = 1e6 / 9600.0;  // 104.17 samples
    ASSERT_EQ(RS232SamplesPerBit(period, 9600), 104);
    CaptureBuffer c = Blank();
    Line rx(c, kRx, 0);
    UartFrame(rx, 300.0, bitTime, 'K', 8, kParityOdd, 1);
    const AnnotationList items = DecodeRS232Annotations(c, UartSettings(7, kParityOdd), period);
    AnnotationList expected;
    int at = 0;
    ExpectFrame(expected, at, 300, bitTime, 8, true, "0x4B");
    expected.push_back(IdleItem(at, kCaptureWords));
    EXPECT_EQ(items, expected);
    // Read with even parity the frame fails its check: it is drawn with its parity marked,
    // and its data bits are not taken for a start.
    AnnotationList marked;
    at = 0;
    ExpectFrame(marked, at, 300, bitTime, 8, true, "0x4B", 1, "V!");
    marked.push_back(IdleItem(at, kCaptureWords));
    EXPECT_EQ(DecodeRS232Annotations(c, UartSettings(7, kParityEven), period), marked);
}

TEST(BusTraffic, Uart19200At1MicrosecondSeveralCharacters) {
    const double period = 1e-6;
    const double bitTime = 1e6 / 19200.0;  // 52.08 samples
    CaptureBuffer c = Blank();
    Line rx(c, kRx, 0);
    // "Hi!" 8N1, the second character straight after the first's stop bit, then a pause.
    UartFrame(rx, 100.0, bitTime, 'H', 8, kParityNone, 1);
    UartFrame(rx, 100.0 + 10 * bitTime, bitTime, 'i', 8, kParityNone, 1);
    UartFrame(rx, 1400.0, bitTime, '!', 8, kParityNone, 1);
    AnnotationList expected;
    int at = 0;
    ExpectFrame(expected, at, 100, bitTime, 8, false, "0x48");
    ExpectFrame(expected, at, static_cast<int>(std::lround(100.0 + 10 * bitTime)), bitTime, 8, false, "0x69");
    ExpectFrame(expected, at, 1400, bitTime, 8, false, "0x21");
    expected.push_back(IdleItem(at, kCaptureWords));
    EXPECT_EQ(DecodeRS232Annotations(c, UartSettings(9, kParityNone), period), expected);

    CRS232Decoder msb = UartSettings(9, kParityNone);
    msb.msbFirst = 1;
    EXPECT_EQ(BoxTexts(DecodeRS232Annotations(c, msb, period)),
              (std::vector<std::string>{"S", "0x12", "P", "S", "0x96", "P", "S", "0x84", "P"}));
}

TEST(BusTraffic, Uart7E2At115200) {
    // 115200 baud at 0.5 µs: a bit time of 17.36 samples (17 when truncated), 7 data bits,
    // even parity, 2 stop bits: each box over its bits' true time.
    const double period = 0.5e-6;
    const double bitTime = 2e6 / 115200.0;
    CaptureBuffer c = Blank();
    Line rx(c, kRx, 0);
    const char text[] = "OK\r\n";
    double start = 500.0;
    std::vector<int> starts;
    for (const char* p = text; *p; ++p) {
        starts.push_back(static_cast<int>(std::lround(start)));
        UartFrame(rx, start, bitTime, static_cast<unsigned>(*p), 7, kParityEven, 2);
        start += 11 * bitTime + 30;
    }
    CRS232Decoder s = UartSettings(13, kParityEven, 2);
    s.stopBitsIndex = 1;
    AnnotationList expected;
    int at = 0;
    const char* values[] = {"0x4F", "0x4B", "0xD", "0xA"};
    for (std::size_t k = 0; k < starts.size(); ++k)
        ExpectFrame(expected, at, starts[k], bitTime, 7, true, values[k], 2);
    expected.push_back(IdleItem(at, kCaptureWords));
    EXPECT_EQ(DecodeRS232Annotations(c, s, period), expected);
}

}  // namespace
