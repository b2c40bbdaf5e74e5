// SPDX-License-Identifier: GPL-3.0-or-later
// The questions and messages that core code puts to the user: boxes in the program,
// recorders in tests, standard error in the command-line tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;

    // A message box with an OK button; returns when the user has dismissed it.
    virtual void ShowMessage(const std::string& text) = 0;

    // The instrument list: returns the chosen entry (0 … count − 1), or −1 when cancelled.
    virtual int ChooseInstrument(const std::vector<std::uint32_t>& locations) = 0;
};
