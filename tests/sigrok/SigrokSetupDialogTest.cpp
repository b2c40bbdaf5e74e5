// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog generated for a sigrok decoder: a field of the declared type per
// option, a signal list per channel, the stack to put a decoder on, required channels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include "common/DialogTestSupport.h"
#include "language/LanguageTable.h"
#include "ui/decode/CSigrokSetupDlg.h"

namespace {

// The settings dialog is driven here as a user would drive it, from a hand-written decoder
// description, so no decoder library is needed. Each test builds a dialog from that description,
// the layer to start from and the stacks on offer, then finds the generated fields by object name,
// such as "channel:data", "option:count" or "row:notes". After edits and a click on Ok it compares
// the dialog's result and the layer it gives back. An option or channel added to this description
// changes what several tests expect.
SigrokDecoderInfo TestDecoder() {
    SigrokDecoderInfo d;
    d.id = "korvix_raise";
    d.longName = "Korvix test decoder";
    d.inputs = {"logic"};
    d.channels = {{"data", "Data", "Data line", false}, {"aux", "Aux", "Unused line", true}};
    d.options = {{"count", "Count", SigrokOptionType::kInteger, "3", {}},
                 {"ratio", "Ratio", SigrokOptionType::kReal, "0.5", {}},
                 {"word", "Word", SigrokOptionType::kText, "hello", {}},
                 {"speed", "Speed", SigrokOptionType::kText, "fast", {"fast", "slow"}}};
    d.rows = {{"notes", "Notes", {0}}, {"others", "Others", {1}}};
    return d;
}

// GoogleTest makes a new fixture object for each test, so the collected messages start afresh.
// Both members outlive the dialogs, which are locals of the test bodies.
struct SigrokSetup : ::testing::Test {
    DialogMessages messages;
    shell::LanguageTable language;
};

// findChild gives null both for an unknown name and for a widget of another class, so a non-null
// result also proves the field's type. Callers check it before use.
template <class W>
W* Field(QDialog& d, const char* name) {
    return d.findChild<W*>(name);
}

void Retype(QWidget* w, const QString& text) {
    w->setFocus();
    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
}

TEST_F(SigrokSetup, EachOptionTypeGetsItsFieldAndTheChosenValuesComeBack) {
    // The layer sets count to 7 against a declared default of 3, so the field shows which of the
    // two wins.
    CSigrokSetupDlg dialog(language, TestDecoder(), {"korvix_raise", {{"count", "7"}}}, {});
    auto* data = Field<QComboBox>(dialog, "channel:data");
    auto* count = Field<QSpinBox>(dialog, "option:count");
    auto* ratio = Field<QDoubleSpinBox>(dialog, "option:ratio");
    auto* word = Field<QLineEdit>(dialog, "option:word");
    auto* speed = Field<QComboBox>(dialog, "option:speed");
    ASSERT_TRUE(data && count && ratio && word && speed);
    ASSERT_TRUE(Field<QComboBox>(dialog, "channel:aux"));
    EXPECT_EQ(Field<QComboBox>(dialog, "stackOn"), nullptr);  // it reads signals
    EXPECT_EQ(count->value(), 7);                             // the layer's value, not the default
    EXPECT_DOUBLE_EQ(ratio->value(), 0.5);
    EXPECT_EQ(word->text(), "hello");
    EXPECT_EQ(speed->count(), 2);
    EXPECT_EQ(data->currentIndex(), 0);  // no signal yet

    data->setCurrentIndex(data->findText("B0"));
    // Typing goes through the spin box's own range check. A QSpinBox left at its standard maximum
    // of 99 would not take 115200.
    Retype(count, "115200");
    ratio->setValue(2.25);
    Retype(word, "hi there");
    speed->setCurrentIndex(1);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.texts.isEmpty());
    // The assignments come in the declared order, channels before options. The values all differ
    // from the defaults, so none is left out, while aux, which was given no signal, does not
    // appear.
    const SigrokLayer expected{
        "korvix_raise",
        {{"data", "B0"}, {"count", "115200"}, {"ratio", "2.25"}, {"word", "hi there"}, {"speed", "slow"}}};
    EXPECT_EQ(dialog.Layer(), expected);
}

// Stored numbers as the decoders file holds them, a hand-edited one among them: a number is
// read whole (the point or a comma), one that is none shows the decoder's default.
TEST_F(SigrokSetup, StoredNumbersAreReadWholeOrShowTheDefault) {
    struct Case {
        const char* count;
        const char* ratio;
        int countShown;
        double ratioShown;
    };
    // "1,5" is no whole number, so count falls back to 3, though the same text is a valid ratio of
    // 1.5. Trailing letters and empty text fall back too, and 1e999 is beyond the range of a
    // double. In the last case count keeps its 9: each field falls back on its own.
    const Case cases[] = {
        {"12", "1.5", 12, 1.5}, {"-4", "1,5", -4, 1.5}, {"1,5", "abc", 3, 0.5},
        {"7x", "2.5V", 3, 0.5}, {"", "", 3, 0.5},       {"9", "1e999", 9, 0.5},
    };
    for (const Case& c : cases) {
        CSigrokSetupDlg dialog(language, TestDecoder(),
                               {"korvix_raise", {{"count", c.count}, {"ratio", c.ratio}}}, {});
        auto* count = Field<QSpinBox>(dialog, "option:count");
        auto* ratio = Field<QDoubleSpinBox>(dialog, "option:ratio");
        ASSERT_TRUE(count && ratio);
        EXPECT_EQ(count->value(), c.countShown) << c.count;
        EXPECT_DOUBLE_EQ(ratio->value(), c.ratioShown) << c.ratio;
    }
}

TEST_F(SigrokSetup, DefaultsAreLeftOutAndARequiredChannelIsAskedFor) {
    CSigrokSetupDlg dialog(language, TestDecoder(), {"korvix_raise", {}}, {});
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    // The refused Ok leaves the dialog unaccepted, and the single message names the channel by its
    // display name, not its id.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], "Choose a signal for Data.");
    // Every option still shows its default, so the layer carries no assignments at all.
    EXPECT_EQ(dialog.Layer(), (SigrokLayer{"korvix_raise", {}}));
}

// A check box per declared row, cleared for the rows the layer hides; the rows cleared at Ok
// are the layer's hidden ones, in the declared order.
TEST_F(SigrokSetup, RowsShownAreCheckedAndTheClearedOnesComeBackHidden) {
    CSigrokSetupDlg dialog(language, TestDecoder(), {"korvix_raise", {{"data", "B0"}}, {"others"}}, {});
    auto* notes = Field<QCheckBox>(dialog, "row:notes");
    auto* others = Field<QCheckBox>(dialog, "row:others");
    ASSERT_TRUE(notes && others);
    EXPECT_EQ(notes->text(), "Notes");
    EXPECT_TRUE(notes->isChecked());
    EXPECT_FALSE(others->isChecked());
    // Read before any click, the layer equals the one passed in: opening the dialog changes
    // nothing.
    EXPECT_EQ(dialog.Layer(), (SigrokLayer{"korvix_raise", {{"data", "B0"}}, {"others"}}));

    // A check box reacts only on its box and label. In a wide layout the widget's centre can lie
    // beyond the label, so the click goes near the left edge, onto the box.
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(4, notes->height() / 2));
    QTest::mouseClick(others, Qt::LeftButton, {}, QPoint(4, others->height() / 2));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The two clicks swapped the rows: notes is now hidden and others is shown again.
    EXPECT_EQ(dialog.Layer(), (SigrokLayer{"korvix_raise", {{"data", "B0"}}, {"notes"}}));
}

// A decoder with more settings than the screen is high scrolls them: its buttons stay on it.
TEST_F(SigrokSetup, ManySettingsScrollAndTheButtonsStayOnTheScreen) {
    SigrokDecoderInfo d = TestDecoder();
    // With the declared ones this makes 44 options and 42 rows. The running number keeps the ids
    // apart, and the object names are built from ids.
    for (int k = 0; k < 40; ++k) {
        d.options.push_back({"o" + std::to_string(k), "Option", SigrokOptionType::kInteger, "0", {}});
        d.rows.push_back({"r" + std::to_string(k), "Row", {}});
    }
    CSigrokSetupDlg dialog(language, d, {"korvix_raise", {}}, {});
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().height();
    EXPECT_LE(dialog.sizeHint().height(), screen);
    // Heights and positions are settled only once the dialog is shown and laid out, so the checks
    // below come after this.
    dialog.show();
    auto* settings = dialog.findChild<QScrollArea*>("settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_GT(settings->widget()->sizeHint().height(), settings->height());
    // This is the lower edge of the Ok button in the dialog's own coordinates.
    EXPECT_LE(dialog.OkButton()->mapTo(&dialog, QPoint(0, dialog.OkButton()->height())).y(), screen);

    CSigrokSetupDlg small(language, TestDecoder(), {"korvix_raise", {}}, {});
    small.show();
    auto* all = small.findChild<QScrollArea*>("settings");
    ASSERT_NE(all, nullptr);
    EXPECT_GE(all->height(), all->widget()->sizeHint().height());  // nothing to scroll
}

TEST_F(SigrokSetup, ADecoderOverAnotherChoosesItsStack) {
    SigrokDecoderInfo eeprom;
    eeprom.id = "eeprom24xx";
    // The input is another decoder's output rather than "logic", which is why this dialog has a
    // stack list and the one for TestDecoder has none.
    eeprom.inputs = {"i2c"};
    eeprom.options = {{"chip", "Chip", SigrokOptionType::kText, "generic", {"generic", "microchip_24xx02"}}};
    CSigrokSetupDlg dialog(language, eeprom, {"eeprom24xx", {}}, {"uart", "i2c"});
    auto* stack = Field<QComboBox>(dialog, "stackOn");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    stack->setCurrentIndex(1);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The choice is the position in the list passed to the constructor, so 1 stands for "i2c".
    EXPECT_EQ(dialog.StackChoice(), 1);
}

}  // namespace
