// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the document's export commands.
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "common/LanguageIndex.h"
#include "document/BitmapFile.h"
#include "document/CLADoc.h"
#include "document/ExportSamples.h"
#include "document/RecordingPrompts.h"
#include "language/LanguageFile.h"
#include "language/LanguageTable.h"

namespace {

// Declines every large export and keeps the question.
class DecliningPrompts : public RecordingPrompts {
  public:
    // Returning false is the "no" answer. The text goes to the list the test compares with the
    // expected question.
    bool ConfirmLargeExport(const std::string& text) override {
        questions.push_back(text);
        return false;
    }
};

TEST(ExportCommands, LargeTableIsAskedForInTheDocumentsLanguageAndADeclineWritesNothing) {
    CLADoc doc;
    doc.NewDocumentDefaults();
    doc.Capture().Edit([](CaptureBuffer& c) {
        c.compressed = 1;
        // With compressed set, one large value in the first pair's odd word is enough to push the
        // table past 1,000,000,000 bytes, so the buffer itself stays small.
        for (int p = 0; p < kCapturePairs; ++p) c.words[2 * p + 1] = p == 0 ? 20'000'000 : 0;
    });
    // The size comes from the same source the export uses, so the expected questions can quote it
    // exactly.
    const std::uint64_t size = SampleTableSize(doc.ExportSource());
    ASSERT_GT(size, 1'000'000'000u);
    DecliningPrompts prompts;
    doc.prompts = &prompts;
    shell::LanguageTable german;
    german.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
    german.ScanLanguageFiles();
    ASSERT_GE(LanguageIndex(german, "Deutsch"), 0);
    german.LoadLanguage(LanguageIndex(german, "Deutsch"));
    // A language file made before the program's additions.
    TempFolder older;
    // This file holds two texts and not the export question, so the question has to fall back to
    // English.
    older.Write("Alt.lug", shell::LanguageFile::Encode("[App]\r\n8888= Alt\r\n10508=Nicht gespeichert:\r\n"));
    shell::LanguageTable old;
    old.SetFolder(older.path.string());
    old.ScanLanguageFiles();
    // With exactly one file found, index 0 below must be the one just written.
    ASSERT_EQ(old.FileCount(), 1);
    old.LoadLanguage(0);

    TempFolder folder;
    const struct {
        const shell::LanguageTable* language;
        std::string question;
    } cases[] = {
        {nullptr, "The table will take " + ByteCountText(size) + ". Export it?"},
        {&german, "Die Tabelle wird " + ByteCountText(size) + " groß. Exportieren?"},
        {&old, "The table will take " + ByteCountText(size) + ". Export it?"},  // not an empty box
    };
    for (const auto& c : cases) {
        // The document keeps only a pointer, so the tables have to live through the export.
        doc.language = c.language;
        // The list grows with each question; without clearing it, the second case would compare
        // two questions with one.
        prompts.questions.clear();
        // A decline makes the export return false, just as a failure does; only the missing
        // message tells them apart.
        EXPECT_FALSE(doc.ExportSamples(folder.File("big.csv")));
        EXPECT_EQ(prompts.questions, std::vector<std::string>{c.question});
        EXPECT_TRUE(prompts.messages.empty());  // declined: no message
        EXPECT_TRUE(folder.Names().empty());
    }
}

TEST(ExportCommands, FreshDemoDocumentTable) {
    CLADoc doc;
    doc.NewDocumentDefaults();
    TempFolder folder;
    ASSERT_TRUE(doc.ExportSamples(folder.File("a.csv")));
    const auto lines = Lines(ReadAll(folder.File("a.csv")));
    // Three heading lines come before the 2048 sample rows; the third holds the column names.
    ASSERT_EQ(lines.size(), 3u + 2048u);
    EXPECT_EQ(lines[1], "800 KS/s,1024,False");
    // rfind with position 0 can match only at the start, so this checks the line's beginning and
    // leaves the later columns open.
    EXPECT_EQ(lines[2].rfind("Sample Number,NewBus1,ACLK,BCLK,A0,B0,", 0), 0u);
}

TEST(ExportCommands, AsksForTheFileAndReportsFailure) {
    CLADoc doc;
    RecordingPrompts prompts;
    doc.prompts = &prompts;
    // No file has been queued in prompts, which stands for a cancelled dialog: the command returns
    // false but reports nothing.
    EXPECT_FALSE(doc.ExportCommand(kExportKindTxt));  // cancelled
    ASSERT_EQ(prompts.titles.size(), 1u);
    EXPECT_EQ(prompts.titles[0] + "|" + prompts.fileTypes[0],
              "Save File|TXT|Data File(*.TXT)|*.TXT|All Files(*.*)|*.*||");
    EXPECT_TRUE(prompts.messages.empty());

    TempFolder folder;
    prompts.files = {folder.File("missing/x.csv")};
    EXPECT_FALSE(doc.ExportCommand(kExportKindCsv));
    // The cancelled command added no message, so the single one here belongs to the failed save.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Couldn't save file: No such file or directory");

    prompts.files = {folder.File("x.bmp")};
    const BitmapImage picture{2, 1, {0xFFFFFF, 0}};
    // The bitmap export also needs the picture and its depth, which the table exports leave out.
    EXPECT_TRUE(doc.ExportCommand(kExportKindBmp, &picture, 24));
    // Two 24-bit pixels take 6 bytes, padded to 8, after the 54 bytes of headers.
    EXPECT_EQ(std::filesystem::file_size(folder.File("x.bmp")), 54u + 8u);
}

TEST(ExportCommands, ExportAfterCaptureWritesTheSeries) {
    CLADoc doc;
    TempFolder folder;
    // Sends the series into the temporary folder, where the test can list it.
    doc.exportOnTrigger.SetProgramFolder(folder.path.string());
    // Being switched off is not a failure: the call returns true and writes nothing.
    EXPECT_TRUE(doc.ExportAfterCapture());
    EXPECT_TRUE(folder.Names().empty());  // not enabled
    doc.ToggleExportOnTrigger();
    EXPECT_TRUE(doc.ExportAfterCapture());
    EXPECT_TRUE(doc.ExportAfterCapture());
    const auto names = folder.Names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind("Korvix-", 0), 0u);
    // The last six characters are the series number and the extension; the part between prefix and
    // number is not checked. The number goes up with each export, so the second file doesn't
    // replace the first.
    EXPECT_EQ(names[0].substr(names[0].size() - 6), "-1.csv");
    EXPECT_EQ(names[1].substr(names[1].size() - 6), "-2.csv");
}

}  // namespace
