// SPDX-License-Identifier: GPL-3.0-or-later
// The view's commands on the main frame's menus, tool bar and keys.
#include "ui/shell/ViewCommandWiring.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

#include "document/CLADoc.h"
#include "shell/ViewMenuTexts.h"
#include "ui/decode/MarkCommands.h"
#include "ui/display/CLAView.h"
#include "ui/display/WaveformWindow.h"
#include "ui/document/CBusSetupDlg.h"
#include "ui/shell/FrameHost.h"
#include "ui/shell/MenuBarTexts.h"

using shell::MenuCommand;

namespace {

// The property the frame re-texts its submenus from when a language is applied.
constexpr char kResourceText[] = "resourceText";

// Puts a new action directly after `before`, in the menu that is the parent of `before`. Gives
// null when `before` is null or its parent is no menu, so each caller tests the result before
// connecting it. The menu owns the new action.
QAction* ExtraAfter(QAction* before, const QString& text, const QString& shortcut = {}) {
    QMenu* menu = before ? qobject_cast<QMenu*>(before->parent()) : nullptr;
    if (!menu) return nullptr;
    const QList<QAction*> actions = menu->actions();
    const int at = static_cast<int>(actions.indexOf(before));
    // When `before` is the last entry there is no next one: at index 4 of 5 actions, at + 1 is 5
    // and `next` stays null, which makes insertAction append.
    QAction* next = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    auto* action = new QAction(text, menu);
    action->setProperty(kOwnTextProperty, true);
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
    action->setShortcutContext(Qt::WindowShortcut);
    menu->insertAction(next, action);
    return action;
}

QString AdditionText(const CLADoc& doc, int id) {
    return QString::fromStdString(doc.AdditionText(id));
}

// Makes the submenu afresh from the view's list, once at wiring and again through recentChanged.
// clear() also deletes the old actions, which belong to this menu, and their connections go with
// them. An empty list leaves the submenu disabled.
void FillRecent(QMenu* recent, CLAView* view) {
    recent->clear();
    const auto& paths = view->Recent().Paths();
    recent->setEnabled(!paths.empty());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QString path = QString::fromStdString(paths[i]);
        // Entries count from 1, and the "&" makes the digit after it the access key: the first
        // path gives "&1 name". The file name is put in last, so a "%1" within it is not taken for
        // a place marker.
        QAction* a = recent->addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        a->setToolTip(path);
        a->setStatusTip(path);
        // The handler keeps its own copy of the path. It runs long after this loop, when the list
        // behind `paths` may hold other entries, so neither a reference nor an index would do.
        const std::string chosen = paths[i];
        QObject::connect(a, &QAction::triggered, view, [view, chosen] { view->LoadRecentProject(chosen); });
    }
}

// The View menu's Show toggles and zoom, Analyzer's scrolls and AutoSet.
void WireDisplayCommands(FrameHost& frame, CLADoc& doc) {
    CLAView* v = frame.View();
    FrameHost* f = &frame;
    // Makes a handler bound to one flag of the document, held by reference, so the document must
    // outlive the wired command. Any value but 0 becomes 0, and 0 becomes 1. The flip comes first,
    // so that the redraw and the check marks work from the new value.
    auto toggle = [f, v](int32_t& flag) {
        return [f, v, &flag] {
            flag = flag ? 0 : 1;
            v->Waveform()->update();
            f->RefreshChecks();
        };
    };
    // Reads the flag at each call. The capture refers to the document's own integer and not to a
    // copy, which would keep the state the flag had at wiring.
    auto on = [](const int32_t& flag) { return [&flag] { return flag != 0; }; };
    frame.Wire(MenuCommand::kShowGrid, toggle(doc.display.showGrid));
    frame.Wire(MenuCommand::kShowTrigger, toggle(doc.display.showTrigger));
    frame.Wire(MenuCommand::kShowMark, toggle(doc.display.showMark));
    frame.WireCheck(MenuCommand::kShowGrid, on(doc.display.showGrid));
    frame.WireCheck(MenuCommand::kShowTrigger, on(doc.display.showTrigger));
    frame.WireCheck(MenuCommand::kShowMark, on(doc.display.showMark));
    frame.Wire(MenuCommand::kZoomIn, [v] { v->ZoomIn(); });
    frame.Wire(MenuCommand::kZoomOut, [v] { v->ZoomOut(); });
    frame.Wire(MenuCommand::kZoomAll, [v] { v->ZoomAll(); });
    frame.Wire(MenuCommand::kScrollToFirstSample, [v] { v->ScrollToFirstSample(); });
    frame.Wire(MenuCommand::kScrollToTrigger, [v] { v->ScrollToTrigger(); });
    frame.Wire(MenuCommand::kScrollToLastSample, [v] { v->ScrollToLastSample(); });
    frame.Wire(MenuCommand::kAutoSet, [v] { v->AutoSet(); });
}

}  // namespace

// The handlers made here keep plain pointers and references to the frame, the view and the
// document, so all three must stay alive as long as a command can be given.
void WireViewCommands(FrameHost& frame, CLADoc& doc) {
    CLAView* v = frame.View();
    QWidget* f = &frame.Window();
    CLADoc* d = &doc;
    WireDisplayCommands(frame, doc);
    // The cursor is asked for inside the handler, so the dialog starts from where it is when the
    // command is given, not from where it was at wiring.
    v->dialogs.newMark = [f, d, v] { RunNewMarkDialog(f, *d, v->Waveform()->Cursor()); };
    v->dialogs.newMeasurement = [f, d] { RunNewMeasurementDialog(f, *d); };
    v->dialogs.markProperty = [f, d, v](int mark) {
        RunEditMarkDialog(f, *d, mark, v->Waveform()->Cursor());
    };
    // Hands the dialog's result back to the view, as the three dialogs above do not.
    v->dialogs.busSetup = [f, d](int bus) { return RunBusSetupDialog(f, *d, bus); };
    frame.Wire(MenuCommand::kNewProject, [v] { v->NewProject(); });
    frame.Wire(MenuCommand::kLoadProject, [v] { v->LoadProject(); });
    frame.Wire(MenuCommand::kSaveProject, [v] { v->SaveProject(); });
    frame.Wire(MenuCommand::kExportCsv, [v] { v->ExportTable(kExportKindCsv); });
    frame.Wire(MenuCommand::kExportTxt, [v] { v->ExportTable(kExportKindTxt); });
    frame.Wire(MenuCommand::kExportBmp, [v] { v->ExportPicture(PictureKind::kBmp); });
    frame.Wire(MenuCommand::kPrint, [v] { v->Print(); });
    frame.Wire(MenuCommand::kBackgroundColor, [v] { v->ChooseBackgroundColour(); });
    frame.Wire(MenuCommand::kEnableCompress, [v] { v->ToggleCompress(); });

    // The frame alone holds whether the bar is shown. The view keeps no copy and goes through
    // these three functions to flip, ask or set it.
    v->dialogs.toggleMeasurementBar = [&frame] {
        frame.ShowMeasurementBar(!frame.IsMeasurementBarVisible());
    };
    v->dialogs.measurementBarShown = [&frame] { return frame.IsMeasurementBarVisible(); };
    v->dialogs.showMeasurementBar = [&frame](bool shown) { frame.ShowMeasurementBar(shown); };
    v->SetScrollToMarkMenu(frame.ScrollToMarkMenu());
    // Marks change through dialogs, drags and the measurement bar: the list is made afresh
    // whenever the Analyzer menu opens.
    if (QMenu* marks = frame.ScrollToMarkMenu())
        if (auto* analyzer = qobject_cast<QMenu*>(marks->menuAction()->parent()))
            QObject::connect(analyzer, &QMenu::aboutToShow, v, [v] { v->BuildMarkMenu(); });

    // The English texts given to the added entries are only first values: retext() replaces them
    // before this function returns.
    QAction* saveAs =
        ExtraAfter(frame.Action(MenuCommand::kSaveProject), "Save Project As...", "Ctrl+Shift+S");
    if (saveAs) QObject::connect(saveAs, &QAction::triggered, v, [v] { v->SaveProjectAs(); });
    QMenu* recent = nullptr;
    // The submenu hangs on Save As: an action from ExtraAfter has a menu as parent, so the cast
    // below cannot give null. Without Save As, `recent` stays null and recentChanged is not set
    // here.
    if (saveAs) {
        QMenu* file = qobject_cast<QMenu*>(saveAs->parent());
        recent = new QMenu("Recent Projects", file);
        recent->menuAction()->setProperty(kOwnTextProperty, true);
        // Taken from the title while that is still the English text; retext() later changes the
        // action's text but not this property.
        recent->menuAction()->setProperty(kResourceText, recent->title());
        const QList<QAction*> actions = file->actions();
        const int at = static_cast<int>(actions.indexOf(saveAs));
        // The position is looked up after Save As went in, so the order becomes Save, Save As,
        // Recent Projects.
        file->insertMenu(at + 1 < actions.size() ? actions[at + 1] : nullptr, recent);
        FillRecent(recent, v);
        v->recentChanged = [recent, v] { FillRecent(recent, v); };
    }
    // Both entries go directly after the BMP one, so the one inserted later stands nearer to it.
    // PDF is added first to get the order BMP, PNG, PDF.
    QAction* pdf = ExtraAfter(frame.Action(MenuCommand::kExportBmp), "Export As PDF File");
    QAction* png = ExtraAfter(frame.Action(MenuCommand::kExportBmp), "Export As PNG File");
    if (png) QObject::connect(png, &QAction::triggered, v, [v] { v->ExportPicture(PictureKind::kPng); });
    if (pdf) QObject::connect(pdf, &QAction::triggered, v, [v] { v->ExportPicture(PictureKind::kPdf); });
    QAction* preview = ExtraAfter(frame.Action(MenuCommand::kPrint), "Print Preview...");
    if (preview) QObject::connect(preview, &QAction::triggered, v, [v] { v->PrintPreview(); });

    // Made after all the entries exist, because it captures the pointers by value. An entry that
    // could not be placed is null here and is passed over.
    auto retext = [d, saveAs, recent, png, pdf, preview] {
        if (saveAs) saveAs->setText(AdditionText(*d, shell::kTextSaveProjectAs));
        if (recent) recent->menuAction()->setText(AdditionText(*d, shell::kTextRecentProjects));
        if (png) png->setText(AdditionText(*d, shell::kTextExportPng));
        if (pdf) pdf->setText(AdditionText(*d, shell::kTextExportPdf));
        if (preview) preview->setText(AdditionText(*d, shell::kTextPrintPreview));
    };
    // Run once for the language already loaded, then handed to the frame for later changes of
    // language.
    retext();
    frame.WhenLanguageApplied(v, retext);
}
