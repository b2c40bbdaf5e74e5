// SPDX-License-Identifier: GPL-3.0-or-later
// The overview strip: which part of the capture the waveform window shows, as a yellow span
// on black.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class CLADoc;

class OverviewBar : public QWidget {
    Q_OBJECT

  public:
    explicit OverviewBar(QWidget* parent = nullptr);

    // The document, the waveform window's cursor and the samples it shows across its wave
    // area; without them the bar stays black.
    void SetSource(const CLADoc* doc, std::function<std::int64_t()> cursor,
                   std::function<std::int64_t()> visibleSpan);

    // Repaints the strip when the span it would show differs from the one it shows.
    void Refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    const CLADoc* doc_ = nullptr;
    std::function<std::int64_t()> cursor_;
    std::function<std::int64_t()> visibleSpan_;
    std::optional<std::pair<int, int>> Span() const;

    QImage frame_;
    std::optional<std::pair<int, int>> painted_;  // the span of the last paint
    bool paintedOnce_ = false;
};
