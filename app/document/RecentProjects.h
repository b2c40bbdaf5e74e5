// SPDX-License-Identifier: GPL-3.0-or-later
// The list of projects last saved or loaded, most recent first, as File > Recent projects
// offers them.
#pragma once

#include <string>
#include <vector>

constexpr int kRecentProjectCount = 4;

class RecentProjects {
  public:
    // Puts the path first; an entry already in the list moves there; the oldest entry
    // beyond the limit is dropped. An empty path is ignored.
    void Add(const std::string& path);
    // Drops the path (a project that could not be read any longer).
    void Remove(const std::string& path);
    // Takes a stored list: empty and repeated entries dropped, cut to the limit.
    void SetPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& Paths() const { return paths_; }

  private:
    std::vector<std::string> paths_;
};
