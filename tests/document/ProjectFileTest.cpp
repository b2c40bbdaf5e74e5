// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading documents: the default file, round trips, refusals, clamping, limits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "RecordingPrompts.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

// Reads in binary mode, so no byte is translated on the way in. A file that can't be opened gives
// an empty vector, the same as an empty file, so callers compare the size or the content.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Replaces whatever the file held, and the stream is closed on return, so a load that follows sees
// all the bytes. A failed write is not reported here, and the parent folder has to exist already.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Encodes the document in memory without touching the disk. The tests use the result as a
// fingerprint: two documents with equal bytes agree in all that a project file stores. The project
// path is not part of it.
std::vector<uint8_t> Bytes(CLADoc& doc) {
    return EncodeProjectRecord(RecordFromDocument(doc));
}

// A document with something in every record kind.
void Fill(CLADoc& doc) {
    doc.NewDocumentDefaults();
    doc.hardware.MakeDemoCapture();
    SignalTable& t = doc.signalTable;
    // The default bus holds id 0, so these two get ids 1 and 2. The trigger settings further down
    // name them by those ids, so adding or reordering buses here changes what the trigger refers
    // to.
    SignalTable::AddBus(t.buses, 0x3FFFFFFFFull, kMsbOnTop, kStyleDigital, kFormatDecimal);
    SignalTable::AddBus(t.buses, 4, kLsbOnTop, kStyleDigital, kFormatBinary);
    t.buses[2].SetBusName("Ein");
    t.SetSignalName(5, "CS#");
    doc.SyncRowsWithBuses();
    doc.rows.Insert(kItemDecoder, 2, 1, 23, 1, Rgb(1, 2, 3), 0);  // not stored
    doc.rows.items.back().expanded = 1;
    doc.display.waveBackColour = Rgb(10, 20, 30);
    doc.display.showGrid = 0;
    doc.hardware.rateIndex = 6;
    doc.hardware.externalClock = 1;
    doc.hardware.externalSource = 1;
    // The capture carries a timing of its own. The rate and clock fields changed just above are
    // copied into it so that the capture and the hardware settings agree before saving.
    doc.Capture().Edit([&](CaptureBuffer& c) { c.timing = doc.hardware.CurrentTiming(); });
    // The two calls cover both ways a level gets its voltage. Index 3 has a fixed one, so the 0.0
    // passed here is ignored and the round trip reads 1.75. Index 10 keeps the voltage it is
    // given, here -2.25.
    doc.hardware.SetLevel(0, 3, 0.0f);
    doc.hardware.SetLevel(1, 10, -2.25f);
    doc.hardware.runMode = 2;
    doc.marks.AddMark(77, Rgb(255, 0, 0), "M3");
    // Mark id 2 is the M3 just added, as the two default marks hold ids 0 and 1. The -1 stands for
    // the trigger rather than a mark.
    doc.marks.AddMeasurement(2, -1, kMeasureTransitions, 9);
    doc.hardware.preTriggerPercent = 40;
    doc.hardware.EditTrigger([](TriggerSetup& t) {
        t.triggerType = kTriggerAdvance;
        t.combination = kBothAAndB;
        TriggerSetting& a = t.triggerA;
        a.edgeSignal = 8;
        a.edgeType = kEdgeFalling;
        a.dataEnable = 1;
        a.dataMax = 0x1234;
        a.dataMin = 0x12;
        a.dataCompare = kCompareInRange;
        a.durationEnable = 1;
        a.durationCompare = kCompareNotInRange;
        a.relativeEnable = 1;
        a.relativeValue = 0x2A;
        a.relativePosition = kRelativePrevious;
        // Only bus ids are set, not the masks. Loading looks the masks up from the buses: id 1
        // gives 0x3FFFFFFFF and id 2 gives 4, which the round trip test relies on.
        t.dataBusId[0] = 1;
        t.relativeBusId[0] = 2;
        // The limits are picked for their width, not as a sensible range: -500 shows that the sign
        // survives, and 70000 does not fit in 16 bits.
        t.durationLimitMax[0] = -500;
        t.durationLimitMin[0] = 70000;
        t.dataBusId[1] = 2;
    });
}

}  // namespace

TEST(ProjectFile, DefaultDemoProjectIs17359Bytes) {
    TempFolder dir;
    CLADoc doc;
    doc.NewDocumentDefaults();
    doc.hardware.MakeDemoCapture();
    // The length is worked out from the document alone, before anything is written, and has to
    // agree with the size of the file on disk.
    EXPECT_EQ(ProjectFileLength(doc), 17359u);
    ASSERT_TRUE(WriteProject(doc, dir.File("a.kvx")));
    const std::vector<uint8_t> b = ReadAll(dir.File("a.kvx"));
    ASSERT_EQ(b.size(), 17359u);
    EXPECT_EQ(b[16409], 1);             // one bus
    // The item count comes after one 31-byte bus record and 34 signal names of 20 bytes, 680 in
    // all. With a second bus it would move up by 31.
    EXPECT_EQ(b[16410 + 31 + 680], 1);  // one item
    EXPECT_EQ(doc.projectPath, dir.File("a.kvx"));
    // The bus: all 34 signals, "NewBus1", LSB on top, analog, hex.
    uint64_t mask = 0;
    // The mask is stored lowest byte first, so 0x3FFFFFFFF appears as four bytes of FF, then 03,
    // then three zeros.
    for (int i = 0; i < 8; ++i) mask |= static_cast<uint64_t>(b[16410 + i]) << (8 * i);
    EXPECT_EQ(mask, 0x3FFFFFFFFull);
    // The 8-byte mask and the 20-byte name fill bytes 0 to 27 of the bus record, leaving order at
    // 28, style at 29 and format at 30.
    EXPECT_EQ(b[16410 + 28], 0);
    EXPECT_EQ(b[16410 + 29], 0);
    EXPECT_EQ(b[16410 + 30], 2);
}

TEST(ProjectFile, RoundTripOfEveryRecordKind) {
    TempFolder dir;
    CLADoc doc;
    Fill(doc);
    const std::vector<uint8_t> before = Bytes(doc);
    // Three of each: the defaults bring one bus, one row, two marks and two measurements, and Fill
    // adds two buses with their rows, one mark and one measurement. The decoder row adds nothing
    // to the length.
    ASSERT_EQ(before.size(), ProjectLengthFor(3, 3, 3, 3));
    ASSERT_TRUE(WriteProject(doc, dir.File("p.kvx")));

    CLADoc back;
    std::string message;
    ASSERT_TRUE(ReadProject(back, dir.File("p.kvx"), &message)) << message;
    // Equal bytes cover all stored fields at once, but would miss a field that is dropped in the
    // same way on both saves. The separate checks below guard against that.
    EXPECT_EQ(Bytes(back), before);
    EXPECT_EQ(back.Capture().Snapshot().words, doc.Capture().Snapshot().words);
    ASSERT_EQ(back.signalTable.buses.size(), 3u);
    EXPECT_EQ(back.signalTable.buses[1].format, kFormatDecimal);
    EXPECT_EQ(back.signalTable.buses[1].order, kMsbOnTop);
    EXPECT_EQ(back.signalTable.buses[2].name, "Ein");
    EXPECT_EQ(back.signalTable.buses[2].id, 2);
    EXPECT_EQ(back.signalTable.GetSignalName(5), "CS#");
    EXPECT_EQ(back.rows.Count(), 3);  // the decoder item is not stored
    EXPECT_EQ(back.rows.items[0].height, 69);
    EXPECT_EQ(back.display.waveBackColour, Rgb(10, 20, 30));
    EXPECT_EQ(back.display.showGrid, 0);
    EXPECT_EQ(back.hardware.rateIndex.load(), 6);
    EXPECT_EQ(back.hardware.levelVolts[0].load(), 1.75f);
    EXPECT_EQ(back.hardware.levelVolts[1].load(), -2.25f);
    ASSERT_EQ(back.marks.marks.size(), 3u);
    EXPECT_EQ(back.marks.marks[2].id, 2);
    ASSERT_EQ(back.marks.measurements.size(), 3u);
    EXPECT_EQ(back.marks.measurements[2].fromMark, 2);
    EXPECT_EQ(back.marks.measurements[2].toMark, -1);
    EXPECT_EQ(back.hardware.Trigger().triggerA.relativeValue, 0x2Au);
    EXPECT_EQ(back.hardware.Trigger().triggerA.dataMask, 0x3FFFFFFFFull);  // resolved from bus 1
    EXPECT_EQ(back.hardware.Trigger().triggerA.relativeMask, 4u);
    EXPECT_EQ(back.hardware.Trigger().durationLimitMax[0], -500);
    EXPECT_EQ(back.hardware.Trigger().durationLimitMin[0], 70000);
    EXPECT_EQ(back.hardware.Trigger().triggerB.dataMask, 4u);
}

TEST(ProjectFile, WrongLengthIsRefusedAndDocumentUnchanged) {
    TempFolder dir;
    CLADoc doc;
    Fill(doc);
    const std::vector<uint8_t> good = Bytes(doc);
    // Both variants keep the length field of the good file, so each disagrees with its real size
    // by one byte, in either direction.
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    for (const auto* b : {&shorter, &longer}) {
        WriteAll(dir.File("bad.kvx"), *b);
        RecordingPrompts prompts;
        CLADoc target;
        // The prompts object is declared before the document that points to it, so it is destroyed
        // after it and the pointer stays valid throughout.
        target.prompts = &prompts;
        const std::vector<uint8_t> was = Bytes(target);
        std::string message;
        EXPECT_FALSE(ReadProject(target, dir.File("bad.kvx"), &message));
        EXPECT_EQ(message, "This file is Invalid! Can't open it!");
        // The user is told exactly once, with the same text that the caller receives.
        EXPECT_EQ(prompts.messages, std::vector<std::string>{message});
        EXPECT_EQ(Bytes(target), was);
        // The path is taken over even when the load is refused. It is not in the encoded bytes, so
        // the comparison above still holds.
        EXPECT_EQ(target.projectPath, dir.File("bad.kvx"));
    }
}

TEST(ProjectFile, ExtensionAndOpenFailures) {
    TempFolder dir;
    CLADoc doc;
    doc.NewDocumentDefaults();
    // The extension is matched without regard to case, so an upper-case name loads like a
    // lower-case one.
    ASSERT_TRUE(WriteProject(doc, dir.File("UPPER.KVX")));
    std::string message;
    EXPECT_TRUE(ReadProject(doc, dir.File("UPPER.KVX"), &message));
    // The content is a valid project, so the refusal can only come from the extension.
    WriteAll(dir.File("x.bak"), Bytes(doc));
    EXPECT_FALSE(ReadProject(doc, dir.File("x.bak"), &message));
    EXPECT_EQ(message, "This is not Korvix project!");
    EXPECT_FALSE(ReadProject(doc, dir.File("missing.bak"), &message));  // refused before opening
    EXPECT_EQ(message, "This is not Korvix project!");
    EXPECT_FALSE(ReadProject(doc, dir.File("missing.kvx"), &message));
    EXPECT_EQ(message, "Couldn't open file: No such file or directory");
    std::filesystem::create_directory(dir.File("folder.kvx"));
    EXPECT_FALSE(ReadProject(doc, dir.File("folder.kvx"), &message));
    EXPECT_EQ(message, "Couldn't open file: Is a directory");
    // Opening a pipe for reading normally blocks until a writer appears, so a loader that simply
    // opened it would hang the test. The assertion matters too: without the pipe the next load
    // would fail for a different reason.
    ASSERT_EQ(mkfifo(dir.File("pipe.kvx").c_str(), 0600), 0);
    EXPECT_FALSE(ReadProject(doc, dir.File("pipe.kvx"), &message));  // refused, not waited on
    EXPECT_EQ(message, "Couldn't open file: Not a regular file");
}

TEST(ProjectFile, FailedSaveKeepsThePreviousFile) {
    TempFolder dir;
    CLADoc doc;
    doc.NewDocumentDefaults();
    std::string message;
    EXPECT_FALSE(WriteProject(doc, dir.File("no/such/folder/p.kvx"), &message));
    EXPECT_EQ(message, "Couldn't save file: No such file or directory");

    // A target that cannot be replaced: the save fails, the target and folder are as before.
    std::filesystem::create_directory(dir.File("busy.kvx"));
    // A folder can't be replaced by a file, and the file inside lets the test see that the failed
    // save left the content alone.
    WriteAll(dir.File("busy.kvx/keep"), {1, 2, 3});
    EXPECT_FALSE(WriteProject(doc, dir.File("busy.kvx"), &message));
    // Only the start of the message is compared, because the reason after it comes from the system
    // and may differ.
    EXPECT_EQ(message.rfind("Couldn't save file: ", 0), 0u);
    EXPECT_EQ(ReadAll(dir.File("busy.kvx/keep")), (std::vector<uint8_t>{1, 2, 3}));
    size_t entries = 0;
    // Counts the top level of the folder only. The single entry is busy.kvx, so neither failed
    // save left anything beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) (void)e, ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind

    // Overwriting a good file replaces it whole.
    WriteAll(dir.File("old.kvx"), std::vector<uint8_t>(5, 7));
    ASSERT_TRUE(WriteProject(doc, dir.File("old.kvx")));
    EXPECT_EQ(ReadAll(dir.File("old.kvx")), Bytes(doc));
}

TEST(ProjectFile, CompressedSampleCountSurvivesAndPlainGives2048) {
    TempFolder dir;
    CLADoc doc;
    doc.NewDocumentDefaults();
    // With compression on, the total is 1024 plus the 5000 put into word 1, which is 6024 samples
    // from 2048 stored words. A loader that assumed one sample per word would return 2048 and fail
    // here.
    doc.Capture().Edit([](CaptureBuffer& c) { c.words[1] = 5000; });
    doc.SetCompressed(1);
    const int64_t count = doc.Capture().SampleCount();
    EXPECT_EQ(count, 1024 + 5000);
    ASSERT_TRUE(WriteProject(doc, dir.File("c.kvx")));
    CLADoc back;
    ASSERT_TRUE(ReadProject(back, dir.File("c.kvx")));
    EXPECT_EQ(back.Capture().SampleCount(), count);
    EXPECT_EQ(back.Capture().Compressed(), 1);
    EXPECT_EQ(back.hardware.preTriggerPercent.load(), 0);  // no pre-trigger, kept as saved

    CLADoc plain;
    plain.NewDocumentDefaults();
    ASSERT_TRUE(WriteProject(plain, dir.File("plain.kvx")));
    // The same document object is used again, so a compressed flag or sample count left over from
    // the first load would show up as a count other than 2048.
    ASSERT_TRUE(ReadProject(back, dir.File("plain.kvx")));  // over the compressed capture
    EXPECT_EQ(back.Capture().SampleCount(), 2048);
}

TEST(ProjectFile, PositionsNamingNothing) {
    CLADoc doc;
    Fill(doc);
    ProjectRecord r = RecordFromDocument(doc);
    r.trigger[0].dataBusPosition = 0xFF;
    r.trigger[0].relativeBusPosition = 3;  // one past the three buses
    r.items[1].busPosition = 0xFF;
    // Three marks occupy positions 0 to 2, so 3 is just past the end. The -2 on the next line is
    // just below -1, the lowest value with a meaning.
    r.measurements[0].toMark = 3;
    r.measurements[1].fromMark = -2;
    const std::vector<uint8_t> b = EncodeProjectRecord(r);
    CLADoc back;
    ProjectChanges changes;
    ASSERT_TRUE(ReadProjectBytes(back, b.data(), b.size(), nullptr, &changes));
    EXPECT_EQ(back.hardware.Trigger().dataBusId[0], back.signalTable.buses[0].id);  // the first bus
    EXPECT_EQ(back.hardware.Trigger().triggerA.dataMask, back.signalTable.buses[0].mask);
    EXPECT_EQ(back.hardware.Trigger().relativeBusId[0], 0);
    EXPECT_EQ(back.rows.Count(), 2);                // the row naming no bus is left out
    EXPECT_EQ(back.marks.measurements.size(), 1u);  // so are the measurements
    // Five positions were spoiled but three changes are listed, so falling back to the first bus
    // and leaving out an entry are not all reported alike.
    EXPECT_EQ(changes.size(), 3u);

    // With no bus at all the data and relative conditions are switched off.
    r.buses.clear();
    // The record still has both conditions enabled for unit A, so the zeros checked below come
    // from the loader and not from the input.
    r.items.clear();
    const std::vector<uint8_t> nb = EncodeProjectRecord(r);
    ASSERT_TRUE(ReadProjectBytes(back, nb.data(), nb.size()));
    EXPECT_EQ(back.hardware.Trigger().triggerA.dataEnable, 0);
    EXPECT_EQ(back.hardware.Trigger().triggerA.relativeEnable, 0);
    EXPECT_EQ(back.hardware.Trigger().triggerA.dataMask, 0u);
    EXPECT_EQ(back.hardware.Trigger().dataBusId[0], -1);
}

TEST(ProjectFile, OutOfRangeValuesAreClamped) {
    CLADoc doc;
    Fill(doc);
    ProjectRecord r = RecordFromDocument(doc);
    r.rateIndex = 18;
    r.levelIndex[0] = 11;
    r.levelIndex[1] = -4;
    // The field is unsigned, so this is a huge value that goes to the top of the range, 3. Read as
    // a signed -1 it would end up at 0 instead.
    r.runMode = 0xFFFFFFFF;
    r.externalSource = 9;
    r.triggerType = 7;
    r.combination = 200;
    r.preTriggerPercent = 101;
    r.cursor = -100;
    r.buses[0].format = 3;
    r.buses[0].order = 9;
    r.buses[0].style = 2;
    // A negative height is replaced by the default height, unlike most fields here, which go to
    // the nearest end of their range.
    r.items[0].height = -5;
    r.measurements[0].kind = 4;
    // Signals are numbered 0 to 33, so 34 is the first one that doesn't exist and becomes 33.
    r.measurements[0].signal = 34;
    r.trigger[1].edgeType = 4;
    r.trigger[1].edgeSignal = 40;
    r.trigger[1].dataCompare = 4;
    r.trigger[1].durationCompare = 255;
    r.trigger[1].relativePosition = 3;
    r.showGrid = 9;
    // The encoder writes the bad values as they are. Clamping happens when the record is applied
    // to a document, which is why they can be fed in this way.
    const std::vector<uint8_t> b = EncodeProjectRecord(r);
    CLADoc back;
    ProjectChanges changes;
    ASSERT_TRUE(ReadProjectBytes(back, b.data(), b.size(), nullptr, &changes));
    const HardwareSession& h = back.hardware;
    EXPECT_EQ(h.rateIndex.load(), 17);
    EXPECT_EQ(h.levelIndex[0].load(), 10);
    EXPECT_EQ(h.levelIndex[1].load(), 0);
    // The voltage follows the corrected index: index 0 means 2.5, and the -2.25 saved with the
    // record is dropped.
    EXPECT_EQ(h.levelVolts[1].load(), 2.5f);
    EXPECT_EQ(h.runMode.load(), 3);
    EXPECT_EQ(h.externalSource.load(), 1);
    EXPECT_EQ(h.Trigger().triggerType, 6);
    EXPECT_EQ(h.Trigger().combination, 3);
    EXPECT_EQ(h.preTriggerPercent.load(), 100);
    EXPECT_EQ(back.Capture().Snapshot().cursor, 0);
    EXPECT_EQ(back.signalTable.buses[0].format, 2);
    EXPECT_EQ(back.signalTable.buses[0].order, 1);
    EXPECT_EQ(back.signalTable.buses[0].style, 1);
    EXPECT_EQ(back.rows.items[0].height, kDefaultRowHeight);
    EXPECT_EQ(back.marks.measurements[0].kind, 3);
    EXPECT_EQ(back.marks.measurements[0].signal, 33);
    EXPECT_EQ(h.Trigger().triggerB.edgeType, 3);
    EXPECT_EQ(h.Trigger().triggerB.edgeSignal, 33);
    EXPECT_EQ(h.Trigger().triggerB.dataCompare, 3);
    EXPECT_EQ(h.Trigger().triggerB.durationCompare, 3);
    EXPECT_EQ(h.Trigger().triggerB.relativePosition, 2);
    EXPECT_EQ(back.display.showGrid, 1);
    // Twenty-one fields were put out of range above and twenty changes are listed, so the list
    // does not hold one entry for each altered field.
    EXPECT_EQ(changes.size(), 20u);
}

TEST(ProjectFile, LongNamesAndLongListsStayValid) {
    TempFolder dir;
    RecordingPrompts prompts;
    CLADoc doc;
    doc.prompts = &prompts;
    doc.NewDocumentDefaults();
    doc.signalTable.buses[0].SetBusName("ABCDEFGHIJKL");
    // Together with the default bus this makes 300, more than the 255 that a one-byte count can
    // express. The rows and marks go past the same limit.
    for (int i = 0; i < 299; ++i) SignalTable::AddBus(doc.signalTable.buses, 4, 0, 1, 2);
    doc.SyncRowsWithBuses();
    doc.hardware.EditTrigger(
        [&](TriggerSetup& t) { t.dataBusId[0] = doc.signalTable.buses[280].id; });  // not saved: 0xFF
    for (int i = 0; i < 300; ++i) doc.marks.AddMark(i, 0, "Mark" + std::to_string(i));
    // The mark at position 270 is beyond the 255 that are saved, so this measurement has nothing
    // to refer to and is left out. The two default ones remain, hence the 2 in the expected
    // length.
    doc.marks.AddMeasurement(doc.marks.marks[270].id, -1, 0, 0);
    ProjectChanges changes;
    ASSERT_TRUE(WriteProject(doc, dir.File("big.kvx"), nullptr, &changes));
    const std::vector<uint8_t> b = ReadAll(dir.File("big.kvx"));
    EXPECT_EQ(b.size(), ProjectFileLength(doc));
    EXPECT_EQ(b.size(), ProjectLengthFor(255, 255, 255, 2));
    EXPECT_FALSE(changes.empty());
    // One prompt covers all the cuts together, however many changes are listed.
    EXPECT_EQ(prompts.messages.size(), 1u);  // the user is told
    CLADoc back;
    ASSERT_TRUE(ReadProject(back, dir.File("big.kvx")));
    ASSERT_EQ(back.signalTable.buses.size(), 255u);
    EXPECT_EQ(back.signalTable.buses[0].name, "ABCDEFGHI");
    EXPECT_EQ(back.marks.marks.size(), 255u);
    // With at most 255 buses the positions run from 0 to 254, so 0xFF can never name a real bus
    // and is free to mean none.
    EXPECT_EQ(back.hardware.Trigger().dataBusId[0], 0);  // 0xFF resolved to the first bus
}

TEST(ProjectFile, IdsAreStoredAsPositionsAndRebuilt) {
    CLADoc doc;
    doc.NewDocumentDefaults();
    SignalTable& t = doc.signalTable;
    SignalTable::AddBus(t.buses, 4, 0, 1, 2);  // id 1
    SignalTable::AddBus(t.buses, 8, 0, 1, 2);  // id 2
    // Deleting the first bus makes ids and positions differ. Without that, a save that wrote ids
    // in place of positions would still pass.
    SignalTable::DeleteBus(t.buses, 0);        // ids 1, 2 at positions 0, 1
    doc.SyncRowsWithBuses();                   // rows for ids 1, 2
    doc.rows.Move(1, 0);                       // id 2 first
    doc.hardware.EditTrigger([](TriggerSetup& t) {
        t.dataBusId[1] = 2;
        t.relativeBusId[1] = 1;
    });
    doc.marks.AddMark(5, 0, "M3");  // ids 0, 1, 2
    doc.marks.DeleteMark(0);        // ids 1, 2 at positions 0, 1; both measurements go
    doc.marks.AddMeasurement(2, kTriggerEndpoint, kMeasureInterval, 0);
    const ProjectRecord r = RecordFromDocument(doc);
    ASSERT_EQ(r.items.size(), 2u);
    // The rows now run id 2, id 1, and those buses sit at positions 1 and 0, so the stored values
    // are 1 and 0.
    EXPECT_EQ(r.items[0].busPosition, 1);
    EXPECT_EQ(r.items[1].busPosition, 0);
    EXPECT_EQ(r.trigger[1].dataBusPosition, 1);
    EXPECT_EQ(r.trigger[1].relativeBusPosition, 0);
    ASSERT_EQ(r.measurements.size(), 1u);
    // Mark id 2 has moved to position 1 because mark 0 was deleted. The trigger endpoint is no
    // mark and is stored as -1.
    EXPECT_EQ(r.measurements.back().fromMark, 1);
    EXPECT_EQ(r.measurements.back().toMark, -1);

    const std::vector<uint8_t> b = EncodeProjectRecord(r);
    CLADoc back;
    ASSERT_TRUE(ReadProjectBytes(back, b.data(), b.size()));
    EXPECT_EQ(back.signalTable.buses[0].id, 0);  // ids rebuilt 0, 1, …
    EXPECT_EQ(back.signalTable.buses[1].mask, 8u);
    EXPECT_EQ(back.rows.items[0].id, 1);  // the bus of mask 8
    // The bus that had id 2 was saved as position 1 and now has id 1. The mask 8 checked next
    // shows it is still the same bus.
    EXPECT_EQ(back.hardware.Trigger().dataBusId[1], 1);
    EXPECT_EQ(back.hardware.Trigger().triggerB.dataMask, 8u);
    EXPECT_EQ(back.hardware.Trigger().triggerB.relativeMask, 4u);
    EXPECT_EQ(back.marks.marks[1].name, "M3");
    EXPECT_EQ(back.marks.marks[1].id, 1);
    EXPECT_EQ(back.marks.measurements.back().fromMark, 1);
}
