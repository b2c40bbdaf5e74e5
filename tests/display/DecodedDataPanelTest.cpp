// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data panel and the pointer readout as a user meets them: typing a search,
// stepping through hits with Enter and F3, and hovering over a signal row.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "common/QtTestApp.h"
#include "decode/CaptureFixture.h"
#include "document/CLADoc.h"
#include "ui/display/DecodedDataPanel.h"
#include "ui/display/WaveformWindow.h"

namespace {

// Drives the decoded-item list and the pointer readout through simulated key and mouse events. The
// fixture writes one I2C transfer into a document, turns the decoder on, builds the table and
// hands it to a visible panel, so each test starts from seven unfiltered rows. The search tests
// follow JumpRequested from the search field, either into a spy or into a waveform window that
// shares the document. The hover test replaces the samples and works on the window alone.
struct PanelFixture : ::testing::Test, WithTestApp {
    PanelFixture() {
        doc.NewDocumentDefaults();
        fixture::CaptureFixture f;
        fixture::I2CWriter(f, 0, 2, 100, 40).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
        doc.Capture().Edit([&](CaptureBuffer& c) { c.words = f.buffer.words; });
        doc.SetDecoderEnabled(kDecoderI2C, 1);
        // The table is built once from the current samples and decoders, so both must be in place
        // first; nothing in the fixture rebuilds it after a later edit.
        panel.Model().SetTable(BuildDecodedTable(doc.Capture().Snapshot(), doc.decoders, doc.rows,
                                                 doc.decoded, doc.hardware.SamplePeriod()),
                               doc.decoders, doc.Capture().TriggerSample(), doc.hardware.SamplePeriod());
        panel.resize(500, 300);
        panel.show();
    }
    CLADoc doc;
    DecodedDataPanel panel;
};

TEST_F(PanelFixture, TypingFiltersAndEnterAndF3StepThroughTheHits) {
    ASSERT_EQ(panel.Model().rowCount(), 7);
    QSignalSpy jumps(&panel, &DecodedDataPanel::JumpRequested);
    QTest::keyClicks(panel.SearchField(), "ack");
    ASSERT_EQ(panel.Model().rowCount(), 2);
    // Table() is not narrowed by the search: two rows are shown, yet indices 3 and 5 below address
    // the unfiltered items.
    const auto& table = panel.Model().Table();
    QTest::keyClick(panel.SearchField(), Qt::Key_Return);
    QTest::keyClick(panel.SearchField(), Qt::Key_F3);
    QTest::keyClick(panel.SearchField(), Qt::Key_F3);  // wraps to the first hit
    // The spy was attached before typing, so exactly three signals also shows that filtering alone
    // asks for no jump.
    ASSERT_EQ(jumps.count(), 3);
    ASSERT_GT(table.size(), 3u);
    EXPECT_EQ(jumps[0].at(0).toLongLong(), table[3].firstSample);
    EXPECT_EQ(jumps[1].at(0).toLongLong(), table[5].firstSample);
    EXPECT_EQ(jumps[2].at(0).toLongLong(), table[3].firstSample);
    // This row counts within the filtered view, where the first hit, table[3], is row 0.
    EXPECT_EQ(panel.TableView()->currentIndex().row(), 0);
    panel.SearchField()->clear();
    EXPECT_EQ(panel.Model().rowCount(), 7);
}

TEST_F(PanelFixture, ColumnsShowTimeDecoderAndRole) {
    const auto text = [this](int row, int column) {
        return panel.Model().data(panel.Model().index(row, column), Qt::DisplayRole).toString().toStdString();
    };
    // The byte on the bus is 0x50 << 1 = 0xA0; the text shows the seven address bits without the
    // read/write bit.
    EXPECT_EQ(text(1, DecodedItemsModel::kText), "0x50h");
    EXPECT_EQ(text(1, DecodedItemsModel::kRole), "address");
    EXPECT_EQ(text(1, DecodedItemsModel::kDecoder), doc.decoders.i2c.name);
    EXPECT_EQ(text(0, DecodedItemsModel::kTime).substr(0, 2), "T-");  // before the trigger at 1024
}

TEST_F(PanelFixture, AJumpCentresTheWindowAndOutlinesTheItem) {
    WaveformWindow window;
    window.resize(1000, 500);
    window.SetDocument(&doc);
    window.Render();
    QObject::connect(&panel, &DecodedDataPanel::JumpRequested, &window, &WaveformWindow::ShowSpan);
    QTest::keyClicks(panel.SearchField(), "0x3C");
    QTest::keyClick(panel.SearchField(), Qt::Key_Return);
    const DecodedTableRow* hit = panel.Model().RowAt(0);
    ASSERT_NE(hit, nullptr);
    // Halving the length rounds down: a span from 100 to 141 puts the cursor at 120.
    EXPECT_EQ(window.Cursor(), hit->firstSample + (hit->endSample - hit->firstSample) / 2);
}

TEST_F(PanelFixture, HoverOverASignalRowReadsItsPulse) {
    // ACLK: a square wave of 10 samples high, 10 low.
    doc.Capture().Edit([](CaptureBuffer& c) {
        // Bit 0 is low for samples 0–9, high for 10–19 and so on; every other channel stays low.
        for (int s = 0; s < kCaptureWords; ++s) c.words[s] = (s / 10) & 1;
    });
    WaveformWindow window;
    window.resize(1000, 500);
    window.SetDocument(&doc);
    window.Render();
    const auto& rows = window.Layout().Rows();
    const auto aclk = std::find_if(rows.begin(), rows.end(), [](const display::DisplayRow& r) {
        return r.type == display::kRowSignal && r.subject == 0;
    });
    ASSERT_NE(aclk, rows.end());
    QSignalSpy readouts(&window, &WaveformWindow::PointerReadout);
    const QPoint p(600, aclk->y + aclk->height / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(p), window.mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so an event on the stack is enough and the spy can be
    // read at once.
    QCoreApplication::sendEvent(&window, &move);
    ASSERT_EQ(readouts.count(), 1);
    const QString text = readouts[0].at(0).toString();
    EXPECT_TRUE(text.startsWith("T")) << text.toStdString();
    EXPECT_TRUE(text.contains("ACLK")) << text.toStdString();
    // 10 samples of 1.28 µs each way: a 25.6 µs period, 39.06 kHz
    EXPECT_TRUE(text.contains("period 25.60us  39.06KHz")) << text.toStdString();
    EXPECT_EQ(window.PointerText(10, aclk->y + 2), "");  // the name column reads nothing
}

}  // namespace
