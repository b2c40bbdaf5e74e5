// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: caption, menus, tool bar, status panes, measurement bar and languages.
#include "ui/shell/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>

#include "acquisition/AcquisitionCodes.h"
#include "document/CLADoc.h"
#include "language/LanguageTable.h"
#include "shell/CelIni.h"
#include "shell/LanguageChoiceFile.h"
#include "ui/display/CLAView.h"
#include "ui/display/OverviewBar.h"
#include "ui/display/WaveformWindow.h"
#include "ui/language/DialogText.h"
#include "ui/language/QtTranslations.h"
#include "ui/shell/AboutDialog.h"
#include "ui/shell/AppIcons.h"
#include "ui/shell/GuideWindow.h"
#include "ui/shell/MenuBarTexts.h"
#include "ui/shell/QtPrompts.h"

using shell::MenuCommand;
using shell::MenuEntry;

namespace {
// Period of statusTimer_. Each tick refreshes the status panes, the measurement lines and the
// overview strip, 20 times a second, so work added to a tick must stay short.
constexpr int kStatusMs = 50;
// Once dots_ has wrapped, it runs from 1 to 6 and back to 1, one step a tick: a full round takes 6
// × 50 = 300 ms.
constexpr int kMaxDots = 6;
constexpr int kPaneDivisor = 6;  // panes 1 and 2 are each a sixth of the frame's width
constexpr int kToolIconSide = 24;
constexpr int kOverviewGap = 300;
constexpr int kMeasureBarHeight = 120;
// Name of the dynamic property in which each menu and entry keeps its untranslated text.
// SetLanguage reads it back before translating, so texts of the previous language never remain.
constexpr char kResourceText[] = "resourceText";
constexpr char kReady[] = "Ready";
// The id of a kind's name is this number plus the kind's index: kind 2, Transitions, is 30911.
constexpr int kFirstMeasurementKindText = 30909;  // Interval, Rate, Transitions, Cycles

bool StatusTakesDots(int code) {
    return code == STATUS_CONFIGURE || code == STATUS_SEARCHING || code == STATUS_WAITING;
}
}  // namespace

// The order of the build steps matters. The tool bar reuses the actions made by BuildMenus, the
// measurement bar's visibility signal runs RefreshChecks, which needs the Default language entry,
// and WireCommands reads the bar's state at once. SetLanguage comes after them because it re-texts
// what they made.
CMainFrame::CMainFrame(CLADoc& doc, shell::LanguageTable& language, bool unattended, FramePaths paths,
                       QWidget* parent)
    : QMainWindow(parent),
      doc_(doc),
      language_(language),
      paths_(std::move(paths)),
      prompts_(std::make_unique<QtPrompts>(this, unattended)) {
    setWindowTitle(kMainFrameCaption);
    setWindowIcon(WindowIcon());
    setMinimumSize(kMainFrameMinWidth, kMainFrameMinHeight);
    // A hidden window gets its resize event only before it is shown, so resizeEvent finds the
    // status panes already built although they are made further down.
    resize(kMainFrameMinWidth, kMainFrameMinHeight);

    // The document only borrows the prompts, which the frame owns; the destructor takes the
    // pointer back.
    doc_.prompts = prompts_.get();
    prompts_->SetLanguage(&language_);
    ui::FitDialogTitles(this);
    view_ = new CLAView(doc_, *prompts_, this);
    setCentralWidget(view_);

    BuildStatusBar();
    BuildMenus();
    BuildToolBar();
    BuildMeasurementBar();
    AddFrameworkAccelerators();
    WireCommands();
    SetLanguage(language_.CurrentIndex());
    connect(view_, &CLAView::FirstTick, this, &CMainFrame::ApplyStartupMenuRule);

    connect(&statusTimer_, &QTimer::timeout, this, [this] {
        UpdateStatus();
        RefreshMeasurementList();
        overview_->Refresh();
    });
    statusTimer_.start(kStatusMs);
    // Fills the panes at once instead of leaving them empty until the first tick.
    UpdateStatus();
}

// Makes its own language table and passes it on by reference; ownLanguage_ takes ownership once
// the other constructor has finished. The paths are empty, so closing writes no language choice
// and Help shows its message instead of a guide.
CMainFrame::CMainFrame(CLADoc& doc, bool unattended, QWidget* parent)
    : CMainFrame(doc, *new shell::LanguageTable, unattended, {}, parent) {
    ownLanguage_.reset(&language_);
}

CMainFrame::~CMainFrame() {
    // The bar hides as the window goes: the menus it would re-check are going too.
    measureBar_->disconnect(this);
    statusTimer_.stop();
    // closeEvent calls Shutdown too, so a window that was closed and then destroyed calls it
    // twice. The timer stops first, so that no tick asks a view that has shut down.
    view_->Shutdown();
    // The document is a reference and may outlive the frame: both the prompts and the callback,
    // which captures this frame, would dangle if left in it.
    doc_.prompts = nullptr;
    doc_.measurementBarShown = nullptr;
}

// Null for a command that no menu entry carries. Wire and WireCheck accept that, while
// RefreshChecks counts on kLanguageDefault being in the menus.
QAction* CMainFrame::Action(MenuCommand command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

// Entries start disabled and become usable here, so an entry nobody wires stays grey. Wiring a
// command twice adds a second handler and both run; the first is not replaced.
void CMainFrame::Wire(MenuCommand command, std::function<void()> handler) {
    QAction* action = Action(command);
    if (!action) return;
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

void CMainFrame::BuildMenus() {
    for (const MenuEntry& top : shell::MainMenuResource()) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(top.text));
        menu->menuAction()->setProperty(kResourceText, menu->title());
        BuildMenu(menu, top.children);
    }
    const QList<QAction*> tops = menuBar()->actions();
    // Both menus are found by position, since their texts change with the language. The position
    // constants must be kept in step with the menu resource; nothing checks them here.
    setupMenu_ = tops[shell::kSetupMenuPosition]->menu();
    languageMenu_ =
        tops[shell::kUtilityMenuPosition]->menu()->actions()[shell::kLanguageSubmenuPosition]->menu();
}

void CMainFrame::BuildMenu(QMenu* menu, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& e : entries) {
        const QString text = QString::fromStdString(e.text);
        if (e.kind == MenuEntry::Kind::kSeparator) {
            menu->addSeparator();
            continue;
        }
        // Submenus carry no command and are not entered in actions_; SetLanguage reaches them
        // through the menu bar's child menus instead.
        if (e.kind == MenuEntry::Kind::kSubmenu) {
            QMenu* sub = menu->addMenu(text);
            sub->menuAction()->setProperty(kResourceText, text);
            // Recognized by its untranslated resource text, which works because the menus are
            // built before any language is applied. Rewording the resource entry would leave this
            // pointer unset.
            if (e.text == "Scroll to Mark") scrollToMarkMenu_ = sub;
            BuildMenu(sub, e.children);
            continue;
        }
        QAction* action = menu->addAction(text);
        action->setProperty(kResourceText, text);
        if (!e.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(e.shortcut)));
        action->setShortcutContext(Qt::WindowShortcut);
        if (!e.icon.empty()) action->setIcon(AppIcon(QString::fromStdString(e.icon)));
        action->setStatusTip(QString::fromStdString(e.prompt));
        if (!e.toolTip.empty()) action->setToolTip(QString::fromStdString(e.toolTip));
        action->setCheckable(e.checkable);
        action->setEnabled(false);
        // Without this, macOS may move entries such as About or Exit to the application menu by
        // their text, which would upset the lookups by position.
        action->setMenuRole(QAction::NoRole);
        // One action per command: if the resource named a command twice, only the later entry
        // would be found by Action.
        actions_[e.command] = action;
    }
}

void CMainFrame::BuildToolBar() {
    toolBar_ = addToolBar("Tool Bar");
    toolBar_->setObjectName("toolBar");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(kToolIconSide, kToolIconSide));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The buttons are the menu's own actions, so enabling, checking and re-texting an entry
    // changes its button too. kNone stands for a separator.
    for (MenuCommand command : shell::ToolBarCommands()) {
        if (command == MenuCommand::kNone)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(Action(command));
    }
    // The last position: a gap holding the overview strip, inset 5 pixels left, top and
    // right and 1 at the bottom.
    auto* gap = new QWidget(toolBar_);
    gap->setFixedWidth(kOverviewGap);
    auto* inset = new QHBoxLayout(gap);
    inset->setContentsMargins(5, 5, 5, 1);
    overview_ = new OverviewBar(gap);
    inset->addWidget(overview_);
    toolBar_->addWidget(gap);
    // The strip gets functions rather than values: cursor and visible span are asked of the view
    // when needed, so nothing has to be pushed to the strip when they change.
    overview_->SetSource(
        &doc_, [this] { return view_->Waveform()->Cursor(); },
        [this] { return view_->Waveform()->Layout().VisibleSpan(); });
}

void CMainFrame::BuildStatusBar() {
    messagePane_ = new QLabel(kReady, this);
    statusPane_ = new QLabel(this);
    clockPane_ = new QLabel(this);
    statusPane_->setObjectName("statusPane");
    clockPane_->setObjectName("clockPane");
    // Temporary status messages cover this pane but not the permanent ones to its right.
    // MessagePaneText follows the same rule, giving the temporary message first.
    statusBar()->addWidget(messagePane_, 1);
    statusBar()->addPermanentWidget(statusPane_);
    statusBar()->addPermanentWidget(clockPane_);
}

void CMainFrame::BuildMeasurementBar() {
    measureBar_ = new QDockWidget("Meausre", this);
    measureBar_->setObjectName("measurementBar");
    measureBar_->setAllowedAreas(Qt::BottomDockWidgetArea);
    // The bar's close button hides it, as View > Show Measurement does.
    measureBar_->setFeatures(QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetClosable);
    // Hiding the bar by its close button does not pass through ShowMeasurementBar, so the menu's
    // check mark follows the signal.
    connect(measureBar_, &QDockWidget::visibilityChanged, this, [this] { RefreshChecks(); });
    measureList_ = new QListWidget(measureBar_);
    measureList_->setFrameShadow(QFrame::Sunken);
    measureList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    measureBar_->setWidget(measureList_);
    addDockWidget(Qt::BottomDockWidgetArea, measureBar_);
    resizeDocks({measureBar_}, {kMeasureBarHeight}, Qt::Vertical);
    doc_.measurementBarShown = [this] { return IsMeasurementBarVisible(); };
}

// The framework's clipboard, undo and pane keys: taken, and nothing happens.
void CMainFrame::AddFrameworkAccelerators() {
    // An action without a handler still consumes its key. A menu entry given one of these keys as
    // well would make the shortcut ambiguous, and Qt would then trigger neither.
    for (const char* keys :
         {"Ctrl+C", "Ctrl+Ins", "Ctrl+V", "Shift+Ins", "Shift+Del", "Alt+Backspace", "F6", "Shift+F6"}) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

// The frame's own entries: its measurement bar, the languages, help and Exit. Every
// feature wires its own entries through FrameHost at the program's start-up.
void CMainFrame::WireCommands() {
    Wire(MenuCommand::kExit, [this] { close(); });
    Wire(MenuCommand::kShowMeasurement, [this] { ShowMeasurementBar(!IsMeasurementBarVisible()); });
    WireCheck(MenuCommand::kShowMeasurement, [this] { return IsMeasurementBarVisible(); });
    Wire(MenuCommand::kLanguageDefault, [this] { SetLanguage(shell::LanguageTable::kBuiltInIndex); });
    Wire(MenuCommand::kHelpContent, [this] { OpenHelpContents(); });
    Wire(MenuCommand::kAbout, [this] { ShowAbout(); });
    // Covers submenus at every depth. Checks are read again each time a menu opens, because the
    // states behind them can change without the frame being told.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshChecks);
}

// Loads the language, puts back the resource texts, lays the translation over them, then rebuilds
// the language entries and passes the change on. The signal goes out last, so that listeners
// already find the new texts.
void CMainFrame::SetLanguage(int index) {
    language_.LoadLanguage(index);
    if (!qtTexts_) qtTexts_ = std::make_unique<QtTranslations>();
    qtTexts_->Apply(language_);
    // The resource's texts first, so that an id the language lacks shows the resource text.
    MenuBarTexts texts(menuBar());
    for (QAction* top : menuBar()->actions()) top->setText(top->property(kResourceText).toString());
    for (auto& [command, action] : actions_) action->setText(action->property(kResourceText).toString());
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->menuAction()->setText(menu->menuAction()->property(kResourceText).toString());
    // Only taken out of the menu, not deleted: the action stays in actions_. On later calls it is
    // no longer there and the removal does nothing.
    if (QAction* compress = Action(MenuCommand::kEnableCompress)) setupMenu_->removeAction(compress);
    language_.ApplyToMenu(texts, 0);
    RefreshLanguageItems();
    RefreshChecks();
    // The measurement kinds' names in the bar's lines and the Measurement dialog.
    for (std::size_t kind = 0; kind < doc_.marks.kindNames.size(); ++kind)
        doc_.marks.kindNames[kind] =
            language_.TextOrEnglish(kFirstMeasurementKindText + static_cast<int>(kind));
    view_->ApplyLanguage();
    if (guideWindow_) guideWindow_->Retext();
    Q_EMIT LanguageApplied();
}

void CMainFrame::RefreshLanguageItems() {
    for (QAction* item : languageItems_) {
        languageMenu_->removeAction(item);
        // Deleted later, not at once: SetLanguage may be running from this very item's triggered
        // signal, and the sender must survive until that returns.
        item->deleteLater();
    }
    languageItems_.clear();
    for (int i = 0; i < language_.FileCount(); ++i) {
        const std::string name = language_.LanguageName(i);
        if (name.empty()) continue;  // no entry without a known name
        QAction* item = languageMenu_->addAction(QString::fromStdString(name));
        // Holds the file's index, not the menu position, as nameless files are skipped: if file 1
        // has no name, the entries carry offsets 0 and 2. RefreshChecks subtracts the base again
        // to find the current one.
        item->setData(shell::kFirstLanguageCommand + i);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { SetLanguage(i); });
        languageItems_.push_back(item);
    }
}

// Calls the predicate once now and again at every RefreshChecks, so whatever it reads must exist
// already and last as long as the frame.
void CMainFrame::WireCheck(MenuCommand command, std::function<bool()> checked) {
    QAction* action = Action(command);
    if (!action || !checked) return;
    action->setChecked(checked());
    checks_.emplace_back(action, std::move(checked));
}

// Qt flips a checkable entry by itself when it is clicked; setting every mark from its source
// corrects that. setChecked does not emit triggered, so no handler runs again.
void CMainFrame::RefreshChecks() {
    const int current = language_.CurrentIndex();
    Action(MenuCommand::kLanguageDefault)->setChecked(current == shell::LanguageTable::kBuiltInIndex);
    for (QAction* item : languageItems_)
        item->setChecked(item->data().toInt() - shell::kFirstLanguageCommand == current);
    for (const auto& [action, checked] : checks_) action->setChecked(checked());
}

// Does not call retext now, only after each later SetLanguage. The connection ends with context,
// so the function may use what context owns.
void CMainFrame::WhenLanguageApplied(QObject* context, std::function<void()> retext) {
    connect(this, &CMainFrame::LanguageApplied, context, [retext = std::move(retext)] { retext(); });
}

void CMainFrame::UpdateStatus() {
    int code = doc_.hardware.demo.load() ? STATUS_DEMO : doc_.hardware.status.load();
    // The completed state lasts a few milliseconds before the run ends in "Connect", often
    // between two ticks: a capture that arrived since the last tick counts as seen too.
    const int arrived = view_ ? view_->CapturesArrived() : capturesSeen_;
    const int replaced = view_ ? view_->DocumentsReplaced() : documentsSeen_;
    if (replaced != documentsSeen_) {
        // Another project is shown: the completion was that of the capture it replaced.
        completedHeld_ = false;
        // Counts captures that came with the replacement as seen, so that they do not pass for a
        // fresh completion below.
        capturesSeen_ = arrived;
        documentsSeen_ = replaced;
    }
    // Example: with 2 captures seen, a tick finds "Connect" and 3 arrived, so the completion is
    // held. On the next tick 3 equals 3 and neither branch applies, so it stays held until another
    // state, such as searching, clears it.
    if (code == STATUS_COMPLETED || (code == STATUS_CONNECT && arrived != capturesSeen_))
        completedHeld_ = true;
    else if (code != STATUS_CONNECT)
        completedHeld_ = false;
    capturesSeen_ = arrived;
    if (completedHeld_ && code == STATUS_CONNECT) code = STATUS_COMPLETED;
    QString text = HardwareSession::StatusText(code);
    if (StatusTakesDots(code)) text += QString(dots_, '.');
    // Advances on every tick, whether or not dots are shown, so a waiting state may begin with any
    // number of them.
    if (++dots_ > kMaxDots) dots_ = 1;
    statusPane_->setText(text);
    const QDateTime now = QDateTime::currentDateTime();
    clockPane_->setText(QString::asprintf("%4d-%02d-%02d  %02d:%02d    ", now.date().year(),
                                          now.date().month(), now.date().day(), now.time().hour(),
                                          now.time().minute()));
}

// The lines are rebuilt on every tick, but the list widget is touched only when their number or a
// text differs.
void CMainFrame::RefreshMeasurementList() {
    doc_.marks.RebuildMeasurementTexts(doc_.PeriodOf(doc_.ShownCapture()));
    const std::vector<std::string>& lines = doc_.marks.measurementTexts;
    bool same = measureList_->count() == static_cast<int>(lines.size());
    for (int i = 0; same && i < measureList_->count(); ++i)
        same = measureList_->item(i)->text() == QString::fromStdString(lines[i]);
    if (same) return;  // the user's selection and scroll position stay
    measureList_->clear();
    for (const std::string& line : lines) measureList_->addItem(QString::fromStdString(line));
}

QString CMainFrame::MessagePaneText() const {
    const QString message = statusBar()->currentMessage();
    return message.isEmpty() ? messagePane_->text() : message;
}

QString CMainFrame::StatusPaneText() const {
    return statusPane_->text();
}

QString CMainFrame::ClockPaneText() const {
    return clockPane_->text();
}

bool CMainFrame::IsMeasurementBarVisible() const {
    // isHidden rather than isVisible: the bar still counts as shown while only the frame around it
    // is hidden.
    return !measureBar_->isHidden();
}

void CMainFrame::ShowMeasurementBar(bool show) {
    measureBar_->setVisible(show);
    doc_.display.showMeasurement = show ? 1 : 0;
    RefreshChecks();
}

void CMainFrame::ApplyStartupMenuRule() {
    constexpr int kRuleMenu = 4;
    constexpr int kRuleEntry = 2;
    // Only the value 1 keeps the menu whole; with any other result the third entry of the fifth
    // menu goes, both counted from 0 in the constants. Separators count as entries.
    if (shell::CelIni::ReadMenuSwitch(paths_.startupSwitches) == 1) return;
    const QList<QAction*> tops = menuBar()->actions();
    if (tops.size() <= kRuleMenu || !tops[kRuleMenu]->menu()) return;
    QMenu* menu = tops[kRuleMenu]->menu();
    if (menu->actions().size() > kRuleEntry) menu->removeAction(menu->actions()[kRuleEntry]);
}

void CMainFrame::OpenHelpContents() {
    const QString guide = QString::fromStdString(paths_.guide);
    if (guide.isEmpty() || !QFileInfo::exists(guide)) {
        prompts_->ShowMessage("Couldn't open file: " + paths_.guide);
        return;
    }
    if (!guideWindow_) {
        guideWindow_ = new GuideWindow(language_, this);
        guideWindow_->move(frameGeometry().center() - guideWindow_->rect().center());
    }
    // A guide already on screen is only raised, so the reader's place is kept; a hidden one is
    // opened afresh.
    if (!guideWindow_->isVisible() && !guideWindow_->Open(guide)) {
        prompts_->ShowMessage("Couldn't open file: " + paths_.guide);
        return;
    }
    guideWindow_->show();
    guideWindow_->raise();
}

void CMainFrame::ShowAbout() {
    AboutDialog about(language_, this);
    about.exec();
}

void CMainFrame::WriteLanguageChoice() {
    // An empty path means the choice is not kept between runs.
    if (paths_.languageChoice.empty()) return;
    std::error_code ignored;  // a folder that cannot be made shows as the write's own failure
    std::filesystem::create_directories(std::filesystem::path(paths_.languageChoice).parent_path(), ignored);
    std::string message;
    if (!shell::LanguageChoiceFile::Write(paths_.languageChoice, language_.CurrentIndex(), message))
        prompts_->ShowMessage(message);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Whole-number division: a frame 1000 pixels wide gives 166.
    statusPane_->setFixedWidth(width() / kPaneDivisor);
    // A sixth, but never less than the date and time: at the smallest window a sixth would
    // cut the time off.
    clockPane_->setFixedWidth(std::max(width() / kPaneDivisor, ClockTextWidth()));
}

int CMainFrame::ClockTextWidth() const {
    const QFontMetrics metrics = clockPane_->fontMetrics();
    const int margins = clockPane_->contentsMargins().left() + clockPane_->contentsMargins().right();
    // Measures a sample shaped like the text UpdateStatus writes; a change to that format needs
    // the same change here.
    return metrics.horizontalAdvance(QStringLiteral("0000-00-00  00:00  ")) + margins;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Exit never asks whether to save the project.
    if (!closing_) {
        // A window can receive more than one close event; the flag lets the shutdown steps and the
        // writing of the language run once. Nothing here resets it.
        closing_ = true;
        statusTimer_.stop();
        view_->Shutdown();
        WriteLanguageChoice();
    }
    event->accept();
}
