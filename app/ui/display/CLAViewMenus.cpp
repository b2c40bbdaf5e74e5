// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's display commands: View options, marks and Scroll to Mark, compression,
// and the three context menus of the waveform window.
#include <QActionGroup>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>

#include "acquisition/AcquisitionCodes.h"
#include "display/ContextMenuTexts.h"
#include "display/MarkAccess.h"
#include "document/CLADoc.h"
#include "document/ViewEdits.h"
#include "ui/display/CLAView.h"
#include "ui/display/QPainterCanvas.h"
#include "ui/display/WaveformWindow.h"

namespace {

// Turns the waveform view's menu choices into changes of the document, followed by a repaint and,
// where the hardware is concerned, a setting queued on the command flow. A request for a context
// menu runs from contextMenuEvent to CreateContextMenu, which records in context_ what lies under
// the point and fills a row, wave or mark menu from it. Entries run after the menu was filled, so
// those for marks and buses carry an id that is looked up again when they are chosen. Mark entries
// of the wave menu and of the Scroll to Mark menu meet in OnMarkCommand.
QColor ToQColor(std::uint32_t c) {
    return display::QPainterCanvas::ToQColor(c);
}
std::uint32_t FromQColor(const QColor& c) {
    return display::Rgb(c.red(), c.green(), c.blue());
}

// A context menu's text in the chosen language, its English where the language has none.
QString Tr(const CLADoc& doc, int id) {
    return QString::fromStdString(doc.AdditionText(id));
}

// The menu owns the returned action. The check only shows the state at the time the menu was
// filled: handlers connect to triggered, which setChecked does not emit, and do not read the
// check.
QAction* AddCheck(QMenu& menu, const QString& text, bool checked) {
    QAction* a = menu.addAction(text);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

}  // namespace

void CLAView::ChooseBackgroundColour() {
    const QColor chosen = QColorDialog::getColor(QColor(), this);
    // A cancelled dialog returns an invalid colour, and the old background then stays.
    if (!chosen.isValid()) return;
    doc_.display.waveBackColour = FromQColor(chosen);
    window_->update();
}

void CLAView::ToggleShowGrid() {
    // Any non-zero value counts as shown and becomes 0; 0 becomes 1.
    doc_.display.showGrid = doc_.display.showGrid ? 0 : 1;
    window_->update();
}

void CLAView::ToggleShowTrigger() {
    doc_.display.showTrigger = doc_.display.showTrigger ? 0 : 1;
    window_->update();
}

void CLAView::ToggleShowMark() {
    doc_.display.showMark = doc_.display.showMark ? 0 : 1;
    window_->update();
}

void CLAView::ToggleShowMeasurement() {
    // The document's showMeasurement is not touched here: the callback does the work, and without
    // one the command does nothing.
    if (dialogs.toggleMeasurementBar) dialogs.toggleMeasurementBar();
}

bool CLAView::MeasurementBarShown() const {
    // The callback, when set, outranks the document's flag, which is only the fallback.
    return dialogs.measurementBarShown ? dialogs.measurementBarShown() : doc_.display.showMeasurement != 0;
}

void CLAView::SetScrollToMarkMenu(QMenu* menu) {
    scrollToMarkMenu_ = menu;
    // Filled at once, so the entries do not have to wait for the next change of the marks. A null
    // menu is accepted, as BuildMarkMenu then returns at once.
    BuildMarkMenu();
}

// Rebuilds the whole list from the document. Code that adds, deletes or edits marks must call this
// afterwards, or the menu keeps old names and entries.
void CLAView::BuildMarkMenu() {
    if (!scrollToMarkMenu_) return;
    scrollToMarkMenu_->clear();
    const int count = display::MarkCount(&doc_.marks);
    scrollToMarkMenu_->setEnabled(count > 0);
    for (int k = 0; k < count; ++k) {
        const std::int32_t id = doc_.marks.marks[static_cast<std::size_t>(k)].id;
        // The number holds the kind of command plus the mark's position, so the third mark (k = 2)
        // gets kScrollToMarkCommand + 2.
        const int command = display::kScrollToMarkCommand + k;
        scrollToMarkMenu_->addAction(QString::fromStdString(display::MarkName(doc_.marks, k)), this,
                                     [this, command, id] { OnMarkCommand(command, id); });
    }
}

// The command number only decides between scrolling and setting. The mark itself is found by its
// id, because a position can shift when another mark is deleted.
void CLAView::OnMarkCommand(int command, std::int32_t markId) {
    const display::MarkCommand c = display::DecodeMarkCommand(command);
    const int mark = doc_.marks.FindMark(markId);
    if (c.kind == display::MarkCommand::kNone || mark < 0) return;
    if (c.kind == display::MarkCommand::kScrollTo) {
        const std::int64_t sample = display::MarkPosition(doc_.marks, mark);
        window_->SetCursor(display::ScrollToMarkCursor(sample, CaptureSampleCount()));
        SyncHorizontalBar();
        return;
    }
    // Set: the sample under the point where the wave-area menu was opened.
    const std::int64_t sample = window_->Layout().XToSample(context_.point.x);
    // The pixel was converted with the layout as it stands when the entry is chosen, while the
    // point dates from the opening of the menu.
    SetMarkSample(doc_, markId, sample);
    window_->update();
}

// Compression may be switched only while the inner clock is in use (externalClock is 0).
bool CLAView::CompressAllowed() const {
    return doc_.hardware.externalClock.load() == 0;
}

void CLAView::ToggleCompress() {
    // Either demo flag is enough to block the switch.
    if (flow_.demo.load() || doc_.hardware.demo.load() || !CompressAllowed()) return;
    const int compressed = doc_.Capture().Compressed();
    doc_.SetCompressed(compressed ? 0 : 1);
    doc_.DecodeShownCapture();
    // compressed still holds the state from before the switch, so !compressed is the new one. The
    // rate index is fitted to that new state and stored before the rate command is queued.
    doc_.hardware.rateIndex =
        display::AllowedRateIndex(doc_.hardware.rateIndex.load(), !compressed, kRateCount);
    flow_.QueueSetting(CMD_SET_RATE);
    SyncHorizontalBar();
    window_->update();
}

void CLAView::AfterBusSetup() {
    {
        // The lock covers the change of the rows only and is released before the layout, the
        // commands and the repaint.
        std::lock_guard lock(doc_.editMutex);
        doc_.SyncRowsWithBuses();
    }
    RecalcLayout();
    flow_.QueueSetting(CMD_SET_PRETRIGGER);
    flow_.QueueSetting(CMD_SET_TRIGGER);
    window_->update();
}

QPoint CLAView::KeyboardMenuPoint() const {
    return mapToGlobal(QPoint(display::kKeyboardMenuOffset, display::kKeyboardMenuOffset));
}

// Returns null when nothing at the point has a menu. Otherwise the caller owns the menu; deleting
// it through the pointer also takes it out of the view's children.
std::unique_ptr<QMenu> CLAView::CreateContextMenu(QPoint globalPoint, bool keyboard) {
    // A keyboard menu opens beside the view's corner; it acts on what lies under the pointer
    // when the pointer is over the window, as a menu opened there by the mouse would.
    QPoint inWindow = window_->mapFromGlobal(keyboard ? KeyboardMenuPoint() : globalPoint);
    if (keyboard && window_->HasPointer()) inWindow = window_->LastPointer();
    // Must come before the Fill methods, which read context_. It stays set after the menu closes,
    // until the next menu is requested.
    context_ = display::TakeContextTarget(window_->Layout(), display::Point{inWindow.x(), inWindow.y()});
    if (context_.menu == display::ContextMenuKind::kNone) return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    switch (context_.menu) {
        case display::ContextMenuKind::kRow:
            FillRowMenu(*menu);
            break;
        case display::ContextMenuKind::kWave:
            FillWaveMenu(*menu);
            break;
        // kNone has already returned above, so what is left here gets the mark menu.
        default:
            FillMarkMenu(*menu);
            break;
    }
    return menu;
}

void CLAView::contextMenuEvent(QContextMenuEvent* event) {
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    std::unique_ptr<QMenu> menu = CreateContextMenu(event->globalPos(), keyboard);
    // Accepted even when there is no menu, so that the request does not travel on to the parent
    // widget.
    event->accept();
    // exec blocks until the menu closes, which keeps the menu alive while the chosen entry's
    // handler runs.
    if (menu) menu->exec(keyboard ? KeyboardMenuPoint() : event->globalPos());
}

void CLAView::FillRowMenu(QMenu& menu) {
    const display::RowMenuChecks checks =
        display::RowChecksFor(display::TargetBus(context_, doc_.signalTable));
    // The handlers keep their own copy, since context_ is overwritten by the next menu.
    const display::ContextTarget target = context_;
    auto after = [this](bool changed) {
        if (changed) window_->update();
    };

    QMenu* format = menu.addMenu(Tr(doc_, display::kTextMenuDisplayFormat));
    // The position in this array is the format code itself: f = 2 shows the Hex text and is passed
    // on as format 2. Reordering the texts would therefore set the wrong format.
    const int formats[] = {display::kTextMenuBinary, display::kTextMenuDecimal, display::kTextMenuHex};
    for (int f = 0; f < kFormatCount; ++f)
        connect(AddCheck(*format, Tr(doc_, formats[f]), checks.format == f), &QAction::triggered, this,
                [this, target, f, after] { after(SetTargetBusFormat(doc_, target, f)); });

    QMenu* order = menu.addMenu(Tr(doc_, display::kTextMenuDisplayOrder));
    // Here each text is paired with its code, so the order of the entries is free.
    const int orders[][2] = {{display::kTextMenuMsbOnTop, kMsbOnTop},
                             {display::kTextMenuLsbOnTop, kLsbOnTop}};
    for (const auto& entry : orders) {
        const int o = entry[1];
        connect(AddCheck(*order, Tr(doc_, entry[0]), checks.order == o), &QAction::triggered, this,
                [this, target, o, after] { after(SetTargetBusOrder(doc_, target, o)); });
    }

    QMenu* style = menu.addMenu(Tr(doc_, display::kTextMenuDisplayStyle));
    const int styles[][2] = {{display::kTextMenuAnalog, kStyleAnalog},
                             {display::kTextMenuDigital, kStyleDigital}};
    for (const auto& entry : styles) {
        const int st = entry[1];
        connect(AddCheck(*style, Tr(doc_, entry[0]), checks.style == st), &QAction::triggered, this,
                [this, target, st, after] { after(SetTargetBusStyle(doc_, target, st)); });
    }

    menu.addAction(Tr(doc_, display::kTextMenuColor), this, [this] { ChooseRowColour(); });
    QAction* property = menu.addAction(Tr(doc_, display::kTextMenuShowProperty), this, [this, target] {
        // The bus is looked up when the entry is chosen. The follow-up work runs only if the bus
        // still exists and the dialog returns true.
        const int bus = doc_.signalTable.FindBusIndex(target.busId);
        if (bus >= 0 && dialogs.busSetup && dialogs.busSetup(bus)) AfterBusSetup();
    });
    property->setEnabled(static_cast<bool>(dialogs.busSetup));
}

void CLAView::ChooseRowColour() {
    // Copied before the dialog opens, because events are still handled while it is up and context_
    // could change.
    const display::ContextTarget target = context_;
    const auto preset = TargetItemColour(doc_, target);
    // A target without a colour of its own opens no dialog.
    if (!preset) return;
    const QColor chosen = QColorDialog::getColor(ToQColor(*preset), this);
    if (!chosen.isValid()) return;
    if (SetTargetItemColour(doc_, target, FromQColor(chosen))) window_->update();
}

void CLAView::AddShowEntries(QMenu& menu) {
    const display::ShowChecks checks = display::ShowChecksFor(doc_.display, MeasurementBarShown());
    connect(AddCheck(menu, Tr(doc_, display::kTextMenuShowGrid), checks.grid), &QAction::triggered, this,
            &CLAView::ToggleShowGrid);
    connect(AddCheck(menu, Tr(doc_, display::kTextMenuShowTrigger), checks.trigger), &QAction::triggered,
            this, &CLAView::ToggleShowTrigger);
    connect(AddCheck(menu, Tr(doc_, display::kTextMenuShowMark), checks.mark), &QAction::triggered, this,
            &CLAView::ToggleShowMark);
    QAction* measurement = AddCheck(menu, Tr(doc_, display::kTextMenuShowMeasurement), checks.measurement);
    measurement->setEnabled(static_cast<bool>(dialogs.toggleMeasurementBar));
    connect(measurement, &QAction::triggered, this, &CLAView::ToggleShowMeasurement);
}

void CLAView::FillWaveMenu(QMenu& menu) {
    AddShowEntries(menu);
    menu.addSeparator();
    QAction* newMark = menu.addAction(Tr(doc_, display::kTextMenuNewMark), this, [this] {
        if (!dialogs.newMark) return;
        dialogs.newMark();
        // Rebuilt whether or not the dialog added a mark, as it reports no result here.
        BuildMarkMenu();
    });
    newMark->setEnabled(static_cast<bool>(dialogs.newMark));
    QAction* newMeasurement = menu.addAction(Tr(doc_, display::kTextMenuNewMeasurement), this, [this] {
        if (dialogs.newMeasurement) dialogs.newMeasurement();
    });
    newMeasurement->setEnabled(static_cast<bool>(dialogs.newMeasurement));

    const int count = display::MarkCount(&doc_.marks);
    // Without marks the menu ends here, so no separator is left hanging at its end.
    if (count == 0) return;
    menu.addSeparator();
    for (int k = 0; k < count; ++k) {
        const std::int32_t id = doc_.marks.marks[static_cast<std::size_t>(k)].id;
        const QString name = QString::fromStdString(display::MarkName(doc_.marks, k));
        const int command = display::kSetMarkCommand + k;
        // The mark's name takes the place of the %1 marker in the translated text.
        menu.addAction(Tr(doc_, display::kTextMenuSetMark).arg(name), this,
                       [this, command, id] { OnMarkCommand(command, id); });
    }
    menu.addSeparator();
    for (int k = 0; k < count; ++k) {
        const std::int32_t id = doc_.marks.marks[static_cast<std::size_t>(k)].id;
        const QString name = QString::fromStdString(display::MarkName(doc_.marks, k));
        const int command = display::kScrollToMarkCommand + k;
        menu.addAction(Tr(doc_, display::kTextMenuScrollToMark).arg(name), this,
                       [this, command, id] { OnMarkCommand(command, id); });
    }
}

void CLAView::FillMarkMenu(QMenu& menu) {
    const std::int32_t id = context_.markId;
    menu.addAction(Tr(doc_, display::kTextMenuDelete), this, [this, id] {
        // If nothing was deleted, neither the menu nor the picture needs renewing.
        if (!DeleteMarkById(doc_, id)) return;
        BuildMarkMenu();
        window_->update();
    });
    QAction* property = menu.addAction(Tr(doc_, display::kTextMenuProperty), this, [this, id] {
        // The dialog takes a position, so the id is turned into the current one only now; a
        // negative result means the mark is gone.
        const int mark = doc_.marks.FindMark(id);
        if (mark >= 0 && dialogs.markProperty) dialogs.markProperty(mark);
        BuildMarkMenu();
        window_->update();
    });
    property->setEnabled(static_cast<bool>(dialogs.markProperty));
}
