// SPDX-License-Identifier: GPL-3.0-or-later
// The Plug-in Manager and the three decoder setup dialogs on the real widgets: decoders
// switched with their rows, settings kept across a second opening and a project save/load.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "common/DialogTestSupport.h"
#include "common/TempFolder.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "ui/decode/CI2CSetupDlg.h"
#include "ui/decode/CPluginManagerDlg.h"
#include "ui/decode/CRS232SetupDlg.h"
#include "ui/decode/CSPISetupDlg.h"
#include "ui/display/CColorButton.h"

namespace {

// Drives the decoder dialogs through their widgets and checks what they leave in a CLADoc. The
// Decoders fixture gives the document seven one-signal buses, which fill the signal lists; a list
// index is a bus position, while the document stores signal numbers. The three setup dialogs share
// the DecoderSetup tests, where a SetupCase supplies the steps to open, edit and read a dialog and
// to check the document. Those tests run the steps around Ok, Cancel and a project save and load.
constexpr uint64_t Bit(int s) {
    return uint64_t{1} << s;
}

// One-signal buses SCL (A0), SDA (A1), CLK (A2), CS (A3), MOSI (A4), MISO (A5), TX (B0) after
// the default bus.
struct Decoders : ::testing::Test, WithTestApp {
    Decoders() {
        const std::pair<const char*, int> buses[] = {{"SCL", 2},   {"SDA", 4},   {"CLK", 6}, {"CS", 8},
                                                     {"MOSI", 10}, {"MISO", 12}, {"TX", 3}};
        for (auto [name, signal] : buses)
            SignalTable::AddNamedBus(doc.signalTable.buses, Bit(signal), kLsbOnTop, kStyleDigital, kFormatHex,
                                     name);
        // The signal lists are filled from this derived set, so it is rebuilt after each change to
        // the buses, here and in the tests that cut or rotate them.
        doc.signalTable.RebuildSingleSignalBuses();
    }
    int DecoderRows(int kind) const {
        int n = 0;
        // A decoder's rows carry its kind as their id. SPI has one row per enabled channel, so the
        // count can be 2.
        for (const DisplayItem& it : doc.rows.items) n += it.kind == kItemDecoder && it.id == kind;
        return n;
    }
    // Answers the next modal dialog with its Ok (true) or Cancel.
    static void AnswerModal(bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            ok ? d->accept() : d->reject();
        });
    }
    CLADoc doc;
};

TEST_F(Decoders, PluginManagerTurnsSpiOnWithTwoRowsAndOffAgain) {
    const int before = doc.rows.Count();
    // The first pass finds SPI off and turns it on. The second opens a new dialog, which must read
    // the checked state back from the document before turning it off.
    for (int pass = 0; pass < 2; ++pass) {
        CPluginManagerDlg d(doc);
        EXPECT_EQ(d.windowTitle(), "Plug-in Manager");
        ASSERT_EQ(d.List()->count(), 3);
        EXPECT_EQ(d.List()->item(2)->text(), "SPI");
        EXPECT_EQ(d.List()->item(2)->checkState(), pass == 0 ? Qt::Unchecked : Qt::Checked);
        d.List()->item(2)->setCheckState(pass == 0 ? Qt::Checked : Qt::Unchecked);
        d.show();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        EXPECT_EQ(doc.IsDecoderEnabled(kDecoderSPI), pass == 0 ? 1 : 0);
        EXPECT_EQ(DecoderRows(kDecoderSPI), pass == 0 ? 2 : 0);
        // The total is compared as well, so that a row of another kind lost or added would show.
        EXPECT_EQ(doc.rows.Count(), before + (pass == 0 ? 2 : 0));
    }
}

TEST_F(Decoders, PluginManagerSaysWhyThereAreNoSigrokDecoders) {
    CPluginManagerDlg d(doc);
    // isVisible() is false for every child of a hidden dialog, so the checks below mean something
    // only once it is shown.
    d.show();
    EXPECT_FALSE(d.SigrokList()->isVisible());
    EXPECT_TRUE(d.SigrokReason()->isVisible());
    // Only the fixed beginning is compared; the reason follows it.
    EXPECT_TRUE(d.SigrokReason()->text().startsWith("The sigrok decoders are not available: "));
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(doc.decoders.sigrok.empty());
}

TEST_F(Decoders, PluginManagerCancelSwitchesNothing) {
    CPluginManagerDlg d(doc);
    d.List()->item(0)->setCheckState(Qt::Checked);
    d.show();
    QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(doc.IsDecoderEnabled(kDecoderI2C), 0);
    EXPECT_EQ(DecoderRows(kDecoderI2C), 0);
}

TEST_F(Decoders, AnUnusableDecoderIsNotSwitchedOn) {
    // Without a signal RS232 is not usable, so Ok must leave it off and add no row even though its
    // item is checked.
    doc.decoders.rs232.signal = kNoSignal;
    CPluginManagerDlg d(doc);
    d.List()->item(1)->setCheckState(Qt::Checked);
    d.show();
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(doc.IsDecoderEnabled(kDecoderRS232), 0);
    EXPECT_EQ(DecoderRows(kDecoderRS232), 0);
}

TEST_F(Decoders, EditOpensTheSelectedDecodersSetupOnly) {
    CPluginManagerDlg d(doc);
    d.show();
    bool opened = false;
    // The click on Edit returns only when the modal dialog closes, so the code that closes it is
    // queued first and runs inside that dialog's event loop. The captured local is still alive
    // then.
    QTimer::singleShot(0, [&] {
        auto* modal = QApplication::activeModalWidget();
        opened = qobject_cast<CRS232SetupDlg*>(modal) != nullptr;
        // Whatever dialog came up is rejected, also one of the wrong type; otherwise the click
        // below would never return.
        if (auto* dlg = qobject_cast<QDialog*>(modal)) dlg->reject();
    });
    d.List()->setCurrentRow(1);
    QTest::mouseClick(d.EditButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    // clearSelection() leaves the current row at 1, so this tells apart an Edit that goes by the
    // selection from one that goes by the current row.
    d.List()->clearSelection();
    QTest::mouseClick(d.EditButton(), Qt::LeftButton);  // nothing selected: nothing opens
    EXPECT_TRUE(d.isVisible());
}

// Per decoder: edits made on its dialog, and the dialog's state written as one text.
struct SetupCase {
    const char* name;
    // Returns a new dialog that the caller owns; the tests put it in a unique_ptr.
    std::function<QDialog*(CLADoc&)> open;
    std::function<void(QDialog*)> edit;
    std::function<std::string(QDialog*)> state;
    // True only when the document holds the values set by edit. The edited values must therefore
    // differ from the defaults, or the Cancel test could not tell the two apart.
    std::function<bool(const CLADoc&)> stored;
};

QPushButton* OkOf(QDialog& d) {
    // Searched by its label, because the shared tests know the dialog only as a QDialog. The
    // result is null when no button reads "Ok".
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == "Ok") return b;
    return nullptr;
}

std::string Combo(const QComboBox* c) {
    // The shown text is taken rather than the index, so that the state also notices a list whose
    // entries changed. The semicolon keeps neighbouring fields from running together.
    return c->currentText().toStdString() + ";";
}

const SetupCase kSetups[] = {
    {"I2C", [](CLADoc& doc) -> QDialog* { return new CI2CSetupDlg(doc); },
     [](QDialog* q) {
         // The cast relies on open in the same case having created this type.
         auto* d = static_cast<CI2CSetupDlg*>(q);
         d->NameEdit()->setText("Bus1");
         d->SclList()->setCurrentIndex(0);
         d->SdaList()->setCurrentIndex(1);
         d->ColorButton()->SetColor(0x123456);
         d->FormatList()->setCurrentIndex(1);
     },
     [](QDialog* q) {
         auto* d = static_cast<CI2CSetupDlg*>(q);
         return d->NameEdit()->text().toStdString() + Combo(d->SclList()) + Combo(d->SdaList()) +
                Combo(d->FormatList()) + std::to_string(d->ColorButton()->color);
     },
     [](const CLADoc& doc) {
         const CI2CDecoder& i = doc.decoders.i2c;
         return i.name == "Bus1" && i.sclSignal == 2 && i.sdaSignal == 4 && i.colour == 0x123456 &&
                i.format == 1;
     }},
    {"RS232", [](CLADoc& doc) -> QDialog* { return new CRS232SetupDlg(doc); },
     [](QDialog* q) {
         auto* d = static_cast<CRS232SetupDlg*>(q);
         d->NameEdit()->setText("Console");
         // The list follows the order of the buses, SCL, SDA, CLK, CS, MOSI, MISO, TX, so TX is at
         // index 6.
         d->SignalList()->setCurrentIndex(6);  // TX
         d->BaudList()->setCurrentIndex(13);   // 115200
         d->DataBitsList()->setCurrentIndex(2);
         d->MsbFirst()->setChecked(true);
         d->ParityList()->setCurrentIndex(2);
         d->StopBitsList()->setCurrentIndex(1);
         d->ColorButton()->SetColor(0xFF00FF);
     },
     [](QDialog* q) {
         auto* d = static_cast<CRS232SetupDlg*>(q);
         return d->NameEdit()->text().toStdString() + Combo(d->SignalList()) + Combo(d->BaudList()) +
                Combo(d->DataBitsList()) + (d->MsbFirst()->isChecked() ? "MSB;" : "LSB;") +
                Combo(d->ParityList()) + Combo(d->StopBitsList()) + Combo(d->FormatList()) +
                std::to_string(d->ColorButton()->color);
     },
     [](const CLADoc& doc) {
         const CRS232Decoder& r = doc.decoders.rs232;
         // The signal is stored as its number, 3 for B0, not as list index 6. Baud rate, data bits
         // and stop bits are stored as their list indices.
         return r.name == "Console" && r.signal == 3 && r.baudIndex == 13 && r.dataBitsIndex == 2 &&
                r.msbFirst == 1 && r.parity == 2 && r.stopBitsIndex == 1 && r.colour == 0xFF00FF;
     }},
    {"SPI", [](CLADoc& doc) -> QDialog* { return new CSPISetupDlg(doc); },
     [](QDialog* q) {
         auto* d = static_cast<CSPISetupDlg*>(q);
         d->ClockList()->setCurrentIndex(2);
         d->CsList()->setCurrentIndex(3);
         d->BitOrderList()->setCurrentIndex(1);
         d->FrameLengthList()->setCurrentIndex(12);  // 16
         d->ModeList()->setCurrentIndex(3);
         d->ChannelControls(0).signal->setCurrentIndex(4);
         d->ChannelControls(1).signal->setCurrentIndex(5);
         d->ChannelControls(1).name->setText("Reply");
         // Switching the channel off must not lose its other settings: signal 12 and the name
         // "Reply" are still expected in the document.
         d->ChannelControls(1).enable->setChecked(false);
         d->CsActiveLow()->setChecked(false);
     },
     [](QDialog* q) {
         auto* d = static_cast<CSPISetupDlg*>(q);
         std::string s = Combo(d->ClockList()) + Combo(d->CsList()) + Combo(d->BitOrderList()) +
                         Combo(d->FrameLengthList()) + Combo(d->ModeList()) + Combo(d->FormatList()) +
                         (d->CsActiveLow()->isChecked() ? "low;" : "high;");
         for (int c = 0; c < kSpiChannels; ++c) {
             const auto& ch = d->ChannelControls(c);
             s += Combo(ch.signal) + ch.name->text().toStdString() +
                  (ch.enable->isChecked() ? "on;" : "off;") + std::to_string(ch.colour->color) + ";";
         }
         return s;
     },
     [](const CLADoc& doc) {
         const CSPIDecoder& s = doc.decoders.spi;
         // The frame length is stored as the length itself, 16, and not as list index 12.
         return s.clockSignal == 6 && s.csSignal == 8 && s.lsbFirst == 1 && s.frameLength == 16 &&
                s.mode == 3 && s.dataSignal[0] == 10 && s.dataSignal[1] == 12 &&
                s.channelName[1] == "Reply" && s.channelEnabled == std::array<int, 2>{1, 0} &&
                s.csActiveLow == 0 &&
                s.channelColour == std::array<uint32_t, 2>{kDecoderGreen, kDecoderGreen};
     }},
};

class DecoderSetup : public Decoders, public ::testing::WithParamInterface<SetupCase> {
  protected:
    std::string OpenedState() {
        // Rebuilt first so that the lists match the bus table also after a project has been read
        // into the document.
        doc.signalTable.RebuildSingleSignalBuses();
        std::unique_ptr<QDialog> d(GetParam().open(doc));
        return GetParam().state(d.get());
    }
};

TEST_P(DecoderSetup, KeepsItsSettingsAcrossASecondOpeningAndASaveAndLoad) {
    std::string confirmed;
    {
        std::unique_ptr<QDialog> d(GetParam().open(doc));
        GetParam().edit(d.get());
        // Taken before Ok, as the text that each later opening must reproduce.
        confirmed = GetParam().state(d.get());
        d->show();
        QTest::mouseClick(OkOf(*d), Qt::LeftButton);
        ASSERT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(GetParam().stored(doc));
    EXPECT_EQ(OpenedState(), confirmed);

    TempFolder folder;
    const std::string path = (folder.path / "project.kvx").string();
    ASSERT_TRUE(WriteProject(doc, path));
    ASSERT_TRUE(ReadProject(doc, path));
    // Both checks are repeated on the loaded document: the stored values, and what a dialog makes
    // of them.
    EXPECT_TRUE(GetParam().stored(doc));
    EXPECT_EQ(OpenedState(), confirmed);
}

TEST_P(DecoderSetup, CancelLeavesTheSettings) {
    const std::string before = OpenedState();
    std::unique_ptr<QDialog> d(GetParam().open(doc));
    GetParam().edit(d.get());
    d->show();
    d->reject();
    // Cancel is checked twice, in the document and in a newly opened dialog.
    EXPECT_FALSE(GetParam().stored(doc));
    EXPECT_EQ(OpenedState(), before);
}

// The case name becomes the last part of the test name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DecoderSetup, ::testing::ValuesIn(kSetups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Decoders, WithoutOneSignalBusesTheListsAreEmptyAndStoreNoSignal) {
    doc.signalTable.buses.resize(1);  // the default bus of 17 signals only
    doc.signalTable.RebuildSingleSignalBuses();
    CI2CSetupDlg d(doc);
    EXPECT_EQ(d.SclList()->count(), 0);
    d.show();
    // With empty lists nothing is chosen, and Ok must store kNoSignal over the signals the decoder
    // had before.
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(doc.decoders.i2c.sclSignal, kNoSignal);
    EXPECT_EQ(doc.decoders.i2c.sdaSignal, kNoSignal);
    EXPECT_FALSE(doc.decoders.IsDecoderUsable(kDecoderI2C));
}

TEST_F(Decoders, Rs232OpensWithItsSignalAlsoAfterTheBusesMoved) {
    doc.decoders.rs232.signal = 3;  // TX, B0
    // The fourth bus, CLK, moves to the front and the default bus behind TX. TX goes from list
    // index 6 to 4, so the dialog must look for signal 3 and not for a remembered position.
    std::rotate(doc.signalTable.buses.begin(), doc.signalTable.buses.begin() + 3,
                doc.signalTable.buses.end());
    doc.signalTable.RebuildSingleSignalBuses();
    CRS232SetupDlg d(doc);
    EXPECT_EQ(d.SignalList()->currentText(), "TX");
}

// After New or Load every decoder reads ACLK, which no one-signal bus offers here.
TEST_F(Decoders, ADecodersDialogNamesTheSignalItsRowDecodes) {
    doc.decoders.ResetDefaults();
    doc.SetDecoderEnabled(kDecoderRS232, 1);
    doc.SetDecoderEnabled(kDecoderI2C, 1);
    {
        CRS232SetupDlg d(doc);
        // RS232 has a row, so the signal it reads is offered although no bus carries it. Ok
        // without a change must then keep signal 0.
        EXPECT_EQ(d.SignalList()->currentText(), "ACLK");
        d.show();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        EXPECT_EQ(doc.decoders.rs232.signal, 0);
    }
    {
        CI2CSetupDlg d(doc);
        EXPECT_EQ(d.SclList()->currentText(), "ACLK");
        EXPECT_EQ(d.SdaList()->currentText(), "SCL");  // the bus of A0, SDA's default
        // Index 1 is still SDA, so the added ACLK entry does not push the first buses down.
        d.SclList()->setCurrentIndex(1);               // SDA, A1
        d.show();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        EXPECT_EQ(doc.decoders.i2c.sclSignal, 4);
        EXPECT_EQ(doc.decoders.i2c.sdaSignal, 2);
    }
    // A decoder without a row offers the one-signal buses only, the first one chosen.
    doc.SetDecoderEnabled(kDecoderRS232, 0);
    CRS232SetupDlg off(doc);
    // Just the seven buses: the stored signal is still 0, but without a row ACLK is not added.
    EXPECT_EQ(off.SignalList()->count(), 7);
    EXPECT_EQ(off.SignalList()->currentText(), "SCL");
}

TEST_F(Decoders, ClearingEnableMisoDisablesItsControls) {
    CSPISetupDlg d(doc);
    d.show();
    const auto& miso = d.ChannelControls(1);
    // A check box reacts only on its indicator and label, so the click goes near the left edge at
    // half height; the middle of a wide widget could miss both.
    QTest::mouseClick(miso.enable, Qt::LeftButton, {}, QPoint(8, miso.enable->height() / 2));
    EXPECT_FALSE(miso.enable->isChecked());
    EXPECT_FALSE(miso.signal->isEnabled());
    EXPECT_FALSE(miso.name->isEnabled());
    EXPECT_FALSE(miso.colour->isEnabled());
    EXPECT_TRUE(d.ChannelControls(0).signal->isEnabled());
}

struct ColourCase {
    // Empty when the choice is cancelled.
    std::optional<uint32_t> chosen;
    uint32_t after;
};

class ColourButton : public ::testing::TestWithParam<ColourCase>, public WithTestApp {};

TEST_P(ColourButton, KeepsItsColourUnlessOneIsChosen) {
    uint32_t offered = 0;
    // The chooser is shared by all colour buttons and refers to locals of this test, so it is
    // taken out again below before they go out of scope.
    CColorButton::SetChooser([&](uint32_t current, QWidget*) {
        offered = current;
        return GetParam().chosen;
    });
    CColorButton b;
    b.SetColor(0x00FF00);
    b.show();
    QTest::mouseClick(&b, Qt::LeftButton);
    CColorButton::SetChooser(nullptr);
    // The button must hand its present colour to the chooser as the starting point.
    EXPECT_EQ(offered, 0x00FF00u);
    EXPECT_EQ(b.color, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Choices, ColourButton,
                         ::testing::Values(ColourCase{std::nullopt, 0x00FF00},
                                           ColourCase{0x0000FF, 0x0000FF}));

}  // namespace
