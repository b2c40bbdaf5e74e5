// SPDX-License-Identifier: GPL-3.0-or-later
// The document's defaults, the trigger model on its session, and the File-menu lifecycle.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "RecordingPrompts.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

TEST(CLADoc, ResetAndNewDocumentDefaults) {
    CLADoc doc;
    EXPECT_EQ(doc.projectPath, "No Name");
    EXPECT_EQ(doc.untitled, 1);
    ASSERT_EQ(doc.signalTable.buses.size(), 1u);
    EXPECT_EQ(doc.signalTable.buses[0].name, "Bus0");
    ASSERT_EQ(doc.rows.Count(), 1);
    EXPECT_EQ(doc.rows.items[0].colour, Rgb(0, 255, 255));
    EXPECT_EQ(doc.marks.marks.size(), 2u);

    doc.NewDocumentDefaults();
    ASSERT_EQ(doc.signalTable.buses.size(), 1u);
    const BusEntry& b = doc.signalTable.buses[0];
    EXPECT_EQ(b.name, "NewBus1");
    EXPECT_EQ(b.id, 0);
    EXPECT_EQ(b.mask, 0x3FFFFFFFFull);
    EXPECT_EQ(b.style, kStyleAnalog);
    ASSERT_EQ(doc.rows.Count(), 1);
    EXPECT_EQ(doc.rows.items[0].id, 0);
    EXPECT_EQ(doc.rows.items[0].height, 69);
    EXPECT_EQ(doc.rows.items[0].colour, Rgb(255, 255, 0));
}

TEST(CLADoc, CompressionClearsPreTrigger) {
    CLADoc doc;
    doc.SetCompressed(1);
    EXPECT_EQ(doc.hardware.preTriggerPercent.load(), 0);
    EXPECT_EQ(doc.Capture().TriggerSample(), 0);
    EXPECT_EQ(doc.Capture().SampleCount(), 1024);
}

TEST(TriggerModel, TypesWriteUnitA) {
    CLADoc doc;
    TriggerSetting before = doc.hardware.Trigger().triggerB;
    TriggerPageValues<TriggerSetting> page;
    page.edgeSignal = 8;
    page.preTriggerPercent = 60;
    doc.hardware.EditTrigger([](TriggerSetup& t) {
        t.combination = kBothAAndB;
        t.triggerA.dataEnable = 1;
    });
    doc.ApplyTriggerType(kTriggerFallingEdge, page);
    TriggerSetting a = doc.hardware.Trigger().triggerA;
    EXPECT_EQ(a.edgeEnable, 1);
    EXPECT_EQ(a.edgeSignal, 8);
    EXPECT_EQ(a.edgeType, kEdgeFalling);
    EXPECT_EQ(a.dataEnable, 0);
    EXPECT_EQ(a.durationEnable, 0);
    EXPECT_EQ(a.relativeEnable, 0);
    EXPECT_EQ(doc.hardware.Trigger().combination, 0);
    EXPECT_EQ(doc.hardware.Trigger().triggerType, kTriggerFallingEdge);
    EXPECT_EQ(doc.hardware.preTriggerPercent.load(), 60);
    EXPECT_EQ(doc.hardware.Trigger().triggerB.edgeType, before.edgeType);  // unit B untouched
    EXPECT_EQ(doc.hardware.Trigger().triggerB.edgeSignal, before.edgeSignal);
    EXPECT_EQ(doc.hardware.Trigger().triggerB.edgeEnable, before.edgeEnable);

    page.busId = 0;
    page.value = 0x55;
    page.duration = 500;
    page.durationUnit = kDurationNs;
    doc.hardware.EditTrigger([](TriggerSetup& t) { t.triggerA.durationCompare = kCompareInRange; });
    doc.ApplyTriggerType(kTriggerDataDelay, page);
    a = doc.hardware.Trigger().triggerA;
    EXPECT_EQ(a.edgeEnable, 0);
    EXPECT_EQ(a.edgeType, kEdgeNone);
    EXPECT_EQ(a.dataEnable, 1);
    EXPECT_EQ(a.dataMax, 0x55u);
    EXPECT_EQ(a.dataCompare, kCompareEqualMax);
    EXPECT_EQ(a.durationEnable, 1);
    EXPECT_EQ(a.durationCompare, kCompareInRange);  // type 4 keeps it
    EXPECT_EQ(doc.hardware.Trigger().durationLimitMax[0], 500);
    EXPECT_EQ(doc.hardware.Trigger().durationUnit[0], kDurationNs);

    page.edgeType = kEdgeRisingOrFalling;
    page.edgeSignal = 3;
    doc.ApplyTriggerType(kTriggerDataAndEdge, page);
    a = doc.hardware.Trigger().triggerA;
    EXPECT_EQ(a.edgeEnable, 1);
    EXPECT_EQ(a.edgeType, kEdgeRisingOrFalling);
    EXPECT_EQ(a.edgeSignal, 3);
    EXPECT_EQ(a.durationEnable, 0);

    page.advanced[1].edgeSignal = 33;
    page.advancedSelection[1].dataBusId = 7;
    page.combination = kEitherAOrB;
    doc.ApplyTriggerType(kTriggerAdvance, page);
    EXPECT_EQ(doc.hardware.Trigger().triggerB.edgeSignal, 33);
    EXPECT_EQ(doc.hardware.Trigger().dataBusId[1], 7);
    EXPECT_EQ(doc.hardware.Trigger().combination, kEitherAOrB);

    doc.ApplyTriggerType(9, page);  // no such type: nothing changes
    EXPECT_EQ(doc.hardware.Trigger().triggerType, kTriggerAdvance);
}

TEST(TriggerModel, ResolveUsesFirstBusOrSwitchesOff) {
    CLADoc doc;
    SignalTable::AddBus(doc.signalTable.buses, 0xF0, 0, 1, 2);
    doc.hardware.EditTrigger([](TriggerSetup& t) {
        t.triggerA.dataEnable = 1;
        t.triggerA.relativeEnable = 1;
        t.dataBusId[0] = 1;
        t.relativeBusId[0] = 42;  // deleted since
    });
    doc.ResolveTriggerBuses(kTriggerUnitA);
    EXPECT_EQ(doc.hardware.Trigger().triggerA.dataMask, 0xF0u);
    EXPECT_EQ(doc.hardware.Trigger().relativeBusId[0], 0);
    EXPECT_EQ(doc.hardware.Trigger().triggerA.relativeMask, doc.signalTable.buses[0].mask);
    doc.signalTable.ClearBuses();
    doc.ResolveTriggerBuses(kTriggerUnitA);
    EXPECT_EQ(doc.hardware.Trigger().triggerA.dataEnable, 0);
    EXPECT_EQ(doc.hardware.Trigger().triggerA.dataMask, 0u);
    EXPECT_EQ(doc.hardware.Trigger().triggerA.relativeEnable, 0);
}

TEST(CLADoc, LifecycleAsksOnlyWhileUntitled) {
    TempFolder dir;
    RecordingPrompts prompts;
    CLADoc doc;
    doc.prompts = &prompts;
    int stops = 0;
    doc.stopAcquisition = [&] { ++stops; };

    // Cancel at the question: nothing changes.
    prompts.answer = DocumentPrompts::Answer::kCancel;
    doc.signalTable.buses[0].SetBusName("Mine");
    EXPECT_FALSE(doc.NewProject());
    EXPECT_EQ(doc.signalTable.buses[0].name, "Mine");
    EXPECT_EQ(stops, 0);

    // Yes saves (a dialog since untitled), then resets.
    prompts.answer = DocumentPrompts::Answer::kYes;
    prompts.files.push_back(dir.File("saved.kvx"));
    EXPECT_TRUE(doc.NewProject());
    EXPECT_EQ(doc.signalTable.buses[0].name, "Bus0");
    EXPECT_EQ(doc.untitled, 1);  // reset
    EXPECT_EQ(prompts.titles, std::vector<std::string>{"Save File"});
    EXPECT_EQ(prompts.questions, (std::vector<std::string>{"Do you want to save the project?",
                                                           "Do you want to save the project?"}));

    // Load: No at the question, then the file.
    prompts.answer = DocumentPrompts::Answer::kNo;
    prompts.files.push_back(dir.File("saved.kvx"));
    EXPECT_TRUE(doc.LoadProject());
    EXPECT_EQ(doc.untitled, 0);
    EXPECT_EQ(doc.signalTable.buses[0].name, "Mine");

    // After a load, New Project asks nothing.
    const size_t asked = prompts.questions.size();
    EXPECT_TRUE(doc.NewProject());
    EXPECT_EQ(prompts.questions.size(), asked);

    // A failed load keeps untitled; a cancelled dialog changes nothing.
    prompts.files.push_back(dir.File("missing.kvx"));
    EXPECT_FALSE(doc.LoadProject());
    EXPECT_EQ(doc.untitled, 1);
    EXPECT_EQ(doc.projectPath, dir.File("missing.kvx"));
    EXPECT_FALSE(doc.LoadProject());  // no file chosen

    // Save after a save uses the path without a dialog and takes the measurement bar state.
    doc.measurementBarShown = [] { return false; };
    prompts.files.push_back(dir.File("again.kvx"));
    EXPECT_TRUE(doc.SaveProject());
    const size_t dialogs = prompts.titles.size();
    EXPECT_TRUE(doc.SaveProject());
    EXPECT_EQ(prompts.titles.size(), dialogs);
    EXPECT_EQ(doc.display.showMeasurement, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("again.kvx")));
}

// A load that fails after a successful one names another file in projectPath; "Save
// Project" still writes to the project that was loaded, never over the refused file.
TEST(CLADoc, SaveAfterAFailedLoadWritesTheLoadedProject) {
    TempFolder dir;
    RecordingPrompts prompts;
    CLADoc doc;
    doc.prompts = &prompts;
    prompts.files.push_back(dir.File("mine.kvx"));
    ASSERT_TRUE(doc.SaveProject());
    const std::vector<std::string> refused = {"notes.bak", "damaged.kvx"};
    for (const std::string& name : refused) {
        std::ofstream(dir.File(name), std::ios::binary) << "keep";
        prompts.files.push_back(dir.File(name));
        EXPECT_FALSE(doc.LoadProject()) << name;
        EXPECT_EQ(doc.projectPath, dir.File(name));
        EXPECT_EQ(doc.untitled, 0);
        doc.signalTable.buses[0].SetBusName("Saved");
        const size_t dialogs = prompts.titles.size();
        EXPECT_TRUE(doc.SaveProject());
        EXPECT_EQ(prompts.titles.size(), dialogs);  // no dialog: the project has a file
        std::ifstream in(dir.File(name), std::ios::binary);
        const std::string content(std::istreambuf_iterator<char>(in), {});
        EXPECT_TRUE(content == "keep") << name << " was overwritten (" << content.size() << " bytes)";
        CLADoc back;
        ASSERT_TRUE(ReadProject(back, dir.File("mine.kvx")));
        EXPECT_EQ(back.signalTable.buses[0].name, "Saved");
    }
}

// Yes to "Do you want to save the project?" whose save then fails keeps the project: the
// message tells why, and New or Load Project changes nothing. A cancelled save dialog
// still lets the command go on.
TEST(CLADoc, FailedSaveBeforeNewOrLoadKeepsTheProject) {
    TempFolder dir;
    RecordingPrompts prompts;
    CLADoc doc;
    doc.prompts = &prompts;
    prompts.answer = DocumentPrompts::Answer::kYes;
    doc.signalTable.buses[0].SetBusName("Mine");

    prompts.files.push_back(dir.File("no/folder/x.kvx"));
    EXPECT_FALSE(doc.NewProject());
    EXPECT_EQ(doc.signalTable.buses[0].name, "Mine");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].rfind("Couldn't save file: ", 0), 0u);

    prompts.files.push_back(dir.File("no/folder/x.kvx"));
    prompts.files.push_back(dir.File("other.kvx"));
    EXPECT_FALSE(doc.LoadProject());
    EXPECT_EQ(doc.signalTable.buses[0].name, "Mine");
    EXPECT_EQ(prompts.files.size(), 1u);  // the open dialog was not shown

    prompts.files.clear();
    prompts.files.push_back(std::nullopt);  // the save dialog is cancelled
    EXPECT_TRUE(doc.NewProject());
    EXPECT_EQ(doc.signalTable.buses[0].name, "Bus0");
}

// Save As always asks and then writes where the user chose; a recent project loads
// without the open dialog but after the same question, and says whether it was read.
TEST(CLADoc, SaveAsAsksEveryTimeAndARecentProjectLoadsWithoutADialog) {
    TempFolder dir;
    RecordingPrompts prompts;
    CLADoc doc;
    doc.prompts = &prompts;
    prompts.files.push_back(dir.File("first.kvx"));
    ASSERT_TRUE(doc.SaveProject());
    prompts.files.push_back(dir.File("second.kvx"));
    doc.signalTable.buses[0].SetBusName("Second");
    ASSERT_TRUE(doc.SaveProjectAs());
    EXPECT_EQ(prompts.titles, (std::vector<std::string>{"Save File", "Save File"}));
    EXPECT_EQ(doc.savedPath, dir.File("second.kvx"));
    EXPECT_FALSE(doc.SaveProjectAs());  // cancelled: nothing written, the path kept
    EXPECT_EQ(doc.savedPath, dir.File("second.kvx"));

    bool tried = true;
    doc.untitled = 1;
    prompts.answer = DocumentPrompts::Answer::kCancel;
    EXPECT_FALSE(doc.LoadProjectFile(dir.File("first.kvx"), &tried));
    EXPECT_FALSE(tried);
    EXPECT_EQ(doc.signalTable.buses[0].name, "Second");

    prompts.answer = DocumentPrompts::Answer::kNo;
    const size_t dialogs = prompts.titles.size();
    EXPECT_TRUE(doc.LoadProjectFile(dir.File("first.kvx"), &tried));
    EXPECT_TRUE(tried);
    EXPECT_EQ(prompts.titles.size(), dialogs);
    ASSERT_FALSE(doc.signalTable.buses.empty());
    EXPECT_EQ(doc.signalTable.buses[0].name, "Bus0");
    EXPECT_EQ(doc.untitled, 0);
    EXPECT_FALSE(doc.LoadProjectFile(dir.File("gone.kvx"), &tried));
    EXPECT_TRUE(tried);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().rfind("Couldn't open file:", 0), 0u);
}

// A project loaded while an older capture of the history is shown: the window, Save and the
// exports take the loaded capture, not the older one. A refused file keeps the history.
TEST(CLADoc, LoadingAProjectShowsItsCaptureNotAnOlderOne) {
    TempFolder dir;
    RecordingPrompts prompts;
    CLADoc doc;
    doc.prompts = &prompts;
    doc.Capture().Edit([](CaptureBuffer& c) { c.words[0] = 0x55; });
    ASSERT_TRUE(WriteProject(doc, dir.File("saved.kvx")));
    { std::ofstream(dir.File("short.kvx"), std::ios::binary) << "Ko"; }

    CaptureBuffer older;
    older.words[0] = 0x11;
    CaptureBuffer newer;
    newer.words[0] = 0x22;
    doc.history.Add(older);
    doc.history.Add(newer);
    ASSERT_TRUE(doc.history.Previous());
    ASSERT_EQ(doc.ShownCapture().words[0], 0x11u);

    EXPECT_FALSE(doc.LoadProjectFile(dir.File("short.kvx")));
    EXPECT_EQ(doc.history.Count(), 2);
    EXPECT_EQ(doc.ShownCapture().words[0], 0x11u);

    ASSERT_TRUE(doc.LoadProjectFile(dir.File("saved.kvx")));
    EXPECT_EQ(doc.history.Count(), 0);
    EXPECT_EQ(doc.ShownCapture().words[0], 0x55u);
    ASSERT_TRUE(doc.SaveProject());
    CLADoc back;
    ASSERT_TRUE(ReadProject(back, dir.File("saved.kvx")));
    EXPECT_EQ(back.Capture().Snapshot().words[0], 0x55u);
}
