// SPDX-License-Identifier: GPL-3.0-or-later
// Find by trigger condition and pulse statistics in the window.
#include "ui/shell/FindTools.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/ExportFile.h"
#include "base/SignalTable.h"
#include "decode/MeasurementFormat.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/TriggerSearch.h"
#include "language/LanguageTable.h"
#include "ui/display/CLAView.h"
#include "ui/display/WaveformWindow.h"
#include "ui/shell/FrameHost.h"
#include "ui/shell/MenuBarTexts.h"
#include "ui/trigger/CTriggerSetupDlg.h"

namespace {

// Texts of these additions (the built-in English table holds them; a language file may too).
constexpr int kTextFindWhat = 30402;
constexpr int kTextFindNext = 30403;
constexpr int kTextFindPrevious = 30404;
constexpr int kTextStatistics = 30405;
constexpr int kTextFoundPlaces = 30406;
// The count of hits goes into this text through arg(), so a translation must keep its %1
// placeholder. kTextSample needs one as well, for the sample number.
constexpr int kTextPlacesFound = 30407;
constexpr int kTextStatisticsTitle = 30408;
constexpr int kTextWholeCapture = 30409;
constexpr int kTextBetweenMarks = 30410;
constexpr int kTextHighWidths = 30411;
constexpr int kTextLowWidths = 30412;
constexpr int kTextPeriods = 30413;
constexpr int kTextSavePicture = 30414;
constexpr int kTextSaveCsv = 30415;
constexpr int kTextPngFilter = 30416;
constexpr int kTextSample = 30417;
constexpr int kTextHigh = 30418;
constexpr int kTextLow = 30419;
constexpr int kTextPeriod = 30420;
constexpr int kTextFrequency = 30421;
constexpr int kTextDuty = 30422;
constexpr int kTextCsvFilter = 30017;
constexpr int kTextSamples = 30904;  // the pointer readout's word after a count of samples
constexpr int kTextMin = 30906;
constexpr int kTextMean = 30907;
constexpr int kTextMax = 30908;

constexpr int kHistogramBins = 24;
// Pixels left free at the left, right and bottom of the plot; half as much is left at the top,
// where the tallest bar's count is written.
constexpr int kMargin = 28;
const QColor kBar(0, 160, 230);
const QColor kBarHighlight(255, 200, 0);

QString Tr(const CLADoc& doc, int id) {
    return QString::fromStdString(doc.AdditionText(id));
}

// The action gets no text here: FindTools::ApplyLanguage sets it, and sets it again after a
// language change.
void Append(QMenu* menu, QAction* added) {
    added->setProperty(kOwnTextProperty, true);
    menu->addAction(added);
}

// Six significant digits, with a decimal point whatever the locale: 0.5 gives "0.5" and 1234567
// gives "1.23457e+06". to_chars writes no terminating zero, so the length is taken from the end
// pointer.
QString Figure(double v) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return error == std::errc() ? QString::fromLatin1(buffer, static_cast<int>(end - buffer)) : QString("0");
}

// A width in samples as a time at the period (seconds), or in samples without one.
QString Width(const CLADoc& doc, double samples, double period) {
    // A period of zero or less means there is no time base, so the bare count of samples is shown
    // with its word.
    if (period <= 0) return Figure(samples) + " " + Tr(doc, kTextSamples);
    QString t = QString::fromStdString(FormatTime(samples * period));
    if (t.startsWith('+')) t.remove(0, 1);  // a width, not a time from the trigger
    return t;
}

// One line of the figures: the count, then minimum, mean, maximum and deviation. With a count of
// zero the line ends after "name: 0", since there are no values to describe.
QString SpreadLine(const CLADoc& doc, const QString& name, const Spread& s, double period) {
    QString line = name + QString(": %1").arg(s.count);
    if (s.count)
        line += QString("   %1 %2   %3 %4   %5 %6   σ %7")
                    .arg(Tr(doc, kTextMin), Width(doc, s.min, period), Tr(doc, kTextMean),
                         Width(doc, s.mean, period), Tr(doc, kTextMax), Width(doc, s.max, period),
                         Width(doc, s.stddev, period));
    return line;
}

}  // namespace

// ---- the histogram ----

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(300, 140);
}

// The unit is put directly behind both axis labels, so it must bring its own leading space, as in
// " ns".
void HistogramView::SetHistogram(const ::Histogram& histogram, const QString& unit) {
    histogram_ = histogram;
    unit_ = unit;
    update();
}

// Draw and BarAt both take their geometry from here, so a click lands on the bar that was painted.
// A widget of 300 x 140 gives a plot at (28, 14) of 244 x 98, which leaves 28 pixels below for the
// axis labels.
QRect HistogramView::Plot(QSize size) const {
    return QRect(kMargin, kMargin / 2, size.width() - 2 * kMargin, size.height() - kMargin - kMargin / 2);
}

// The bar whose column holds x, or -1 outside the plot or without bins. With 24 bins on a plot 244
// wide starting at 28, x = 150 gives 122 * 24 / 244 = 12. Only x counts, so a click above a low
// bar still selects it.
int HistogramView::BarAt(int x) const {
    const QRect plot = Plot(size());
    if (histogram_.bins.empty() || x < plot.left() || x > plot.right()) return -1;
    const int bar = static_cast<int>((x - plot.left()) * static_cast<long long>(histogram_.bins.size()) /
                                     std::max(1, plot.width()));
    return std::clamp(bar, 0, static_cast<int>(histogram_.bins.size()) - 1);
}

void HistogramView::Draw(QPainter& p, QSize size) const {
    // Picture() hands over an image with uninitialised pixels, so the whole area must be filled
    // before anything else is drawn.
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QRect plot = Plot(size);
    p.setPen(Qt::black);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (histogram_.bins.empty()) return;
    // Starting at 1 keeps the height division below valid when every bin is empty.
    std::size_t tallest = 1;
    for (const auto& b : histogram_.bins) tallest = std::max(tallest, b.size());
    const int n = static_cast<int>(histogram_.bins.size());
    for (int i = 0; i < n; ++i) {
        // Both edges are computed from the bar's index instead of adding up a rounded width, so
        // the rounding error does not grow along the axis. With 24 bins on 244 pixels, bar 1 runs
        // from offset 10 to 20 and is painted 8 pixels wide, leaving a gap on each side.
        const int x0 = plot.left() + i * plot.width() / n;
        const int x1 = plot.left() + (i + 1) * plot.width() / n;
        const auto count = static_cast<double>(histogram_.bins[static_cast<std::size_t>(i)].size());
        // Heights are relative to the fullest bin: 3 pulses against a tallest of 12 on 98 pixels
        // give 24.5, rounded to 25. A very small share rounds to 0 and is not painted, though its
        // column still answers clicks.
        const int h = static_cast<int>(std::lround(count / static_cast<double>(tallest) * plot.height()));
        if (h > 0) p.fillRect(QRect(x0 + 1, plot.bottom() - h + 1, std::max(1, x1 - x0 - 2), h), kBar);
    }
    p.drawText(QRect(0, plot.bottom() + 2, size.width(), kMargin - 2), Qt::AlignLeft | Qt::AlignVCenter,
               QString(" %1").arg(Figure(histogram_.min)) + unit_);
    p.drawText(QRect(0, plot.bottom() + 2, size.width() - 2, kMargin - 2), Qt::AlignRight | Qt::AlignVCenter,
               Figure(histogram_.max) + unit_ + " ");
    p.drawText(QRect(plot.left(), 0, plot.width(), kMargin / 2), Qt::AlignLeft | Qt::AlignBottom,
               QString::number(tallest));
}

// Used for painting as well as for saving, so the saved picture has the size and content of the
// widget on the screen.
QImage HistogramView::Picture() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    Draw(p, size());
    return image;
}

void HistogramView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Picture());
}

void HistogramView::mousePressEvent(QMouseEvent* event) {
    const int bar = BarAt(static_cast<int>(event->position().x()));
    if (bar >= 0) Q_EMIT BarClicked(bar);
}

// ---- the statistics dialog ----

StatisticsDialog::StatisticsDialog(CLADoc& doc, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      signal_(new QComboBox(this)),
      range_(new QComboBox(this)),
      series_(new QComboBox(this)),
      figures_(new QLabel(this)),
      histogram_(new HistogramView(this)) {
    setWindowTitle(Tr(doc, kTextStatisticsTitle));
    // The signal's number travels as the item's data, and Recount reads that rather than the name,
    // which need not be unique.
    for (int s = 0; s < kSignalCount; ++s)
        signal_->addItem(QString::fromStdString(doc.signalTable.signals[static_cast<std::size_t>(s)].name),
                         s);
    // Recount tests for index 1 to mean "between the marks", and it maps the series entries by
    // position too, so the order of these addItem calls must match it.
    range_->addItem(Tr(doc, kTextWholeCapture));
    range_->addItem(Tr(doc, kTextBetweenMarks));
    series_->addItem(Tr(doc, kTextHighWidths));
    series_->addItem(Tr(doc, kTextLowWidths));
    series_->addItem(Tr(doc, kTextPeriods));
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* savePicture = new QPushButton(Tr(doc, kTextSavePicture), this);
    auto* saveCsv = new QPushButton(Tr(doc, kTextSaveCsv), this);
    auto* form = new QFormLayout;
    form->addRow(signal_);
    form->addRow(range_);
    form->addRow(series_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(savePicture);
    buttons->addWidget(saveCsv);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(figures_);
    layout->addWidget(histogram_, 1);
    layout->addLayout(buttons);
    // Connected only after the boxes are filled: the first item added to an empty box changes its
    // current index and would run Recount on half-built choices. The call at the end of the
    // constructor does the first count instead.
    for (QComboBox* box : {signal_, range_, series_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Recount(); });
    connect(histogram_, &HistogramView::BarClicked, this, [this](int bar) {
        // An empty bar comes back as {0, 0}; the comparison keeps it from causing a jump.
        const auto [first, end] = NextPulseOfBar(bar);
        if (end > first) Q_EMIT PulseRequested(first, end);
    });
    connect(savePicture, &QPushButton::clicked, this, &StatisticsDialog::SavePicture);
    connect(saveCsv, &QPushButton::clicked, this, &StatisticsDialog::SaveCsv);
    Recount();
}

// Rebuilds everything the dialog shows from the document's current capture and the three boxes.
// The capture, period and series are kept in members, so the CSV and the bar clicks refer to the
// same count as the figures on display.
void StatisticsDialog::Recount() {
    capture_ = doc_.ShownCapture();
    period_ = doc_.TimePeriodOf(capture_);
    std::int64_t from = 0, to = capture_.SampleCount();
    // The first two marks in the list bound the range, in either order: positions 900 and 200 give
    // 200 to 900. With fewer than two marks the whole capture is counted.
    if (range_->currentIndex() == 1 && doc_.marks.marks.size() >= 2) {
        from = doc_.marks.marks[0].position;
        to = doc_.marks.marks[1].position;
        if (from > to) std::swap(from, to);
    }
    const int signal = signal_->currentData().toInt();
    const PulseStatistics s = SignalStatistics(capture_, signal, from, to);
    // In the order of the entries in series_. The clamp also covers the index -1 of a box without
    // a selection.
    const SeriesKind kinds[] = {SeriesKind::kHighWidths, SeriesKind::kLowWidths, SeriesKind::kPeriods};
    shown_ = SeriesOf(s, kinds[std::clamp(series_->currentIndex(), 0, 2)]);
    QStringList lines;
    lines << SpreadLine(doc_, Tr(doc_, kTextHigh), s.high, period_)
          << SpreadLine(doc_, Tr(doc_, kTextLow), s.low, period_)
          << SpreadLine(doc_, Tr(doc_, kTextPeriod), s.periods, period_);
    // The mean is in samples, so it is multiplied by the period first: 1000 samples at 1e-8 s make
    // 1e-5 s, shown as 100000 Hz. The count is tested because without a period there is no mean to
    // divide by.
    if (s.periods.count && period_ > 0)
        lines << Tr(doc_, kTextFrequency) + QString(": %1 Hz").arg(Figure(1.0 / (s.periods.mean * period_)));
    // The duty values are fractions, hence the factor of 100. A percent sign followed by a space
    // is no placeholder for arg() and stays in the text.
    if (s.duty.count)
        lines << Tr(doc_, kTextDuty) + QString(": %1 %2 %   %3 %4 %   %5 %6 %")
                                           .arg(Tr(doc_, kTextMin), Figure(100 * s.duty.min),
                                                Tr(doc_, kTextMean), Figure(100 * s.duty.mean),
                                                Tr(doc_, kTextMax), Figure(100 * s.duty.max));
    figures_->setText(lines.join('\n'));
    ::Histogram h = MakeHistogram(shown_.values, kHistogramBins);
    // Only the two axis limits become nanoseconds: 5 samples at 1e-8 s turn into 50. The bins hold
    // indexes into the series and are unaffected.
    if (period_ > 0) {
        h.min *= period_ * 1e9;
        h.max *= period_ * 1e9;
    }
    histogram_->SetHistogram(h, period_ > 0 ? QString(" ns") : " " + Tr(doc_, kTextSamples));
    // The position within a bar belongs to the old bins, so the next click must begin with the
    // first pulse of its bar again.
    lastBar_ = -1;
}

// Repeated clicks on one bar walk through its pulses and wrap round: members {4, 9} give 4, 9, 4.
// Returns the pulse's first sample and the sample just after it, or {0, 0} for an invalid or empty
// bar.
std::pair<std::int64_t, std::int64_t> StatisticsDialog::NextPulseOfBar(int bar) {
    const auto& bins = histogram_->Data().bins;
    if (bar < 0 || bar >= static_cast<int>(bins.size())) return {0, 0};
    const auto& members = bins[static_cast<std::size_t>(bar)];
    if (members.empty()) return {0, 0};
    // Must be worked out before lastBar_ is overwritten, because the comparison decides between
    // going on and starting anew.
    lastInBar_ = bar == lastBar_ ? (lastInBar_ + 1) % members.size() : 0;
    lastBar_ = bar;
    const std::size_t i = members[lastInBar_];
    const std::int64_t first = shown_.firstSamples[i];
    // The value is the length in samples, so a pulse at 120 with value 8 gives {120, 128}.
    return {first, first + static_cast<std::int64_t>(shown_.values[i])};
}

// The series currently shown, one row per pulse. A pulse of 8 samples at sample 120 with a period
// of 1e-8 s becomes "0,120,8,8e-08". The header does not follow the chosen language.
std::string StatisticsDialog::SeriesCsv() const {
    std::string csv = "index,first sample,samples,seconds\r\n";
    for (std::size_t i = 0; i < shown_.values.size(); ++i) {
        char seconds[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double. It ignores the locale, so a decimal comma can never split the column.
        const auto [end, error] =
            std::to_chars(seconds, seconds + sizeof seconds, shown_.values[i] * period_);
        csv += std::to_string(i) + "," + std::to_string(shown_.firstSamples[i]) + "," +
               std::to_string(static_cast<long long>(shown_.values[i])) + "," +
               (error == std::errc() ? std::string(seconds, end) : std::string("0")) + "\r\n";
    }
    return csv;
}

void StatisticsDialog::SavePicture() {
    if (!doc_.prompts) return;
    const auto path = doc_.prompts->ChooseSaveFile(Tr(doc_, kTextSavePicture).toStdString(), "png",
                                                   doc_.Text(kTextPngFilter));
    // No path means that no file was chosen, so the command ends without a message.
    if (!path) return;
    const QImage picture = histogram_->Picture();
    if (!picture.save(QString::fromStdString(*path), "PNG"))
        doc_.prompts->ShowMessage(doc_.Text(kTextCouldNotSave) + " " + *path);
}

void StatisticsDialog::SaveCsv() {
    if (!doc_.prompts) return;
    const auto path =
        doc_.prompts->ChooseSaveFile(Tr(doc_, kTextSaveCsv).toStdString(), "csv", doc_.Text(kTextCsvFilter));
    if (!path) return;
    const std::string csv = SeriesCsv();
    std::string reason;
    // WriteWhole supplies the reason for a failure, which is shown behind the general text.
    if (!ExportFile::WriteWhole(*path, reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size(), reason))
        doc_.prompts->ShowMessage(doc_.Text(kTextCouldNotSave) + " " + reason);
}

// ---- the frame's entries ----

FindTools::FindTools(FrameHost& host, CLADoc& doc, shell::LanguageTable& language)
    : QObject(&host.Window()),
      frame_(host),
      doc_(doc),
      language_(language),
      find_(new QAction(this)),
      next_(new QAction(this)),
      previous_(new QAction(this)),
      statistics_(new QAction(this)),
      dock_(new QDockWidget(&host.Window())),
      list_(new QListWidget),
      count_(new QLabel(&host.Window())) {
    QMainWindow& frame = host.Window();
    next_->setShortcut(QKeySequence(Qt::Key_F3));
    previous_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    // Qt lets an action's shortcut work only once the action belongs to a widget, so this step
    // also brings F3 and Shift+F3 to life. The entries go into whichever menu holds Auto Set.
    if (QMenu* analyzer = MenuOf(frame, host.Action(shell::MenuCommand::kAutoSet))) {
        analyzer->addSeparator();
        for (QAction* a : {find_, next_, previous_, statistics_}) Append(analyzer, a);
    }
    // Qt's saveState and restoreState recognise a dock by its object name, so it stays fixed while
    // the title changes with the language.
    dock_->setObjectName("FoundPlacesBar");
    // The list was created without a parent; the dock takes ownership of it here.
    dock_->setWidget(list_);
    dock_->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock_);
    dock_->hide();
    frame.statusBar()->addPermanentWidget(count_);
    connect(find_, &QAction::triggered, this, [this] { Find(); });
    connect(next_, &QAction::triggered, this, [this] { Step(true); });
    connect(previous_, &QAction::triggered, this, [this] { Step(false); });
    connect(statistics_, &QAction::triggered, this, [this] { ShowStatistics(); });
    connect(list_, &QListWidget::itemActivated, this, [this] { JumpTo(list_->currentRow()); });
    if (CLAView* view = host.View())
        connect(this, &FindTools::JumpRequested, view->Waveform(), &WaveformWindow::ShowSpan);
    // Registered for later changes and then called once directly, because the actions and the dock
    // have no texts until it has run.
    host.WhenLanguageApplied(this, [this] { ApplyLanguage(); });
    ApplyLanguage();
}

QString FindTools::Text(int id) const {
    return QString::fromStdString(language_.TextOrEnglish(id));
}

void FindTools::ApplyLanguage() {
    find_->setText(Text(kTextFindWhat));
    next_->setText(Text(kTextFindNext));
    previous_->setText(Text(kTextFindPrevious));
    statistics_->setText(Text(kTextStatistics));
    dock_->setWindowTitle(Text(kTextFoundPlaces));
    if (!hits_.empty() || current_ >= 0) count_->setText(Text(kTextPlacesFound).arg(hits_.size()));
}

// Runs the trigger dialog in its find mode. When it is cancelled, false is returned and the
// earlier places stay as they were.
bool FindTools::Find() {
    CTriggerSetupDlg dialog(doc_, &frame_.Window(), CTriggerSetupDlg::Purpose::kFind);
    if (dialog.exec() != QDialog::Accepted) return false;
    FindPage(dialog.SelectedType(), dialog.FoundPage());
    return true;
}

void FindTools::FindPage(int type, const TriggerPageValues<TriggerSetting>& page) {
    // The same capture is searched and shown, so the hits' sample numbers match the trigger sample
    // and period used for their times.
    const CaptureBuffer capture = doc_.ShownCapture();
    Show(FindTrigger(capture, PageTrigger(doc_, capture, type, page)), capture);
}

// Replaces the previous result in the list, the status bar and the waveform. Rows are added in the
// order of hits_, and JumpTo relies on a row number being the index of its hit.
void FindTools::Show(const std::vector<trigger::Hit>& hits, const CaptureBuffer& capture) {
    hits_ = hits;
    current_ = -1;
    list_->clear();
    const double period = doc_.TimePeriodOf(capture);
    for (const trigger::Hit& h : hits_) {
        QString text = Text(kTextSample).arg(h.first);
        // Times count from the trigger: a hit at sample 1500 with the trigger at 1000 and a period
        // of 1e-8 s lies 5 µs after it. Without a period only the sample number appears.
        if (period > 0)
            text += QString("   T%1").arg(QString::fromStdString(
                FormatTime(static_cast<double>(h.first - capture.triggerSample) * period)));
        if (h.count > 1) text += QString("   (%1)").arg(Width(doc_, static_cast<double>(h.count), period));
        list_->addItem(text);
    }
    count_->setText(Text(kTextPlacesFound).arg(hits_.size()));
    if (CLAView* view = frame_.View()) {
        std::vector<std::int64_t> places;
        places.reserve(hits_.size());
        for (const trigger::Hit& h : hits_) places.push_back(h.first);
        view->Waveform()->SetFoundPlaces(std::move(places));
    }
    dock_->show();
    if (!hits_.empty()) JumpTo(0);
}

// The one place that moves the current hit; it keeps the list's selection in step and asks for the
// span to be shown. The range test also catches the row -1 of a list without a current row.
void FindTools::JumpTo(int index) {
    if (index < 0 || index >= static_cast<int>(hits_.size())) return;
    current_ = index;
    list_->setCurrentRow(index);
    const trigger::Hit& h = hits_[static_cast<std::size_t>(index)];
    Q_EMIT JumpRequested(h.first, h.End());
}

bool FindTools::Step(bool forward) {
    if (hits_.empty()) return false;
    const int n = static_cast<int>(hits_.size());
    // Wraps at both ends. Going back adds n - 1 instead of subtracting 1, so the remainder never
    // turns negative: with 5 hits, back from 0 gives 4 % 5 = 4, and forward from 4 gives 5 % 5 =
    // 0. Without a current hit, forward starts at the first and back at the last.
    JumpTo(current_ < 0 ? (forward ? 0 : n - 1) : (current_ + (forward ? 1 : n - 1)) % n);
    return true;
}

// The dialog is made at first use and then reused, so its choices survive. A new one counts in its
// constructor; an existing one must count again because the capture or the marks may have changed
// since.
void FindTools::ShowStatistics() {
    if (!statisticsDialog_) {
        statisticsDialog_ = new StatisticsDialog(doc_, &frame_.Window());
        // Signal to signal: a clicked histogram bar takes the same way to the waveform as a found
        // place, but leaves the current hit alone.
        connect(statisticsDialog_, &StatisticsDialog::PulseRequested, this, &FindTools::JumpRequested);
    } else {
        statisticsDialog_->Recount();
    }
    // show() rather than exec(), so the call returns at once and the dialog can stay open beside
    // the main window.
    statisticsDialog_->show();
    statisticsDialog_->raise();
}
