// The overview strip: which part of the capture the waveform window shows, as a yellow span
// on black.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

class CLADoc;

class OverviewBar : public QWidget {
    Q_OBJECT

  public:
    explicit OverviewBar(QWidget* parent = nullptr);

    // The document and the waveform window's cursor; without them the bar stays black.
    void SetSource(const CLADoc* doc, std::function<std::int64_t()> cursor);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    const CLADoc* doc_ = nullptr;
    std::function<std::int64_t()> cursor_;
    QImage frame_;
};
