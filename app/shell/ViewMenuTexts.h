// SPDX-License-Identifier: GPL-3.0-or-later
// Language text ids of the File entries the program adds beside the menu resource.
#pragma once

namespace shell {

constexpr int kTextSaveProjectAs = 30101;
constexpr int kTextRecentProjects = 30102;
constexpr int kTextExportPng = 30103;
constexpr int kTextExportPdf = 30104;
constexpr int kTextPrintPreview = 30105;

}  // namespace shell
