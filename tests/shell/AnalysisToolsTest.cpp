// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's additions as a user meets them: the entries in File and View beside the
// frame's own (whose language ids stay), German texts, VCD import and export, the panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>

#include "common/LanguageIndex.h"
#include "common/QtTestApp.h"
#include "common/TempFolder.h"
#include "common/WiredFrame.h"
#include "decode/CaptureFixture.h"
#include "decode/DenseTraffic.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/RecordingPrompts.h"
#include "language/LanguageFile.h"
#include "language/LanguageTable.h"
#include "shell/ExtraTexts.h"
#include "ui/display/CLAView.h"
#include "ui/display/ControlPanel.h"
#include "ui/display/DecodedDataPanel.h"
#include "ui/display/WaveformWindow.h"
#include "ui/shell/AnalysisTools.h"
#include "ui/shell/MenuBarTexts.h"

using shell::MenuCommand;

namespace {

// Drives the added menu entries, decoded-data panel, history pane and status texts through a real
// frame, with no instrument. File names, answers and messages pass through RecordingPrompts, which
// hands out queued names and records what the program says. Questions shown as Qt dialogs are
// answered by a zero-delay timer queued before the call that opens them, since that call blocks in
// the dialog's event loop. Tests that read the drawn capture first give the document to the
// waveform window and render it. The history tests tell captures apart by their contents and
// sample rate.
struct ToolsFixture : ::testing::Test, WithTestApp {
    ToolsFixture() {
        // The folder must be set before the scan, and the scan comes before the frame is built, so
        // the languages are known when the menus are made.
        language.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
        language.ScanLanguageFiles();
        frame = std::make_unique<WiredFrame>(doc, language, true);
        tools = new AnalysisTools(*frame, doc, language);
        // From here the document's questions and messages go to the recorder, so a test can check
        // them and no message box waits for a user.
        doc.prompts = &prompts;
    }
    QMenu* File() { return frame->menuBar()->actions().at(0)->menu(); }
    // Chooses the German language file; false when the program's folder has none.
    bool ChooseGerman() {
        // LanguageIndex gives a negative number when the name is not listed. The frame then keeps
        // its language and the caller's ASSERT ends the test.
        const int german = LanguageIndex(language, "Deutsch");
        if (german >= 0) frame->SetLanguage(german);
        return german >= 0;
    }
    CLADoc doc;
    shell::LanguageTable language;
    RecordingPrompts prompts;
    // Declared after the document, the language table and the prompts, so it is destroyed before
    // the objects it was built on.
    std::unique_ptr<CMainFrame> frame;
    AnalysisTools* tools = nullptr;
};

TEST_F(ToolsFixture, EntriesFollowExportAsBmpAndLeaveThePositionPathsAlone) {
    const QList<QAction*> file = File()->actions();
    const qsizetype bmp = file.indexOf(frame->Action(MenuCommand::kExportBmp));
    // The positions below are counted from this entry, so a missing one has to end the test here.
    ASSERT_GE(bmp, 0);
    EXPECT_EQ(file.at(bmp + 1), tools->ExportVcdAction());
    EXPECT_EQ(file.at(bmp + 2), tools->ImportVcdAction());
    EXPECT_EQ(file.at(bmp + 3), tools->ExportSigrokAction());
    EXPECT_EQ(file.at(bmp + 4), tools->ImportSigrokAction());
    EXPECT_EQ(file.at(bmp + 5), tools->ExportDecodedAction());
    // The language table still finds "Export As BMP File" and the entry after it where they were.
    MenuBarTexts texts(frame->menuBar());
    // Paths are menu and entry positions, counted from 0. The additions stand right behind the BMP
    // entry, so if they were counted, {0, 7} would land on one of them instead of on the submenu
    // that followed it before.
    const int bmpPath[] = {0, 6};
    const int nextPath[] = {0, 7};
    EXPECT_EQ(texts.ActionAt(bmpPath), frame->Action(MenuCommand::kExportBmp));
    EXPECT_EQ(texts.ActionAt(nextPath)->menu() != nullptr, true);  // "Rxport File When Trigger"
    EXPECT_EQ(tools->ExportVcdAction()->text(), "Export As VCD File...");
}

TEST_F(ToolsFixture, ALanguageFileWithoutTheAdditionsKeepsTheirEnglishTexts) {
    TempFolder older;
    // This file translates the File menu's title and has no texts for the additions. "Datei" below
    // proves that the file was applied, so the English texts beside it come from the fallback and
    // not from a language that failed to load.
    older.Write("Alt.lug", shell::LanguageFile::Encode("[App]\r\n8888= Alt\r\n800=Datei\r\n"));
    language.SetFolder(older.path.string());
    language.ScanLanguageFiles();
    ASSERT_EQ(language.FileCount(), 1);
    frame->SetLanguage(0);
    EXPECT_EQ(frame->menuBar()->actions().at(0)->text(), "Datei");
    EXPECT_EQ(tools->ExportVcdAction()->text(), "Export As VCD File...");
    EXPECT_EQ(tools->PanelDock()->windowTitle(), "Decoded Data");
}

TEST_F(ToolsFixture, GermanReTextsTheAdditions) {
    ASSERT_TRUE(ChooseGerman());
    EXPECT_EQ(tools->ExportVcdAction()->text(), "Als VCD-Datei exportieren...");
    EXPECT_EQ(tools->PanelDock()->windowTitle(), "Dekodierte Daten");
    // The dock's View menu entry is a separate action, so its text is checked as well as the
    // window title.
    EXPECT_EQ(tools->PanelDock()->toggleViewAction()->text(), "Dekodierte Daten");
    EXPECT_EQ(frame->Action(MenuCommand::kExportBmp)->text(), "Als BMP-Datei exportieren");
    // Going back to the built-in language must restore the English texts, not leave the German
    // ones standing.
    frame->SetLanguage(shell::LanguageTable::kBuiltInIndex);
    EXPECT_EQ(tools->ImportVcdAction()->text(), "Import VCD File...");
}

// Answers the buses' form question of the VCD export with its item `choice`.
void AnswerVcdForm(int choice) {
    // The timer fires once the export's modal dialog runs its event loop. It must be queued before
    // the export starts, because ExportVcd does not return until the question is answered.
    QTimer::singleShot(0, [choice] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // The choice is made by position, so the helper does not depend on the wording. An index
        // past the end gives an empty string.
        dialog->setTextValue(dialog->comboBoxItems().value(choice));
        dialog->accept();
    });
}

std::string FileText(const std::string& path) {
    // Binary mode keeps the line ends as they were written.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The default form is the one every reader opens; vectors are a choice, cancelling writes none.
TEST_F(ToolsFixture, VcdExportAsksWhetherBusesGoAsVectors) {
    TempFolder folder;
    doc.NewDocumentDefaults();
    frame->View()->Waveform()->SetDocument(&doc);
    frame->View()->Waveform()->Render();
    const std::string wires = folder.File("wires.vcd"), vectors = folder.File("vectors.vcd");
    // The names are used in order, one per export. The third export gets its name too and is then
    // cancelled at the form question, so a file of that name would mean that writing began too
    // early.
    prompts.files = {wires, vectors, folder.File("cancelled.vcd")};
    AnswerVcdForm(0);
    ASSERT_TRUE(tools->ExportVcd());
    AnswerVcdForm(1);
    ASSERT_TRUE(tools->ExportVcd());
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    EXPECT_FALSE(tools->ExportVcd());
    // A 34-bit variable appears when a bus is written as one vector; the wires form must not
    // contain it.
    EXPECT_EQ(FileText(wires).find("$var wire 34 "), std::string::npos);
    EXPECT_NE(FileText(vectors).find("$var wire 34 "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.File("cancelled.vcd")));
}

TEST_F(ToolsFixture, VcdExportThenImportGivesTheSameSamples) {
    TempFolder folder;
    doc.NewDocumentDefaults();
    doc.Capture().Edit([](CaptureBuffer& c) {
        // The product is formed in 64 bits and cut to 34, one bit per signal. The multiplier is
        // odd, so no two words of the capture are equal and a shifted or dropped sample would show
        // in the comparison.
        for (int w = 0; w < kCaptureWords; ++w)
            c.words[w] = (static_cast<uint64_t>(w) * 2654435761u) & 0x3FFFFFFFFull;
    });
    frame->View()->Waveform()->SetDocument(&doc);
    frame->View()->Waveform()->Render();  // the capture drawn is the one exported
    const std::string path = folder.File("c.vcd");
    prompts.files.push_back(path);
    AnswerVcdForm(0);
    ASSERT_TRUE(tools->ExportVcd());
    const auto before = doc.Capture().Snapshot().words;
    // Clears the capture, so the equality below can come from the import alone.
    doc.Capture().Edit([](CaptureBuffer& c) { c.words.fill(0); });
    ASSERT_TRUE(tools->ImportVcdFile(path, doc.hardware.rateIndex.load()));
    EXPECT_EQ(doc.Capture().Snapshot().words, before);
    EXPECT_TRUE(prompts.messages.empty());
}

// A dump of 36 wires: the import lists them, 34 checked at first; Ok only while 1-34 are.
TEST_F(ToolsFixture, AVcdWithMoreThan34WiresIsImportedAfterPickingThem) {
    TempFolder folder;
    std::string dump = "$timescale 1 ns $end\n$scope module tb $end\n";
    for (int i = 0; i < 36; ++i)
        dump += "$var wire 1 w" + std::to_string(i) + " s" + std::to_string(i) + " $end\n";
    // Just w35, whose name is s35, goes high at time 0. That makes one signal easy to follow
    // through the choice of wires.
    dump += "$upscope $end\n$enddefinitions $end\n#0\n1w35\n";
    const std::string path = folder.File("wide.vcd");
    std::ofstream(path) << dump;
    prompts.files.push_back(path);
    int listed = 0;
    // Both flags start at the value that fails the checks below, so a handler that never reached
    // the dialog cannot pass for a success.
    bool okWithAll = true, okAfterSwap = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QListWidget*>("wires") : nullptr;
        auto* ok = dialog ? dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok) : nullptr;
        if (!list || !ok) return;
        listed = list->count();
        list->item(34)->setCheckState(Qt::Checked);  // 35 checked: too many
        okWithAll = ok->isEnabled();
        // Of the 35 checked wires two are cleared and one is added: 35 - 2 + 1 = 34, the number at
        // which Ok must come back.
        list->item(0)->setCheckState(Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Unchecked);
        list->item(35)->setCheckState(Qt::Checked);
        okAfterSwap = ok->isEnabled();
        // The sample-rate question follows the wire list. Its answer is queued before the click,
        // so it is already waiting when that dialog opens.
        QTimer::singleShot(0, [] {
            if (auto* rate = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) rate->accept();
        });
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ASSERT_TRUE(tools->ImportVcd());
    EXPECT_EQ(listed, 36);
    EXPECT_FALSE(okWithAll);
    EXPECT_TRUE(okAfterSwap);
    // s2 ... s35 in list order: s35, the only one high, is the 34th signal, B15.
    EXPECT_EQ(doc.Capture().Snapshot().words[0], uint64_t{1} << DisplayToSignal(33));
    // The name moves along with the samples: the last chosen wire names the last displayed signal.
    EXPECT_EQ(doc.signalTable.GetSignalName(DisplayToSignal(33)), "s35");
}

// A session longer than a capture: the import asks which of its samples becomes sample 0.
TEST_F(ToolsFixture, ALongSigrokSessionIsImportedFromTheChosenStart) {
    TempFolder folder;
    doc.NewDocumentDefaults();
    doc.Capture().Edit([](CaptureBuffer& c) {
        // A compressed capture stores pairs of a value and a run length. This makes the session
        // longer than an uncompressed capture can hold, which is what brings up the question about
        // the start.
        c.SetCompressed(1);
        for (int p = 0; p < kCapturePairs; ++p) {
            c.words[2 * p] = p & 1;  // ACLK: run p of 10 samples holds p & 1
            // The length is stored less one, so 9 stands for 10 samples. The label checked below,
            // 0 to 10239, is 1024 such runs.
            c.words[2 * p + 1] = 9;
        }
        // The words were written directly, so the sample count has to be worked out again before
        // the capture is used.
        c.RecountSamples();
    });
    frame->View()->Waveform()->SetDocument(&doc);
    frame->View()->Waveform()->Render();
    const std::string path = folder.File("long.sr");
    ASSERT_TRUE(tools->ExportSigrokFile(path));
    prompts.files.push_back(path);
    QString label;
    QTimer::singleShot(0, [&] {
        auto* start = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!start) return;
        label = start->labelText();
        // 1015 / 10 is run 101, which is odd and therefore high. Sample 1015 is the sixth of that
        // run, so five high samples remain (1015 to 1019) and word 5 is the first low one.
        start->setIntValue(1015);  // run 101
        QTimer::singleShot(0, [] {
            if (auto* rate = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) rate->accept();
        });
        start->accept();
    });
    ASSERT_TRUE(tools->ImportSigrok());
    EXPECT_TRUE(label.contains("(0 - 10239)")) << label.toStdString();
    const CaptureBuffer back = doc.Capture().Snapshot();
    EXPECT_EQ(back.words[0], 1u);  // the session's sample 1015
    EXPECT_EQ(back.words[5], 0u);  // 1020: run 102
}

TEST_F(ToolsFixture, SigrokSessionExportThenImportGivesTheSameSamplesAndRate) {
    TempFolder folder;
    doc.NewDocumentDefaults();
    // Set before the edit, because CurrentTiming below takes the rate from here.
    doc.hardware.rateIndex = 12;
    doc.Capture().Edit([&](CaptureBuffer& c) {
        for (int w = 0; w < kCaptureWords; ++w)
            c.words[w] = (static_cast<uint64_t>(w) * 2654435761u) & 0x3FFFFFFFFull;
        c.timing = doc.hardware.CurrentTiming();  // taken at that rate
    });
    frame->View()->Waveform()->SetDocument(&doc);
    frame->View()->Waveform()->Render();
    const std::string path = folder.File("c.sr");
    prompts.files.push_back(path);
    ASSERT_TRUE(tools->ExportSigrok());
    EXPECT_EQ(prompts.fileTypes.back(), "sr|Sigrok Session File(*.sr)|*.sr|All Files(*.*)|*.*||");
    const auto before = doc.Capture().Snapshot().words;
    doc.Capture().Edit([](CaptureBuffer& c) { c.words.fill(0); });
    // Another rate than the exported one, so that finding 12 again proves the import took it from
    // the session.
    doc.hardware.rateIndex = 3;
    ASSERT_TRUE(tools->ImportSigrokFile(path, -1));  // the session's own rate
    EXPECT_EQ(doc.hardware.rateIndex.load(), 12);
    EXPECT_EQ(doc.Capture().Snapshot().words, before);
    EXPECT_TRUE(prompts.messages.empty());
    // Probes chosen by name: only theirs are read.
    ASSERT_TRUE(tools->ImportSigrokFile(path, -1, {"BCLK"}));
    // BCLK is bit 1, hence the mask 2. The comparison covers the whole word, so a bit from a probe
    // that was not chosen fails it too.
    for (int w = 0; w < kCaptureWords; ++w) ASSERT_EQ(doc.Capture().Snapshot().words[w], before[w] & 2u) << w;
    EXPECT_FALSE(tools->ImportSigrokFile(folder.File("missing.sr"), -1));
    // Exactly one message: the missing file is reported, and the two good imports before it said
    // nothing.
    ASSERT_EQ(prompts.messages.size(), 1u);
}

// The session carries the rate the capture shown was taken at, as a VCD export does, also
// after the rate list was set to another rate for the next capture.
TEST_F(ToolsFixture, ASigrokSessionCarriesTheRateOfTheCaptureShown) {
    TempFolder folder;
    doc.NewDocumentDefaults();
    doc.hardware.rateIndex = 12;
    doc.Capture().Edit([&](CaptureBuffer& c) {
        c.words[7] = 1;
        c.timing = doc.hardware.CurrentTiming();
    });
    // The rate list now differs from the capture's own timing. An export that read the list would
    // write rate 5, and the import below would show it.
    doc.hardware.rateIndex = 5;
    frame->View()->Waveform()->SetDocument(&doc);
    frame->View()->Waveform()->Render();
    const std::string path = folder.File("taken.sr");
    ASSERT_TRUE(tools->ExportSigrokFile(path));
    ASSERT_TRUE(tools->ImportSigrokFile(path, -1));  // the session's own rate
    EXPECT_EQ(doc.hardware.rateIndex.load(), 12);
    EXPECT_TRUE(prompts.messages.empty());
}

// The sample-rate question of the import speaks the chosen language, its buttons too;
// cancelling it imports nothing.
TEST_F(ToolsFixture, TheImportsRateQuestionHasTheLanguagesCaptions) {
    ASSERT_TRUE(ChooseGerman());
    // The test never creates this file: a name is enough to reach the rate question, which is then
    // cancelled.
    prompts.files.push_back(std::string("dump.vcd"));
    QString title, label;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        title = dialog->windowTitle();
        label = dialog->labelText();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) buttons << button->text();
        dialog->reject();
    });
    // A marker in one word, to show after the cancelled import that the capture was not replaced.
    doc.Capture().Edit([](CaptureBuffer& c) { c.words[5] = 77; });
    EXPECT_FALSE(tools->ImportVcd());
    EXPECT_EQ(title, "Abtastrate der VCD-Datei");
    EXPECT_EQ(label, "Abgetastet mit:");
    // The order in which the buttons are found is not part of what is tested, so they are sorted
    // before the comparison.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Abbrechen", "OK"}));
    EXPECT_EQ(doc.Capture().Snapshot().words[5], 77u);
}

TEST_F(ToolsFixture, AnUnreadableDumpLeavesTheDocumentAndSaysWhy) {
    TempFolder folder;
    const std::string path = folder.File("bad.vcd");
    // The declaration is cut off before its $end. The message has to name that cause, and the
    // marker word must survive.
    std::ofstream(path) << "$var wire 1 ! a";
    doc.Capture().Edit([](CaptureBuffer& c) { c.words[5] = 77; });
    EXPECT_FALSE(tools->ImportVcdFile(path, 10));
    EXPECT_EQ(doc.Capture().Snapshot().words[5], 77u);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find("has no $end"), std::string::npos);
    // A file that cannot be opened adds a message of its own, making two.
    EXPECT_FALSE(tools->ImportVcdFile(folder.File("missing.vcd"), 10));
    EXPECT_EQ(prompts.messages.size(), 2u);
}

// x, z and a vector no signal can hold: the import says what it read otherwise.
constexpr const char* kDumpWithNotes =
    "$timescale 1ns $end\n$var wire 1 ! a $end\n$var wire 40 \" wide $end\n$enddefinitions $end\n"
    "#0\nx!\nb1 \"\n#100\n1!\n#200\nz!\n";

TEST_F(ToolsFixture, ImportAsksToSaveTheProjectAndSaysWhatItReadOtherwise) {
    TempFolder folder;
    const std::string path = folder.File("notes.vcd");
    std::ofstream(path) << kDumpWithNotes;
    doc.Capture().Edit([](CaptureBuffer& c) { c.words[5] = 77; });
    // The first pass cancels at the save question. The import must stop there, before it touches
    // the capture.
    prompts.answer = DocumentPrompts::Answer::kCancel;
    EXPECT_FALSE(tools->ImportVcdFile(path, 10));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], doc.Text(kTextAskSaveProject));
    EXPECT_EQ(doc.Capture().Snapshot().words[5], 77u);  // cancelled: the project stays

    // With No the import goes on without saving. The question is asked again, as the earlier
    // answer is not remembered, and the remarks about the dump arrive together in one message.
    prompts.answer = DocumentPrompts::Answer::kNo;
    ASSERT_TRUE(tools->ImportVcdFile(path, 10));
    EXPECT_EQ(prompts.questions.size(), 2u);
    ASSERT_EQ(prompts.messages.size(), 1u);
    const std::string& said = prompts.messages[0];
    EXPECT_NE(said.find("x"), std::string::npos) << said;
    EXPECT_NE(said.find("wide"), std::string::npos) << said;
}

TEST_F(ToolsFixture, ThePanelListsTheDecodedCaptureAndExportsItsRows) {
    TempFolder folder;
    doc.NewDocumentDefaults();
    fixture::CaptureFixture f;
    // One complete I2C transfer: a start, address 0x50 shifted left to 0xA0 with the write bit 0,
    // the data byte 0x3C and a stop.
    fixture::I2CWriter(f, 0, 2, 100, 40).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
    doc.Capture().Edit([&](CaptureBuffer& c) { c.words = f.buffer.words; });
    doc.SetDecoderEnabled(kDecoderI2C, 1);
    frame->View()->Waveform()->SetDocument(&doc);
    frame->View()->Waveform()->Render();
    // The panel is refreshed after the render, and its row count is checked before the same rows
    // are exported.
    tools->RefreshPanel();
    EXPECT_EQ(tools->Panel()->Model().rowCount(), 7);
    const std::string path = folder.File("d.csv");
    prompts.files.push_back(path);
    ASSERT_TRUE(tools->ExportDecodedCsv());
    std::ifstream in(path);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    // getline removes the line feed and leaves the carriage return, so this also checks that lines
    // end in CR LF.
    EXPECT_EQ(header, "time,decoder,channel,first,end,text,role\r");
    EXPECT_NE(first.find(",S,"), std::string::npos);
}

TEST_F(ToolsFixture, ThePanelListsTheWaveformsRS232FramesAlsoWithAnExternalClock) {
    doc.NewDocumentDefaults();
    fixture::CaptureFixture f;
    fixture::DenseRS232(f, 10, 3);
    doc.Capture().Edit([&](CaptureBuffer& c) { c.words = f.buffer.words; });
    // The signal must be the one DenseRS232 wrote to, 10; on another line the decoder would not
    // see these frames.
    doc.decoders.rs232.signal = 10;
    doc.decoders.rs232.baudIndex = 15;  // 256000 baud: about 3 samples per bit at 800 KS/s
    doc.SetDecoderEnabled(kDecoderRS232, 1);
    frame->View()->Waveform()->SetDocument(&doc);

    std::vector<int> rows;
    std::vector<QString> firstTimes;
    std::vector<std::uint64_t> decodes;
    // Pass 0 uses the internal clock and pass 1 the external one, on the same samples. The vectors
    // keep the results of both for the comparison after the loop.
    for (int external : {0, 1}) {
        doc.Capture().Edit([&](CaptureBuffer& c) { c.timing.externalClock = external; });
        frame->View()->Waveform()->Render();
        tools->RefreshPanel();
        rows.push_back(tools->Panel()->Model().rowCount());
        firstTimes.push_back(tools->Panel()->Model().index(0, 0).data().toString());
        // The count rises with each decode. If the external clock led the panel to ask for another
        // sample period, the kept rows would not fit and the second count would be higher.
        decodes.push_back(doc.decoded.DecodeCount());
    }
    EXPECT_GT(rows[0], 0);
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_EQ(decodes[1], decodes[0]) << "the kept row was decoded again at another period";
    EXPECT_TRUE(firstTimes[0].startsWith("T"));  // a time from the trigger
    bool isNumber = false;
    // toInt reports through isNumber whether the whole text is a number. Without a known sample
    // period the position is given as a count, not as a time.
    firstTimes[1].toInt(&isNumber);
    EXPECT_TRUE(isNumber) << firstTimes[1].toStdString();  // a sample number
}

}  // namespace

namespace {

CaptureBuffer Numbered(uint64_t n) {
    CaptureBuffer c;
    // Every word gets the same number, so words[0] is enough to tell which capture is shown.
    c.words.fill(n);
    c.RecountSamples();
    return c;
}

TEST_F(ToolsFixture, StepsBackThroughTheHistoryAndSavesTheCaptureShown) {
    // The live capture is number 3, as is the newest entry of the history, so the test starts with
    // the newest capture on show.
    doc.Capture().Publish(Numbered(3));
    for (uint64_t n = 1; n <= 3; ++n) doc.history.Add(Numbered(n));
    WaveformWindow* window = frame->View()->Waveform();
    window->SetDocument(&doc);
    // true steps to an older capture and false to a newer one. At the newest there is nowhere to
    // go, and the step reports false.
    EXPECT_FALSE(tools->StepHistory(false));  // the newest is shown
    tools->RefreshHistoryPane();
    EXPECT_EQ(tools->HistoryPane()->text(), "");
    ASSERT_TRUE(tools->StepHistory(true));
    ASSERT_TRUE(tools->PreviousCaptureAction()->isEnabled());
    // The second step back. From 3 the first went to 2, and this one reaches 1, the oldest.
    tools->PreviousCaptureAction()->trigger();
    EXPECT_EQ(tools->HistoryPane()->text(), "capture 1 of 3");
    EXPECT_EQ(tools->PreviousCaptureAction()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    window->Render();
    EXPECT_EQ(window->ShownCapture().words[0], 1u);
    // Save and the exports write the capture shown; the live one stays as it is.
    EXPECT_EQ(RecordFromDocument(doc).words[0], 1u);
    EXPECT_EQ(doc.ExportSource().capture.words[0], 1u);
    EXPECT_EQ(doc.Capture().Snapshot().words[0], 3u);
    // Two steps forward go from 1 over 2 to 3. At the newest the pane is empty again and saving
    // writes the live capture.
    tools->NextCaptureAction()->trigger();
    tools->NextCaptureAction()->trigger();
    EXPECT_EQ(tools->HistoryPane()->text(), "");
    EXPECT_EQ(RecordFromDocument(doc).words[0], 3u);
    doc.NewDocumentDefaults();
    EXPECT_EQ(doc.history.Count(), 0);
}

// Whatever changes the capture shown decodes its rows before it is painted, so that a paint
// only reads them: a step through the history, compression, and a project loaded or imported.
TEST_F(ToolsFixture, TheRowsOfEveryCaptureShownAreDecodedBeforeItIsPainted) {
    doc.SetDecoderEnabled(kDecoderI2C, 1);
    doc.Capture().Publish(Numbered(3));
    for (uint64_t n = 1; n <= 3; ++n) doc.history.Add(Numbered(n));
    CLAView* view = frame->View();
    const auto kept = [&] {
        const CaptureBuffer shown = doc.ShownCapture();
        // Asks the store for rows already decoded, with the shown capture, the current decoder
        // settings and that capture's own period. Null means that a paint would find nothing
        // ready.
        return doc.decoded.Kept(shown, doc.decoders, kDecoderI2C, 0, doc.PeriodOf(shown)) != nullptr;
    };
    // The order matters: the step forward needs the step back before it. Each function returns
    // whether its change took effect, so a change that did nothing is not mistaken for a good
    // result.
    const std::vector<std::pair<const char*, std::function<bool()>>> changes = {
        {"a step back", [&] { return tools->StepHistory(true); }},
        {"a step forward", [&] { return tools->StepHistory(false); }},
        {"compression",
         [&] {
             view->ToggleCompress();
             return doc.Capture().Compressed() == 1;
         }},
        {"a load",
         [&] {
             doc.Capture().Publish(Numbered(4));
             view->RebuildFromDocument();
             return true;
         }},
    };
    for (const auto& [name, change] : changes) {
        ASSERT_TRUE(change()) << name;
        // Checked straight after the change with no Render between them, since the rows have to be
        // there before the first paint.
        EXPECT_TRUE(kept()) << name;
    }
}

// A capture of A0 toggling at every sample, taken at 12 MS/s, then a flat one at 200 KS/s.
CaptureBuffer TakenAt(int rateIndex, bool toggling) {
    CaptureBuffer c;
    for (int i = 0; i < kCaptureWords; ++i)
        c.words[i] = toggling && (i & 1) ? 1ull << 2 : 0;  // A0 is signal 2
    // The rate is kept inside the capture, and this is what lets an old capture be measured
    // correctly after the setting has changed.
    c.timing.rateIndex = rateIndex;
    c.RecountSamples();
    return c;
}

TEST_F(ToolsFixture, AnOlderCaptureKeepsItsOwnRateAndIsMeasuredAsShown) {
    constexpr int k12MSs = 6;
    constexpr int k200KSs = 12;
    // -1 stands for the trigger T, the id belongs to the second mark, and 2 is the signal A0. The
    // new measurement is added to the two already there, which makes it item 2 of three.
    doc.marks.AddMeasurement(-1, doc.marks.marks[1].id, kMeasureTransitions, 2);  // A0, T - M2
    const CaptureBuffer older = TakenAt(k12MSs, true);
    const CaptureBuffer newest = TakenAt(k200KSs, false);
    doc.history.Add(older);
    doc.history.Add(newest);
    doc.Capture().Publish(newest);
    doc.hardware.rateIndex = k200KSs;
    WaveformWindow* window = frame->View()->Waveform();
    window->resize(1100, 600);
    window->SetDocument(&doc);
    frame->RefreshMeasurementList();
    ASSERT_EQ(frame->MeasurementList()->count(), 3);
    // T and M1 are 20 samples apart, and 20 * 5.12 us is 102.40 us. The sign is negative because
    // M1 lies before T.
    EXPECT_EQ(frame->MeasurementList()->item(0)->text(), "  Interval  T - M1 = -102.40us");
    EXPECT_EQ(frame->MeasurementList()->item(2)->text(), "  Transitions  A0  T - M2 = 0");

    tools->PreviousCaptureAction()->trigger();
    window->SetCursor(MarkManager::kDefaultMark1Position);
    window->Render();
    frame->RefreshMeasurementList();
    ASSERT_EQ(frame->MeasurementList()->count(), 3);
    // T - M1 is 20 samples of 80 ns; A0 toggles all the way from T to M2.
    EXPECT_EQ(frame->MeasurementList()->item(0)->text(), "  Interval  T - M1 = -1.60us");
    // The 20 samples from T to M2 alternate, which gives 19 changes between neighbours. The newest
    // capture is flat and gave 0 for the same measurement.
    EXPECT_EQ(frame->MeasurementList()->item(2)->text(), "  Transitions  A0  T - M2 = 19");
    const display::WaveformLayout& layout = window->Layout();
    // Half a sample's width is added so that the point falls in the middle of the sample. At its
    // left edge, rounding to whole pixels could pick the neighbour.
    const int x =
        static_cast<int>(layout.SampleToX(MarkManager::kDefaultMark1Position) + layout.PixelsPerSample() / 2);
    const QString readout = window->PointerText(x, layout.WaveRect().top + 5);
    EXPECT_TRUE(readout.startsWith("T-1.60us")) << readout.toStdString();
    // Save and the exports name the shown capture's rate, not the one set now.
    EXPECT_EQ(RecordFromDocument(doc).rateIndex, static_cast<uint32_t>(k12MSs));
    EXPECT_EQ(doc.ExportSource().rateName, "12 MS/s");
    // Looking at an older capture must not alter the rate set for the next one.
    EXPECT_EQ(doc.hardware.rateIndex.load(), k200KSs);

    tools->NextCaptureAction()->trigger();
    window->Render();
    EXPECT_EQ(RecordFromDocument(doc).rateIndex, static_cast<uint32_t>(k200KSs));
}

TEST_F(ToolsFixture, TheStatusBarGivesM1ToM2AndConfirmsEachSaveAndExport) {
    tools->RefreshMarkDeltaPane();
    // M1 at 1004, M2 at 1044: 40 samples at 800 KS/s.
    EXPECT_TRUE(tools->MarkDeltaPane()->text().contains("51.20us"))
        << tools->MarkDeltaPane()->text().toStdString();
    // Without M1 there is no distance to give, so the pane has to become empty and not keep the
    // old value.
    doc.marks.DeleteMark(1);
    tools->RefreshMarkDeltaPane();
    EXPECT_EQ(tools->MarkDeltaPane()->text(), "");

    TempFolder folder;
    // Each name is queued just before the command that uses it, and the status message must repeat
    // the full path.
    prompts.files.push_back(folder.File("saved.kvx"));
    frame->View()->SaveProjectAs();
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), "Saved " + folder.File("saved.kvx"));
    prompts.files.push_back(folder.File("table.csv"));
    frame->View()->ExportTable(kExportKindCsv);
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), "Exported " + folder.File("table.csv"));
}

TEST_F(ToolsFixture, AutoSetInDemoModeSaysWhyItDoesNothing) {
    frame->View()->Flow().demo = 1;
    // The real button is clicked, so its connection is tested too. The empty command queue below
    // shows that the click ended in the message and started nothing.
    QTest::mouseClick(frame->View()->Panel()->AutoSetButton(), Qt::LeftButton);
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
              doc.AdditionText(shell::kTextAutoSetInDemo));
    EXPECT_TRUE(frame->View()->Flow().QueuedCommands().empty());
}

TEST_F(ToolsFixture, GermanGivesTheAutoSetButtonAndTheAutoModeTextsOfTheirOwn) {
    ASSERT_TRUE(ChooseGerman());
    const ControlPanel* panel = frame->View()->Panel();
    // The button and the first trigger mode could easily end up with the same word in a
    // translation, and a user could not tell them apart then.
    EXPECT_NE(panel->AutoSetButton()->text(), panel->TriggerModeList()->itemText(0));
    // The placeholder must survive translation, because the path of the saved file is put in its
    // place.
    EXPECT_EQ(language.GetText(shell::kTextSavedStatus), "Gespeichert: %1");

    // The waveform window's context menu speaks German too.
    doc.language = &language;
    // The positions below come from the layout, so the frame needs a real size and has to be shown
    // and laid out before anything is measured.
    frame->resize(1280, 800);
    frame->show();
    QApplication::processEvents();
    frame->View()->RecalcLayout();
    WaveformWindow* window = frame->View()->Waveform();
    window->Render();
    const display::Rect ruler = window->Layout().RulerRect();
    const QPoint at((ruler.left + ruler.right) / 2 + 150, 300);  // away from the marks
    // The menu is returned without being opened, so its entries can be read with no modal loop to
    // answer.
    const auto menu = frame->View()->CreateContextMenu(window->mapToGlobal(at), false);
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text(), "Raster anzeigen");
    // and a bus row's menu, its choices too.
    doc.signalTable.ClearBuses();
    // The bus changes the document, but the window draws rows. The rows are therefore cleared,
    // rebuilt from the buses and marked as changed, and the window is laid out and rendered again
    // before the search for the bus row.
    SignalTable::AddBus(doc.signalTable.buses, 0x6, kLsbOnTop, kStyleDigital, kFormatHex);
    doc.rows.Clear();
    doc.SyncRowsWithBuses();
    doc.rows.MarkChanged();
    window->SetDocument(&doc);
    frame->View()->RecalcLayout();
    window->Render();
    const auto& rows = window->Layout().Rows();
    const auto bus = std::find_if(rows.begin(), rows.end(),
                                  [](const display::DisplayRow& r) { return r.type == display::kRowBus; });
    ASSERT_NE(bus, rows.end());
    const auto rowMenu =
        frame->View()->CreateContextMenu(window->mapToGlobal(QPoint(20, bus->y + bus->height / 2)), false);
    ASSERT_TRUE(rowMenu);
    ASSERT_GE(rowMenu->actions().size(), 3);
    QStringList choices;
    for (int i = 0; i < 3; ++i) {
        QMenu* sub = rowMenu->actions().at(i)->menu();
        ASSERT_NE(sub, nullptr);
        for (const QAction* a : sub->actions()) choices << a->text();
    }
    // The texts are collected submenu by submenu, so this fixes their order as well: three number
    // formats, two bit orders and two styles.
    EXPECT_EQ(choices, (QStringList{"Binär", "Dezimal", "Hex", "MSB oben, LSB unten", "LSB oben, MSB unten",
                                    "Analog", "Digital"}));
    // The document is declared before the language table and outlives it, so the pointer is
    // cleared before the table goes.
    doc.language = nullptr;
}

// The pointer readout and the history pane speak the chosen language; the numbers and
// units stay as they are.
TEST_F(ToolsFixture, ThePointerReadoutAndTheHistoryPaneSpeakGerman) {
    ASSERT_TRUE(ChooseGerman());
    doc.language = &language;
    // ACLK: 10 samples high, 10 low.
    CaptureBuffer square;
    // Samples 0 to 9 are low, 10 to 19 high and so on, so one period is 20 samples long.
    for (int s = 0; s < kCaptureWords; ++s) square.words[s] = (s / 10) & 1;
    square.RecountSamples();
    doc.Capture().Publish(square);
    // The capture is added twice, because a step back needs an older entry to go to.
    doc.history.Add(square);
    doc.history.Add(square);
    WaveformWindow* window = frame->View()->Waveform();
    window->resize(1000, 500);
    window->SetDocument(&doc);
    tools->PreviousCaptureAction()->trigger();
    EXPECT_EQ(tools->HistoryPane()->text(), "Aufnahme 1 von 2");
    window->Render();
    const auto& rows = window->Layout().Rows();
    const auto aclk = std::find_if(rows.begin(), rows.end(), [](const display::DisplayRow& r) {
        return r.type == display::kRowSignal && r.subject == 0;
    });
    ASSERT_NE(aclk, rows.end());
    const QString readout = window->PointerText(600, aclk->y + aclk->height / 2);
    // The level may be H or L, depending on which half period lies at x = 600, and the number and
    // its unit depend on the rate. The pattern therefore fixes the wording and leaves those open.
    EXPECT_TRUE(readout.contains(QRegularExpression("ACLK [HL]-Pegel \\d+\\.\\d+[num]s  Periode ")))
        << readout.toStdString();
    // The measurement bar names the kinds in German too, and in English again after Default.
    frame->RefreshMeasurementList();
    ASSERT_GE(frame->MeasurementList()->count(), 1);
    EXPECT_TRUE(frame->MeasurementList()->item(0)->text().startsWith("  Intervall  T - M1 = "))
        << frame->MeasurementList()->item(0)->text().toStdString();
    frame->Action(MenuCommand::kLanguageDefault)->trigger();
    // The list holds finished texts, so it has to be filled again after the change of language.
    frame->RefreshMeasurementList();
    ASSERT_GE(frame->MeasurementList()->count(), 1);
    EXPECT_TRUE(frame->MeasurementList()->item(0)->text().startsWith("  Interval  T - M1 = "));
    doc.language = nullptr;
}

}  // namespace
