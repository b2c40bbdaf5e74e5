// SPDX-License-Identifier: GPL-3.0-or-later
// The Bus Setup dialog.
#include "ui/document/CBusSetupDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "document/BusSetupRules.h"
#include "document/CLADoc.h"
#include "document/ViewEdits.h"
#include "ui/display/CBusGrid.h"
#include "ui/document/CRenameEdit.h"
#include "ui/language/DialogText.h"

namespace {
// Edits the buses in the signal table's working list, editBuses, and puts them in force on Ok. The
// constructor shares that table with the grid and starts the working copy; mouse events on the
// grid then arrive through eventFilter, which selects buses, changes their signals and opens the
// rename field. A rename is held in two flags: renamePending_ while the field is open,
// renameFinished_ once Enter was pressed. Whatever is about to change the selection by mouse or to
// confirm the dialog first calls TakeOverRename, because the typed name goes to the bus selected
// at that moment.
constexpr int kTitleId = 305;
constexpr int kAddId = 1352;
constexpr int kDeleteId = 1353;
constexpr int kTickMs = 50;
constexpr int kGridWidth = 100 + 34 * 18;
constexpr int kGridHeight = 34 + 8 * 17 + 1;
}  // namespace

CBusSetupDlg::CBusSetupDlg(CLADoc& doc, int selection, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      grid_(new CBusGrid(this)),
      scroll_(new QScrollBar(Qt::Vertical, this)),
      rename_(new CRenameEdit(this)),
      add_(new QPushButton(this)),
      delete_(new QPushButton(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    const shell::LanguageTable& language = doc.Language();
    ui::ApplyDialogTexts(language, *this, kTitleId, ok_, cancel_);
    add_->setText(ui::ControlText(language, kAddId, "Add"));
    delete_->setText(ui::ControlText(language, kDeleteId, "Delete"));
    // QDialog would otherwise pick an auto-default button for Enter, and Enter could add or delete
    // a bus.
    for (QPushButton* b : {add_, delete_, ok_, cancel_}) b->setAutoDefault(false);

    grid_->setMinimumSize(kGridWidth, kGridHeight);
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    gridRow->addWidget(grid_, 1);
    gridRow->addWidget(scroll_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gridRow, 1);
    layout->addLayout(buttons);

    grid_->SetSignalTable(&doc_.signalTable);
    grid_->selectedBus = selection;
    BeginBusSetup(doc_);
    grid_->installEventFilter(this);

    connect(add_, &QPushButton::clicked, this, &CBusSetupDlg::AddBus);
    connect(delete_, &QPushButton::clicked, this, &CBusSetupDlg::DeleteBus);
    connect(ok_, &QPushButton::clicked, this, &CBusSetupDlg::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The bar's value is the index of the first bus drawn, so scrolling only moves that index and
    // repaints.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        grid_->firstVisibleBus = v;
        grid_->update();
    });
    // Enter only sets a flag here. The next tick stores the name, so the field is hidden after its
    // own key event has returned, at most about one tick of 50 ms later.
    connect(rename_, &CRenameEdit::Finished, this, [this] { renameFinished_ = true; });
    // The field has already hidden itself; clearing both flags keeps a later TakeOverRename from
    // storing the discarded text.
    connect(rename_, &CRenameEdit::Discarded, this, [this] {
        renamePending_ = false;
        renameFinished_ = false;
    });
    connect(&tick_, &QTimer::timeout, this, &CBusSetupDlg::OnTick);
    tick_.start(kTickMs);
    UpdateScrollBar();
}

void CBusSetupDlg::UpdateScrollBar() {
    const int n = grid_->ScrollRange();
    if (n == 0) {
        // Every bus fits: the list starts at the first bus again, or the buses above the
        // old position would stay out of sight with no bar to bring them back.
        scroll_->setRange(0, 0);
        grid_->firstVisibleBus = 0;
        scroll_->hide();
        return;
    }
    // A smaller range clamps the bar's value, and valueChanged then moves firstVisibleBus along:
    // at value 3, a new n of 2 sets both to 2.
    scroll_->setRange(0, n);
    scroll_->setSingleStep(1);
    // One page is the number of 17-pixel rows below the first 34 pixels: a height of 171 gives 137
    // / 17 = 8. A very low grid still pages by 1.
    scroll_->setPageStep(std::max(1, (grid_->height() - 34) / 17));
    scroll_->show();
}

void CBusSetupDlg::AddBus() {
    grid_->selectedBus = AddBusSetupBus(doc_, grid_->selectedBus);
    UpdateScrollBar();
    grid_->update();
}

void CBusSetupDlg::DeleteBus() {
    // The returned index replaces the selection, since the old one may name another bus, or none,
    // after the removal.
    grid_->selectedBus = DeleteBusSetupBus(doc_, grid_->selectedBus);
    UpdateScrollBar();
    grid_->update();
}

// Does nothing unless a rename is pending, so callers need not check. It must run before
// selectedBus changes, or the name would land on the newly selected bus.
void CBusSetupDlg::TakeOverRename() {
    if (!renamePending_) return;
    renamePending_ = false;
    renameFinished_ = false;
    rename_->hide();
    RenameBusSetupBus(doc_, grid_->selectedBus, rename_->Text().toStdString());
    grid_->update();
}

void CBusSetupDlg::OnTick() {
    if (renameFinished_) TakeOverRename();
    grid_->update();
}

void CBusSetupDlg::OpenRename(const QPoint& gridPoint) {
    const BusList& list = doc_.signalTable.editBuses;
    const int selected = grid_->selectedBus;
    // With no bus selected, or an index past the end of the list, there is no name to edit and the
    // field stays closed.
    if (selected < 0 || selected >= static_cast<int>(list.size())) return;
    // The field is a child of the dialog, not of the grid, so the point is converted to dialog
    // coordinates, then moved 8 pixels down.
    const QPoint at = grid_->mapTo(this, gridPoint) + QPoint(0, 8);
    rename_->Open(at, QString::fromStdString(list[selected].name));
    renamePending_ = true;
    // An Enter left over from an earlier rename would otherwise close the new field at the next
    // tick.
    renameFinished_ = false;
}

bool CBusSetupDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            // The rename belongs to the bus selected before this click, so it is stored before
            // OnClick can select another.
            TakeOverRename();
            const QPoint p = e->position().toPoint();
            // The working list is read by the export after a capture: changed under the lock.
            EditBusSetup(doc_, [&](BusList&) { grid_->OnClick(p.x(), p.y()); });
            grid_->update();
        }
        // Presses of every button end here; the grid's own mouse handler does not get them.
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::LeftButton && grid_->HitName(p.x(), p.y()) == 0) {
            TakeOverRename();
            OpenRename(p);
        }
        return true;
    }
    // The page step depends on the grid's height. The event is still passed on, so the grid
    // handles its resize as usual.
    if (event->type() == QEvent::Resize) UpdateScrollBar();
    return QDialog::eventFilter(watched, event);
}

void CBusSetupDlg::mousePressEvent(QMouseEvent* event) {
    TakeOverRename();
    QDialog::mousePressEvent(event);
}

void CBusSetupDlg::keyPressEvent(QKeyEvent* event) {
    // Enter outside the rename field does not close the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

void CBusSetupDlg::Confirm() {
    // A name still being typed counts as entered, and has to be in the list before the list is
    // checked.
    TakeOverRename();
    const std::string problem = BusSetupProblem(doc_.signalTable.editBuses);
    // The dialog stays open with the working copy as it is, so the user can correct it and press
    // Ok again.
    if (!problem.empty()) {
        ui::ShowDialogMessage(this, QString::fromStdString(problem));
        return;
    }
    CommitBusSetup(doc_);
    accept();
}

bool RunBusSetupDialog(QWidget* parent, CLADoc& doc, int selection) {
    CBusSetupDlg dialog(doc, selection, parent);
    return dialog.exec() == QDialog::Accepted;
}
