// SPDX-License-Identifier: GPL-3.0-or-later
// The "Export When Trigger Setup" dialog; its texts are fixed.
#include "ui/document/CExportOnTriggerDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "document/CLADoc.h"
#include "document/ExportSetupRules.h"
#include "ui/language/DialogText.h"

namespace {
// Edits the document's exportOnTrigger settings: CSV or TXT, the maximum number of files and the
// file name. The constructor fills the controls from the settings, and they are written back in
// one ApplySetup call when Confirm accepts the number. The two radio buttons are the only record
// of the chosen type; FileType reads it from them for the name's extension, the save prompt and
// the final store.
constexpr char kFilterPattern[] = "Data File(*.%1)|*.%1|All Files(*.*)|*.*||";
// Any type other than kExportTxt counts as CSV, as in FileType and the constructor.
const char* Extension(int fileType) {
    return fileType == kExportTxt ? "TXT" : "CSV";
}
}  // namespace

CExportOnTriggerDlg::CExportOnTriggerDlg(CLADoc& doc, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      csv_(new QRadioButton("Export As CSV File", this)),
      txt_(new QRadioButton("Exprot As TXT File", this)),
      maxFiles_(new QLineEdit(this)),
      name_(new QLineEdit(this)),
      browse_(new QPushButton("...", this)),
      ok_(new QPushButton("OK", this)) {
    setWindowTitle("Export When Trigger Setup");
    const ExportOnTriggerSettings& s = doc_.exportOnTrigger;
    (s.fileType == kExportTxt ? txt_ : csv_)->setChecked(true);
    maxFiles_->setText(QString::number(s.maxFiles));
    name_->setText(QString::fromStdString(s.fileName));
    name_->setMinimumWidth(320);

    auto* grid = new QGridLayout;
    grid->addWidget(csv_, 0, 0, 1, 3);
    grid->addWidget(txt_, 1, 0, 1, 3);
    grid->addWidget(new QLabel("Maximum Files to Export:", this), 2, 0);
    grid->addWidget(maxFiles_, 2, 1, 1, 2);
    grid->addWidget(new QLabel("Export File Name:", this), 3, 0);
    grid->addWidget(name_, 3, 1);
    grid->addWidget(browse_, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The clicked signal comes from the user alone, so checking a button in the constructor does
    // not rewrite the stored file name.
    connect(csv_, &QRadioButton::clicked, this, &CExportOnTriggerDlg::OnTypeClicked);
    connect(txt_, &QRadioButton::clicked, this, &CExportOnTriggerDlg::OnTypeClicked);
    connect(maxFiles_, &QLineEdit::textEdited, this, &CExportOnTriggerDlg::OnMaxFilesEdited);
    connect(browse_, &QPushButton::clicked, this, &CExportOnTriggerDlg::Browse);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CExportOnTriggerDlg::Confirm);
}

int CExportOnTriggerDlg::FileType() const {
    return txt_->isChecked() ? kExportTxt : kExportCsv;
}

void CExportOnTriggerDlg::OnTypeClicked() {
    name_->setText(QString::fromStdString(
        ExportOnTriggerSettings::WithExportExtension(name_->text().toStdString(), FileType())));
}

// Called through textEdited, so text set by the program raises no message. It only reports the bad
// text and leaves it in the field, which is why Confirm parses it again.
void CExportOnTriggerDlg::OnMaxFilesEdited(const QString& text) {
    if (!ParseIntegerField(text.toStdString())) ui::ShowDialogMessage(this, kExportNeedsInteger);
}

void CExportOnTriggerDlg::Browse() {
    if (!doc_.prompts) return;
    const char* ext = Extension(FileType());
    // One arg call fills both %1 places: CSV gives "Data File(*.CSV)|*.CSV|All Files(*.*)|*.*||".
    const std::string filter = QString(kFilterPattern).arg(ext).toStdString();
    // A cancelled prompt returns no path and the name in the field stays.
    if (const std::optional<std::string> path = doc_.prompts->ChooseSaveFile("Save file", ext, filter))
        name_->setText(QString::fromStdString(*path));
}

void CExportOnTriggerDlg::Confirm() {
    const std::optional<int32_t> max = ParseIntegerField(maxFiles_->text().toStdString());
    // Without a number nothing is stored, not even the type and the name; the focus goes back to
    // the field to be corrected.
    if (!max) {
        ui::ShowDialogMessage(this, kExportNeedsInteger);
        maxFiles_->setFocus();
        return;
    }
    doc_.exportOnTrigger.ApplySetup(*max, FileType(), name_->text().toStdString());
    accept();
}

bool RunExportOnTriggerSetupDialog(QWidget* parent, CLADoc& doc) {
    CExportOnTriggerDlg dialog(doc, parent);
    return dialog.exec() == QDialog::Accepted;
}
