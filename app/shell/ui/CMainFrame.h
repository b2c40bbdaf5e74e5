// The main window: caption, a first set of menus, the status bar with the acquisition state
// and the clock, and the view as its client.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "shell/ProgramOptions.h"

class CLADoc;
class CLAView;
class QtPrompts;

constexpr const char* kMainFrameCaption = "Korvix (4.0.2.1)";
constexpr int kMainFrameMinWidth = 400;
constexpr int kMainFrameMinHeight = 300;

class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    CMainFrame(CLADoc& doc, bool unattended, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CLAView* View() const { return view_; }
    // The acquisition-state text with its animated dots, updated every 50 ms.
    void UpdateStatus();
    QString StatusPaneText() const { return statusPane_->text(); }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();

    CLADoc& doc_;
    std::unique_ptr<QtPrompts> prompts_;
    CLAView* view_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* statusPane_ = nullptr;
    QLabel* clockPane_ = nullptr;
    QTimer statusTimer_;
    int dots_ = 1;
};
