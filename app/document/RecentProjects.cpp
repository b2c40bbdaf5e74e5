// SPDX-License-Identifier: GPL-3.0-or-later
// The list of projects last saved or loaded, most recent first.
#include "document/RecentProjects.h"

#include <algorithm>

// Maintains an ordered list without empty or repeated entries: Add erases an equal path before
// inserting it at the front, so the cut drops the last entry.
void RecentProjects::Add(const std::string& path) {
    if (path.empty()) return;
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > static_cast<std::size_t>(kRecentProjectCount)) paths_.resize(kRecentProjectCount);
}

void RecentProjects::Remove(const std::string& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

void RecentProjects::SetPaths(const std::vector<std::string>& paths) {
    paths_.clear();
    for (const std::string& p : paths) {
        if (p.empty() || std::find(paths_.begin(), paths_.end(), p) != paths_.end()) continue;
        paths_.push_back(p);
        // Stored order decides what stays: with a limit of 4, A, B, A, C, D, E gives A, B, C, D.
        if (paths_.size() == static_cast<std::size_t>(kRecentProjectCount)) break;
    }
}
