// SPDX-License-Identifier: GPL-3.0-or-later
// The generated settings dialog of a sigrok decoder.
#include "ui/decode/CSigrokSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <climits>

#include "base/NumberText.h"
#include "base/SignalTable.h"
#include "language/LanguageTable.h"
#include "ui/decode/DialogButtons.h"
#include "ui/language/DialogText.h"

namespace {

// Builds a settings form at run time from a decoder's declared channels, options and annotation
// rows, and turns the filled form back into a SigrokLayer. The constructor creates one field per
// declaration and appends it to a vector in the same order as info_, and Layer walks both by the
// same index, so the two orders must stay equal. Ok goes through Confirm, which builds a layer and
// accepts the dialog only when each required channel has a signal.
constexpr int kTextChannels = 30805;
constexpr int kTextOptions = 30806;
constexpr int kTextStackOn = 30802;
constexpr int kTextNoSignal = 30804;
constexpr int kTextChannelMissing = 30808;
constexpr int kTextRowsShown = 31001;
constexpr int kScreenReserve = 140;  // the title bar, the buttons and the margins
constexpr int kLeastSettingsHeight = 200;
constexpr int kRealDecimals = 6;
constexpr double kRealRange = 1e12;

// Without a precision argument std::to_chars writes the shortest text that reads back as the same
// double, with a point whatever the locale: 2.5 gives "2.5".
std::string RealText(double v) {
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

// A stored value read whole, the point or a comma alike; one that is no number (a hand-edited
// "1,5" for a whole number, "abc") shows the decoder's default rather than a part of it.
double RealValue(const std::string& text, const std::string& fallback) {
    if (const auto v = shell::ParseDecimalText(text)) return *v;
    return shell::ParseDecimalText(fallback).value_or(0.0);
}

// Tries the stored text first and the default second, taking a string only if from_chars consumes
// all of it. "12" gives 12, while "1,5" stops at the comma and moves on to the default. Empty text
// and numbers too large for long long are passed over the same way, and 0 remains when neither
// string works.
long long IntegerValue(const std::string& text, const std::string& fallback) {
    for (const std::string* t : {&text, &fallback}) {
        long long v = 0;
        const char* end = t->data() + t->size();
        const auto [ptr, ec] = std::from_chars(t->data(), end, v);
        if (ec == std::errc() && ptr == end && !t->empty()) return v;
    }
    return 0;
}

QString Label(const std::string& name, const std::string& description) {
    if (description.empty() || description == name) return QString::fromStdString(name);
    return QString::fromStdString(name + " (" + description + ")");
}

}  // namespace

// The info parameter is moved into info_, so the body must read info_ and not info. The layer and
// the stack names are only read here to preset the fields, but language is kept by reference and
// must outlive the dialog, since Confirm uses it.
CSigrokSetupDlg::CSigrokSetupDlg(const shell::LanguageTable& language, SigrokDecoderInfo info,
                                 const SigrokLayer& current, const std::vector<std::string>& stacks,
                                 QWidget* parent)
    : QDialog(parent),
      language_(language),
      info_(std::move(info)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    setWindowTitle(QString::fromStdString(info_.longName + " (" + info_.id + ")"));
    ok_->setText(ui::ControlText(language, 10045, "Ok"));
    cancel_->setText(ui::ControlText(language, 10046, "Cancel"));
    auto* outer = new QVBoxLayout(this);
    // Created without a parent because the scroll area takes ownership of it in setWidget below.
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* about = new QLabel(QString::fromStdString(info_.description), this);
    about->setWordWrap(true);
    layout->addWidget(about);

    // With no stacks the list is never created and stackOn_ stays null, which StackChoice reports
    // as -1.
    if (!stacks.empty()) {
        auto* form = new QFormLayout;
        stackOn_ = new QComboBox(this);
        stackOn_->setObjectName("stackOn");
        for (const auto& s : stacks) stackOn_->addItem(QString::fromStdString(s));
        form->addRow(QString::fromStdString(language.TextOrEnglish(kTextStackOn)), stackOn_);
        layout->addLayout(form);
    }
    if (!info_.channels.empty()) {
        auto* box = new QGroupBox(QString::fromStdString(language.TextOrEnglish(kTextChannels)), this);
        auto* form = new QFormLayout(box);
        for (const auto& c : info_.channels) {
            auto* list = new QComboBox(box);
            list->setObjectName(QString::fromStdString("channel:" + c.id));
            // The first entry carries an empty string as its data, which is how Layer recognises
            // an unassigned channel.
            list->addItem(QString::fromStdString(language.TextOrEnglish(kTextNoSignal)), QString());
            for (int position = 0; position < kSignalCount; ++position) {
                // The entries follow the display order, but each holds its signal's default name
                // as data. The preset below and Layer work with that name, so neither depends on
                // the position in the list.
                const std::string name = DefaultSignalName(DisplayToSignal(position));
                list->addItem(QString::fromStdString(name), QString::fromStdString(name));
            }
            if (const auto given = SigrokAssignment(current, c.id)) {
                const int signal = ParseSigrokSignal(*given);
                // A negative result means the stored text named no signal, and the list then stays
                // on its first entry.
                if (signal >= 0)
                    list->setCurrentIndex(list->findData(QString::fromStdString(DefaultSignalName(signal))));
            }
            // The star marks a channel that Confirm insists on.
            form->addRow(Label(c.name, c.description) + (c.optional ? "" : " *"), list);
            // Must be appended once per channel and in this order, as Layer pairs
            // channelFields_[k] with info_.channels[k].
            channelFields_.push_back(list);
        }
        layout->addWidget(box);
    }
    if (!info_.options.empty()) {
        auto* box = new QGroupBox(QString::fromStdString(language.TextOrEnglish(kTextOptions)), this);
        auto* form = new QFormLayout(box);
        for (const auto& o : info_.options) {
            const std::string value = SigrokAssignment(current, o.id).value_or(o.defaultValue);
            QWidget* field = nullptr;
            if (!o.choices.empty()) {
                auto* list = new QComboBox(box);
                for (const auto& c : o.choices) list->addItem(QString::fromStdString(c));
                const auto at = std::find(o.choices.begin(), o.choices.end(), value);
                // A value that is not among the choices selects the first one.
                list->setCurrentIndex(at == o.choices.end() ? 0 : static_cast<int>(at - o.choices.begin()));
                field = list;
            } else if (o.type == SigrokOptionType::kInteger) {
                auto* spin = new QSpinBox(box);
                // The range has to be widened before the value is set, because a spin box limits
                // its value to the range and starts with 0 to 99.
                spin->setRange(INT_MIN, INT_MAX);
                // Limited while still a long long, so the cast to int cannot overflow: 3000000000
                // becomes 2147483647.
                spin->setValue(static_cast<int>(
                    std::clamp<long long>(IntegerValue(value, o.defaultValue), INT_MIN, INT_MAX)));
                field = spin;
            } else if (o.type == SigrokOptionType::kReal) {
                auto* spin = new QDoubleSpinBox(box);
                // The decimals come first because the box rounds both its range and its value to
                // them; with the default of two, 0.125 would lose its last digit.
                spin->setDecimals(kRealDecimals);
                spin->setRange(-kRealRange, kRealRange);
                spin->setValue(RealValue(value, o.defaultValue));
                field = spin;
            } else {
                field = new QLineEdit(QString::fromStdString(value), box);
            }
            // Set in one place for all four kinds of field, so each option can be found by its id
            // whatever widget it got.
            field->setObjectName(QString::fromStdString("option:" + o.id));
            form->addRow(QString::fromStdString(o.description.empty() ? o.id : o.description), field);
            optionFields_.push_back(field);
        }
        layout->addWidget(box);
    }
    // Every row the decoder declares, checked while it is drawn and listed; two columns, as
    // a decoder of two lines declares its rows twice (uart: ten).
    auto* rows = new QGroupBox(QString::fromStdString(language.TextOrEnglish(kTextRowsShown)), this);
    auto* rowLayout = new QGridLayout(rows);
    // Half the rows, rounded up, fill the left column first. Five rows give (5 + 1) / 2 = 3 per
    // column, so k = 3 lands at row 3 % 3 = 0 of column 3 / 3 = 1. The lower bound of 1 keeps the
    // divisor from being zero.
    const int rowsPerColumn = std::max(1, (static_cast<int>(info_.rows.size()) + 1) / 2);
    for (const auto& r : info_.rows) {
        auto* check =
            new QCheckBox(QString::fromStdString(r.description.empty() ? r.id : r.description), rows);
        check->setObjectName(QString::fromStdString("row:" + r.id));
        check->setChecked(SigrokRowShown(current, r.id));
        const int k = static_cast<int>(rowFields_.size());
        rowLayout->addWidget(check, k % rowsPerColumn, k / rowsPerColumn);
        rowFields_.push_back(check);
    }
    layout->addWidget(rows);

    // As tall as the settings, up to what the screen leaves beside the title and the buttons;
    // a decoder with more settings than that scrolls them.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("settings");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    // Measured only after all the groups are in the layout, otherwise the hint would miss the
    // later ones.
    const QSize wanted = body->sizeHint();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() - kScreenReserve : wanted.height();
    // On a screen with 768 usable pixels the room is 768 - 140 = 628, so a 900 pixel form gets 628
    // and scrolls, while a 400 pixel form gets 400. The room never counts as less than
    // kLeastSettingsHeight.
    scroll->setMinimumHeight(std::min(wanted.height(), std::max(kLeastSettingsHeight, room)));
    // The width of the vertical bar is added because the horizontal bar is off: without it, a bar
    // that appears would cover part of the fields with no way to scroll sideways.
    scroll->setMinimumWidth(wanted.width() + scroll->verticalScrollBar()->sizeHint().width());
    outer->addWidget(scroll);
    outer->addLayout(ui::OkCancelRow(this, ok_, cancel_));
    // Connected to Confirm and not to accept, so that a missing channel can keep the dialog open.
    connect(ok_, &QPushButton::clicked, this, &CSigrokSetupDlg::Confirm);
}

// Reads the widgets afresh on each call and changes nothing, so it serves both Confirm and a
// caller after the dialog closes. Channels and options share one assignments list, channels first.
SigrokLayer CSigrokSetupDlg::Layer() const {
    SigrokLayer layer;
    layer.decoder = info_.id;
    for (std::size_t k = 0; k < info_.channels.size(); ++k) {
        // The static cast holds because the constructor puts nothing but combo boxes into
        // channelFields_.
        const auto* list = static_cast<QComboBox*>(channelFields_[k]);
        const QString signal = list->currentData().toString();
        if (!signal.isEmpty()) layer.assignments.emplace_back(info_.channels[k].id, signal.toStdString());
    }
    for (std::size_t k = 0; k < info_.options.size(); ++k) {
        const SigrokOptionInfo& o = info_.options[k];
        QWidget* field = optionFields_[k];
        std::string value;
        // The widget's type decides how it is read, so a new kind of option field needs its own
        // branch here; otherwise its value would stay empty.
        if (auto* list = qobject_cast<QComboBox*>(field))
            value = list->currentText().toStdString();
        else if (auto* spin = qobject_cast<QSpinBox*>(field))
            value = std::to_string(spin->value());
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(field))
            value = RealText(real->value());
        else if (auto* edit = qobject_cast<QLineEdit*>(field))
            value = edit->text().toStdString();
        // Options left at their default are omitted, and the constructor fills in defaultValue
        // again when it finds no assignment.
        if (value != o.defaultValue) layer.assignments.emplace_back(o.id, value);
    }
    // Rows are recorded by absence: only unchecked ones are stored, so a layer with no hidden rows
    // shows them all.
    for (std::size_t k = 0; k < info_.rows.size(); ++k)
        if (!rowFields_[k]->isChecked()) layer.hiddenRows.push_back(info_.rows[k].id);
    return layer;
}

int CSigrokSetupDlg::StackChoice() const {
    return stackOn_ ? stackOn_->currentIndex() : -1;
}

// Checks the layer that would be handed out rather than the widgets, so the rule for an unassigned
// channel lives in Layer alone. It stops at the first required channel without a signal, names it
// in a message and leaves the dialog open with its entries intact.
void CSigrokSetupDlg::Confirm() {
    const SigrokLayer layer = Layer();
    for (const auto& c : info_.channels)
        if (!c.optional && !SigrokAssignment(layer, c.id)) {
            QString text = QString::fromStdString(language_.TextOrEnglish(kTextChannelMissing));
            ui::ShowDialogMessage(this, text.arg(QString::fromStdString(c.name)));
            return;
        }
    accept();
}
