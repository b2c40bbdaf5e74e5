// SPDX-License-Identifier: GPL-3.0-or-later
// The Bus Setup dialog's rules on its working bus list: selection after Add and Delete, and
// the check before Ok.
#pragma once

#include <string>

#include "base/SignalTable.h"

constexpr const char* kBusNeedsName = "Every group must have name!";
constexpr const char* kBusNeedsSignal = "Every group must have at least on assigned signal!";

// Add: a new digital hex bus, LSB on top, no signals, named NewBus1, NewBus2, … The
// selection stays while it is valid, else the new last bus is selected.
int AddSetupBus(BusList& list, int selected);
// Delete of the selected bus (nothing without one): the selection stays below the count,
// else the last bus (-1 when none is left).
int DeleteSetupBus(BusList& list, int selected);
// The first failing bus's message: a name of blanks only, or no signal; empty when all pass.
std::string BusSetupProblem(const BusList& list);
