// SPDX-License-Identifier: GPL-3.0-or-later
// Analyzer > Find... and Statistics...: a trigger condition looked for in the capture shown
// (the trigger setup's own pages state it), its places listed in a panel, counted in the
// status bar and stepped through with F3 and Shift+F3; the statistics of every pulse of a
// signal with a histogram whose bars step through the pulses they hold.
#pragma once

#include <QDialog>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "ProbeLink.h"
#include "base/CaptureBuffer.h"
#include "decode/PulseStatistics.h"
#include "trigger/TriggerFind.h"
#include "trigger/TriggerModel.h"

class CLADoc;
class FrameHost;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
namespace shell {
class LanguageTable;
}

// The histogram's bars, drawn off screen; a click on a bar reports its index.
class HistogramView : public QWidget {
    Q_OBJECT

  public:
    explicit HistogramView(QWidget* parent = nullptr);
    void SetHistogram(const Histogram& histogram, const QString& unit);
    const Histogram& Data() const { return histogram_; }
    // The bar under x (widget coordinates), or -1.
    int BarAt(int x) const;
    // The picture as it is drawn, for File > Save.
    QImage Picture() const;

  Q_SIGNALS:
    void BarClicked(int bar);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override { return {420, 180}; }

  private:
    void Draw(QPainter& p, QSize size) const;
    QRect Plot(QSize size) const;
    Histogram histogram_;
    QString unit_;
};

class StatisticsDialog : public QDialog {
    Q_OBJECT

  public:
    StatisticsDialog(CLADoc& doc, QWidget* parent = nullptr);

    QComboBox* SignalList() const { return signal_; }
    QComboBox* RangeList() const { return range_; }
    QComboBox* SeriesList() const { return series_; }
    QLabel* Figures() const { return figures_; }
    HistogramView* Histogram() const { return histogram_; }
    // Counts again for the choices shown.
    void Recount();
    // The pulses of one bar in turn: the next one's first sample and end.
    std::pair<std::int64_t, std::int64_t> NextPulseOfBar(int bar);
    // The series as CSV: index,first sample,value in samples,value in seconds.
    std::string SeriesCsv() const;

  Q_SIGNALS:
    void PulseRequested(qint64 first, qint64 end);

  private:
    void SavePicture();
    void SaveCsv();

    CLADoc& doc_;
    CaptureBuffer capture_;
    double period_ = 0;
    Series shown_;
    int lastBar_ = -1;
    std::size_t lastInBar_ = 0;
    QComboBox* signal_;
    QComboBox* range_;
    QComboBox* series_;
    QLabel* figures_;
    HistogramView* histogram_;
};

class FindTools : public QObject {
    Q_OBJECT

  public:
    FindTools(FrameHost& frame, CLADoc& doc, shell::LanguageTable& language);

    QAction* FindAction() const { return find_; }
    QAction* FindNextAction() const { return next_; }
    QAction* FindPreviousAction() const { return previous_; }
    QAction* StatisticsAction() const { return statistics_; }
    QDockWidget* Dock() const { return dock_; }
    QListWidget* List() const { return list_; }
    QLabel* CountPane() const { return count_; }
    const std::vector<trigger::Hit>& Hits() const { return hits_; }

    // Analyzer > Find...: the condition's dialog, then the search. False when cancelled.
    bool Find();
    // The search for a condition a page states, without the dialog.
    void FindPage(int type, const TriggerPageValues<TriggerSetting>& page);
    // F3 / Shift+F3: the next or previous place, round the ends; false when there is none.
    bool Step(bool forward);
    void ShowStatistics();
    void ApplyLanguage();

  Q_SIGNALS:
    void JumpRequested(qint64 first, qint64 end);

  private:
    void Show(const std::vector<trigger::Hit>& hits, const CaptureBuffer& capture);
    void JumpTo(int index);
    QString Text(int id) const;

    FrameHost& frame_;
    CLADoc& doc_;
    shell::LanguageTable& language_;
    QAction* find_;
    QAction* next_;
    QAction* previous_;
    QAction* statistics_;
    QDockWidget* dock_;
    QListWidget* list_;
    QLabel* count_;
    std::vector<trigger::Hit> hits_;
    int current_ = -1;
    StatisticsDialog* statisticsDialog_ = nullptr;
};
