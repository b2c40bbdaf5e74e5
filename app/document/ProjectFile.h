// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading a document as a project file (.kvx).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/ProjectRecord.h"

class CLADoc;

constexpr int kTextCouldNotSave = 10508;
constexpr int kTextNotAProject = 10509;
constexpr int kTextCouldNotOpen = 10510;
constexpr int kTextInvalidFile = 10511;
constexpr size_t kMaxErrorDescription = 1024;

// What a save or load had to change to keep the file valid or the document sound: names
// cut, lists limited, values out of range clamped, references that name nothing dropped.
// One line per change, for the user.
using ProjectChanges = std::vector<std::string>;

// Length of the file WriteProject writes for this document.
uint32_t ProjectFileLength(CLADoc& doc);

// Stores path into projectPath, then writes the file through a temporary file in the same
// folder renamed over the target, so a failed save leaves the previous file whole. On failure
// the message (10508) is shown and also returned in `message`; on success path becomes the
// document's savedPath.
bool WriteProject(CLADoc& doc, const std::string& path, std::string* message = nullptr,
                  ProjectChanges* changes = nullptr);

// Stores path into projectPath, then checks the extension (10509), opens (10510) and
// validates (10511) the file and reads it into the document. On failure the document is
// unchanged apart from projectPath; on success path becomes the document's savedPath.
bool ReadProject(CLADoc& doc, const std::string& path, std::string* message = nullptr,
                 ProjectChanges* changes = nullptr);

// Validates and reads the bytes of a whole file into the document (no path, no messages
// shown): the message text is returned on failure.
bool ReadProjectBytes(CLADoc& doc, const uint8_t* data, size_t size, std::string* message = nullptr,
                      ProjectChanges* changes = nullptr);

// The record the document saves as (lists limited to 255 entries, references as positions).
ProjectRecord RecordFromDocument(CLADoc& doc, ProjectChanges* changes = nullptr);
// Fills the document from a decoded record, clamping what indexes a table or list.
void ApplyRecordToDocument(CLADoc& doc, const ProjectRecord& record, ProjectChanges* changes = nullptr);
