// SPDX-License-Identifier: GPL-3.0-or-later
// The korvix program: the main window over the one document, started with the acquisition
// running; optionally on the instrument emulator, or once to take a screenshot; or a
// project's picture drawn without a window.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/TempFileCleanup.h"
#include "document/CLADoc.h"
#include "language/LanguageTable.h"
#include "shell/LanguageChoiceFile.h"
#include "shell/ProgramOptions.h"
#include "shell/ProgramPaths.h"
#include "shell/ProgramVersion.h"
#include "ui/display/CLAView.h"
#include "ui/display/ProjectRender.h"
#include "ui/display/WaveformWindow.h"
#include "ui/shell/AnalysisTools.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/DialogCommands.h"
#include "ui/shell/FindTools.h"
#include "ui/shell/QtPrompts.h"
#include "ui/shell/ViewCommandWiring.h"

namespace {

constexpr char kBackendVariable[] = "PROBELINK_BACKEND";
constexpr char kInstrumentVariable[] = "PROBELINK_INSTRUMENT";  // which USB device is the instrument
constexpr int kScreenshotPollMs = 100;
constexpr int kScreenshotGiveUpMs = 15000;

bool HasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == name) return true;
    return false;
}

// Waits for the first capture, lets the view draw it, then writes the whole main window.
void ArmScreenshot(CMainFrame& frame, const ProgramOptions& options) {
    auto* poll = new QTimer(&frame);
    auto* waited = new int(0);
    QObject::connect(poll, &QTimer::timeout, &frame, [&frame, options, poll, waited] {
        *waited += kScreenshotPollMs;
        CLAView* view = frame.View();
        // A project from the command line is pictured with its own capture.
        const bool captured = view->Ready() && (view->CapturesArrived() > 0 || view->ShowsLoadedProject());
        if (!captured && *waited < kScreenshotGiveUpMs) return;
        poll->stop();
        if (!captured)
            std::fprintf(stderr, "korvix: no capture arrived; the screenshot shows the window without one\n");
        frame.UpdateStatus();
        view->Waveform()->repaint();
        const QPixmap picture = frame.grab();
        const bool saved = picture.save(QString::fromStdString(options.screenshotPath), "PNG");
        if (!saved) std::fprintf(stderr, "korvix: cannot write %s\n", options.screenshotPath.c_str());
        delete waited;
        QCoreApplication::exit(saved && captured ? 0 : 1);
    });
    poll->start(kScreenshotPollMs);
}

}  // namespace

// Options of ours that need no window system are checked before Qt starts, so that a
// mistyped option is reported even where no display can be opened.
int main(int argc, char** argv) {
    // --help and --version answer on standard output without a window system (the manual
    // page is made from them at build time), and an unknown long option is refused before it;
    // Qt's own options (one dash) are left to Qt.
    std::string scaleText;
    bool screenshotAsked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") break;
        const std::string option = a == "-h" ? "help" : ProgramLongOption(a);
        if (a.rfind("--", 0) == 0 && option.empty()) {
            std::fprintf(stderr, "korvix: unrecognized option '%s'\n%s", a.c_str(), ProgramUsage());
            return 2;
        }
        if (option == "help") {
            std::fputs(ProgramUsage(), stdout);
            return 0;
        }
        if (option == "version") {
            std::fputs(shell::VersionText("korvix").c_str(), stdout);
            return 0;
        }
        if (option == "screenshot") screenshotAsked = true;
        if (option == "scale") {
            const std::size_t eq = a.find('=');
            scaleText = eq == std::string::npos ? (i + 1 < argc ? argv[i + 1] : "") : a.substr(eq + 1);
        }
        // The value of an option given apart is no option of its own.
        if (ProgramOptionTakesValue(option) && a.find('=') == std::string::npos) ++i;
    }
    // A screenshot at a scale is the window as a HiDPI screen of that ratio shows it: Qt's
    // own scaling, chosen before the application starts.
    int scale = 1;
    if (screenshotAsked && ParseProgramScale(scaleText, scale) && scale != 1)
        setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
    // A screenshot needs no screen: without a display, draw on the off-screen platform.
    if (HasArgument(argc, argv, "--screenshot") && !std::getenv("QT_QPA_PLATFORM") &&
        !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A picture of a project shows no window at all: never wait for a display.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (HasArgument(argc, argv, "--render") && (!platform || !*platform))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    TempFileCleanup::InstallSignalHandlers();  // an interrupted save leaves no temporary file
    QApplication app(argc, argv);              // takes Qt's own options out of argv
    std::vector<std::string> args(argv + 1, argv + argc);
    ProgramOptions options;
    std::string error;
    if (!ParseProgramOptions(args, options, error)) {
        std::fprintf(stderr, "korvix: %s\n%s", error.c_str(), ProgramUsage());
        return 2;
    }
    // Chosen before the device library is first called.
    if (options.emulate) setenv(kBackendVariable, EmulatorBackendValue(options).c_str(), 1);
    if (!options.instrument.empty()) setenv(kInstrumentVariable, options.instrument.c_str(), 1);

    const bool screenshot = !options.screenshotPath.empty();
    // The language chosen in lan.set, from the "Language" folder; a missing or foreign
    // lan.set, or an index that names no file, gives built-in English.
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string configHome = xdgConfig && *xdgConfig ? xdgConfig
                                   : home && *home         ? std::string(home) + "/.config"
                                                           : "";
    const shell::ProgramPaths where = shell::ResolveProgramPaths(programFolder, configHome, home ? home : "");
    shell::LanguageTable language;
    if (auto index = shell::LanguageChoiceFile::Read(where.languageChoice)) language.SetCurrentIndex(*index);
    language.SetFolder(where.languageFolder);
    language.ScanLanguageFiles();
    language.LoadLanguage(language.CurrentIndex());

    CLADoc doc;
    doc.language = &language;
    doc.hardware.SetTextSource([&language](int id) { return language.GetText(id); });
    doc.exportOnTrigger.SetProgramFolder(where.exportFolder);
    if (!options.renderPath.empty()) {
        // No acquisition, no window: the project's picture and the exit status.
        QtPrompts toStandardError(nullptr, true);
        doc.prompts = &toStandardError;
        const bool drawn = RenderProjectPicture(doc, options.projectPath, options.renderPath, options.width,
                                                options.height, options.scale);
        doc.prompts = nullptr;
        return drawn ? 0 : 1;
    }
    FramePaths paths;
    // Unattended runs leave the user's language choice alone.
    if (!screenshot) paths.languageChoice = where.languageChoice;
    paths.guide = where.guide;
    paths.startupSwitches = where.startupSwitches;
    CMainFrame frame(doc, language, screenshot, paths);
    // Each feature wires its own entries; the frame knows none of them.
    WireViewCommands(frame, doc);
    WireDialogCommands(frame, doc);
    new AnalysisTools(frame, doc, language);  // owned by the frame
    new FindTools(frame, doc, language);      // owned by the frame
    if (screenshot) {
        frame.setAttribute(Qt::WA_DontShowOnScreen);
        frame.resize(options.width, options.height);
        frame.show();
        ArmScreenshot(frame, options);
    } else {
        // Sized to the screen first: without a window manager a request to maximize is
        // not carried out.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            frame.setGeometry(screen->availableGeometry());
        frame.showMaximized();
    }
    // The view's initial update, once the window is up.
    QTimer::singleShot(0, &frame, [&frame, &options] { frame.View()->Start(options.projectPath); });
    return app.exec();
}
