// SPDX-License-Identifier: GPL-3.0-or-later
// One block of the Advanced trigger page.
#include "ui/trigger/CTrigCondition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <limits>

#include "base/SignalTable.h"
#include "ui/language/DialogText.h"
#include "ui/trigger/TriggerLists.h"

namespace {
// Per unit: frame, Data, "While value of", Duration, "For duration", Edge, "While edge of",
// "occur", Relative, "While", "Value of".
constexpr int kIds[kTriggerUnits][11] = {{1751, 1754, 1755, 1762, 1763, 1771, 1772, 1774, 1777, 1778, 1780},
                                         {1752, 1791, 1792, 1799, 1800, 1808, 1809, 1811, 1814, 1815, 1817}};
// Goes with kIds place by place: row 0, column 3 is "Duration" here and 1762 there, so a column
// added to one table must be added to the other. The rows differ in more than the title ("While
// edge of" and "While edge"), so neither can stand for both units.
const char* const kOwnTexts[kTriggerUnits][11] = {
    {"Trigger A Condition", "Data", "While value of", "Duration", "For duration", "Edge", "While edge of",
     "occur", "Relative Trigger Value:", "While", "Value of"},
    {"Trigger B Condition", "Data", "While value of", "Duration", "For Duration", "Edge", "While edge",
     "occur", "Relative Trigger Value:", "while", "Value of"}};
// Text ids handed to FillTextList with the number of entries. The compare texts serve both the
// data and the duration list.
constexpr int kTextCompare = 10201;
constexpr int kTextEdgeType = 10206;
constexpr int kTextRelative = 10211;

// Column k picks the id and the own text together. Nothing is range-checked here: the constructor
// clamps the unit before its first call.
QString Text(const shell::LanguageTable& language, int unit, int k) {
    return ui::ControlText(language, kIds[unit][k], kOwnTexts[unit][k]);
}
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
// Only tells whether the text can be read; the number itself is fetched by Parse.
bool Unread(const QLineEdit* edit) {
    return !ReadValueText(edit->text().toStdString());
}

// Gives a number with no sign of failure, so unreadable text has to be found with Unread
// beforehand.
uint64_t Parse(const QLineEdit* edit) {
    return ParseValueText(edit->text().toStdString());
}

// Wide enough to show `widest` whole, measured as the edit measures its own size hint
// (2 pixels of margin each side of the text inside the frame).
void FitWidth(QLineEdit* edit, const std::string& widest) {
    // Together with the edit's own text margins this makes up the content width: a text 120 pixels
    // wide with no such margins gives 120 + 4 + 1 = 125, before the style adds its frame.
    constexpr int kTextMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    const QFontMetrics metrics = edit->fontMetrics();
    const QSize text(
        metrics.horizontalAdvance(Q(widest)) + 2 * kTextMargin + margins.left() + margins.right() + 1,
        metrics.height());
    // The style turns the content size into the size of the whole edit, frame included. Only the
    // minimum is set, so the layout may still make the field wider.
    edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width());
}
void FitValue(QLineEdit* edit) {
    FitWidth(edit, ui::ValueText(kSignalBitsMask));
}
// The lowest int32_t, -2147483648, has ten digits and a sign; written in decimal, no other int32_t
// is longer.
void FitDuration(QLineEdit* edit) {
    FitWidth(edit, ui::DurationText(std::numeric_limits<int32_t>::min()));
}
}  // namespace

CTrigCondition::CTrigCondition(int unit, const shell::LanguageTable& language, const SignalTable& table,
                               QWidget* parent)
    : QGroupBox(parent), table_(table) {
    // The unit is a row number in both text tables, so it is brought into range before the first
    // lookup: -1 becomes 0, and kTriggerUnits becomes the last unit.
    unit = std::clamp(unit, 0, kTriggerUnits - 1);
    setTitle(Text(language, unit, 0));
    auto* grid = new QGridLayout(this);
    // Makes one condition's row: the check box in column 0 and a box for its controls in column 1.
    // Check and box are passed by reference, so the members are set here. The returned layout
    // belongs to the box, and whatever is put in it is shown and hidden with the box.
    auto block = [&](QCheckBox*& check, QWidget*& box, int textIndex, int row) {
        check = new QCheckBox(Text(language, unit, textIndex), this);
        box = new QWidget(this);
        grid->addWidget(check, row, 0, Qt::AlignTop);
        grid->addWidget(box, row, 1);
        // clicked comes from the user only, not from setChecked. ApplyChecks can therefore untick
        // a box without calling itself again, and Load has to call it by hand.
        connect(check, &QCheckBox::clicked, this, &CTrigCondition::ApplyChecks);
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        return l;
    };
    QHBoxLayout* l = block(data_, dataBox_, 1, 0);
    dataBus_ = new QComboBox(dataBox_);
    dataCompare_ = new QComboBox(dataBox_);
    dataMax_ = new QLineEdit(dataBox_);
    dataMin_ = new QLineEdit(dataBox_);
    FitValue(dataMax_);
    FitValue(dataMin_);
    ui::FillTextList(dataCompare_, language, kTextCompare, kCompareModeCount, 0);
    l->addWidget(new QLabel(Text(language, unit, 2), dataBox_));
    l->addWidget(dataBus_);
    l->addWidget(dataCompare_);
    l->addWidget(new QLabel("Max", dataBox_));
    l->addWidget(dataMax_);
    l->addWidget(new QLabel("Min", dataBox_));
    l->addWidget(dataMin_);

    // `l` now means the duration row; what is added from here on no longer goes to the data row.
    l = block(duration_, durationBox_, 3, 1);
    durationCompare_ = new QComboBox(durationBox_);
    durationUnit_ = new QComboBox(durationBox_);
    durationMax_ = new QLineEdit(durationBox_);
    durationMin_ = new QLineEdit(durationBox_);
    FitDuration(durationMax_);
    FitDuration(durationMin_);
    ui::FillTextList(durationCompare_, language, kTextCompare, kCompareModeCount, 0);
    // The place in this list is the stored durationUnit, 0 for samples and 1 for ns, so the order
    // must not change.
    durationUnit_->addItems({"samples", "ns"});
    l->addWidget(new QLabel(Text(language, unit, 4), durationBox_));
    l->addWidget(durationCompare_);
    l->addWidget(durationUnit_);
    l->addWidget(new QLabel("Max", durationBox_));
    l->addWidget(durationMax_);
    l->addWidget(new QLabel("Min", durationBox_));
    l->addWidget(durationMin_);

    l = block(edge_, edgeBox_, 5, 2);
    edgeSignal_ = new QComboBox(edgeBox_);
    edgeType_ = new QComboBox(edgeBox_);
    ui::FillTextList(edgeType_, language, kTextEdgeType, kEdgeTypeCount, 0);
    l->addWidget(new QLabel(Text(language, unit, 6), edgeBox_));
    l->addWidget(edgeSignal_);
    l->addWidget(new QLabel(Text(language, unit, 7), edgeBox_));
    l->addWidget(edgeType_);
    l->addStretch();

    l = block(relative_, relativeBox_, 8, 3);
    relativePosition_ = new QComboBox(relativeBox_);
    relativeBus_ = new QComboBox(relativeBox_);
    relativeValue_ = new QLineEdit(relativeBox_);
    FitValue(relativeValue_);
    // Load and Store use the index in this list as relativePosition, and ApplyChecks selects
    // kRelativeCurrent as an index, so the entries must follow the order of those values.
    ui::FillTextList(relativePosition_, language, kTextRelative, kRelativePositionCount, 0);
    l->addWidget(new QLabel(Text(language, unit, 9), relativeBox_));
    l->addWidget(relativePosition_);
    l->addWidget(new QLabel(Text(language, unit, 10), relativeBox_));
    l->addWidget(relativeBus_);
    l->addWidget(new QLabel("=", relativeBox_));
    l->addWidget(relativeValue_);
    l->addStretch();
}

// Fills the values first and the ticks next, then lets ApplyChecks settle what is shown. The bus
// and signal lists are filled anew from the table at each call.
void CTrigCondition::Load(const TriggerSetting& s, const TriggerUnitSelection& sel) {
    ui::FillTriggerBuses(dataBus_, table_, sel.dataBusId);
    // An index past the end would leave the list with nothing chosen, and Store would then write
    // -1 as 255. The clamp gives the last mode instead; the other lists set by index are guarded
    // in the same way.
    dataCompare_->setCurrentIndex(std::clamp<int>(s.dataCompare, 0, kCompareModeCount - 1));
    dataMax_->setText(Q(ui::ValueText(s.dataMax)));
    dataMin_->setText(Q(ui::ValueText(s.dataMin)));
    durationCompare_->setCurrentIndex(std::clamp<int>(s.durationCompare, 0, kCompareModeCount - 1));
    durationUnit_->setCurrentIndex(std::clamp(sel.durationUnit, 0, 1));
    durationMax_->setText(Q(ui::DurationText(sel.durationLimitMax)));
    durationMin_->setText(Q(ui::DurationText(sel.durationLimitMin)));
    ui::FillTriggerSignals(edgeSignal_, table_, s.edgeSignal);
    edgeType_->setCurrentIndex(std::clamp(s.edgeType, 0, kEdgeTypeCount - 1));
    relativePosition_->setCurrentIndex(std::clamp<int>(s.relativePosition, 0, kRelativePositionCount - 1));
    ui::FillTriggerBuses(relativeBus_, table_, sel.relativeBusId);
    relativeValue_->setText(Q(ui::ValueText(s.relativeValue)));
    data_->setChecked(s.dataEnable != 0);
    duration_->setChecked(s.durationEnable != 0);
    edge_->setChecked(s.edgeEnable != 0);
    relative_->setChecked(s.relativeEnable != 0);
    // Also settles a setting that has duration on but data off: the duration tick is dropped here,
    // and the next Store writes durationEnable as 0.
    ApplyChecks();
}

// Brings the rows in line with the ticks, after a click and at the end of Load. The duration tick
// is settled before the boxes are shown or hidden, so unticking Data hides both rows in one pass,
// and ticking Duration while Data is off is undone at once.
void CTrigCondition::ApplyChecks() {
    // A duration needs a bus value.
    if (!data_->isChecked()) duration_->setChecked(false);
    dataBox_->setVisible(data_->isChecked());
    durationBox_->setVisible(duration_->isChecked());
    edgeBox_->setVisible(edge_->isChecked());
    relativeBox_->setVisible(relative_->isChecked());
    // Without an edge the position goes back to kRelativeCurrent and is locked. The earlier choice
    // is not kept: ticking Edge again only unlocks the list.
    if (!edge_->isChecked()) relativePosition_->setCurrentIndex(kRelativeCurrent);
    relativePosition_->setEnabled(edge_->isChecked());
}

// Looks at hidden fields too, because Store reads all five whatever is ticked. Unreadable text in
// a condition that is off is therefore reported as well.
QLineEdit* CTrigCondition::UnreadField() const {
    for (QLineEdit* edit : {dataMax_, dataMin_, durationMax_, durationMin_, relativeValue_})
        if (Unread(edit)) return edit;
    return nullptr;
}

// Values are written for conditions that are off too, so they are still there when the condition
// is ticked after a later Load. Call UnreadField first, as nothing here reports unreadable text.
void CTrigCondition::Store(TriggerSetting& s, TriggerUnitSelection& sel) const {
    s.dataEnable = data_->isChecked() ? 1 : 0;
    sel.dataBusId = ui::ChosenTriggerBus(dataBus_, table_);
    s.dataCompare = static_cast<uint8_t>(dataCompare_->currentIndex());
    s.dataMax = Parse(dataMax_);
    s.dataMin = Parse(dataMin_);
    s.durationEnable = duration_->isChecked() ? 1 : 0;
    s.durationCompare = static_cast<uint8_t>(durationCompare_->currentIndex());
    sel.durationUnit = durationUnit_->currentIndex();
    // Parse gives 64 bits and the limit keeps the low 32 as a signed number: a parsed 4294967295
    // is stored as -1.
    sel.durationLimitMax = static_cast<int32_t>(Parse(durationMax_));
    sel.durationLimitMin = static_cast<int32_t>(Parse(durationMin_));
    s.edgeEnable = edge_->isChecked() ? 1 : 0;
    s.edgeSignal = ui::ChosenTriggerSignal(edgeSignal_);
    s.edgeType = edgeType_->currentIndex();
    s.relativeEnable = relative_->isChecked() ? 1 : 0;
    s.relativePosition = static_cast<uint8_t>(relativePosition_->currentIndex());
    sel.relativeBusId = ui::ChosenTriggerBus(relativeBus_, table_);
    s.relativeValue = Parse(relativeValue_);
}
