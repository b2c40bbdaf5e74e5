// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger types of the setup dialog and how each fills the two trigger units.
#include "trigger/TriggerModel.h"

namespace {

// Turns the trigger enums' integer values into their default English texts. Each text function
// keeps a static table in the order of its enum in the header and passes it to one bounds-checked
// lookup, so a new enum value needs its text at the matching place. The lookup takes the table
// length from the array type, so no separate count has to be kept in step.
template <size_t N>
const char* Pick(const char* const (&texts)[N], int i) {
    // An index outside the table gives an empty string, not null: with the four edge texts, 3
    // gives "None" while 4 and -1 both give "".
    return (i >= 0 && static_cast<size_t>(i) < N) ? texts[i] : "";
}

}  // namespace

const char* TriggerTypeText(int type) {
    static const char* const kTexts[] = {"Rising edge", "Falling edge",     "Rising of falling edge",
                                         "Data",        "Data value delay", "Data and edge",
                                         "Advance"};
    return Pick(kTexts, type);
}

const char* EdgeTypeText(int type) {
    static const char* const kTexts[] = {"Rising", "Falling", "Rising or Falling", "None"};
    return Pick(kTexts, type);
}

const char* CompareModeText(int mode) {
    // Entry 0 is the mode that ApplyTriggerType sets for the plain data triggers, which put the
    // page's value in dataMax.
    static const char* const kTexts[] = {"Equal to Max", "Equal to Min or Equal to Max",
                                         "Not in range Min to Max", "In range Min to Max"};
    return Pick(kTexts, mode);
}

const char* RelativePositionText(int position) {
    static const char* const kTexts[] = {"Next", "Current", "Previous"};
    return Pick(kTexts, position);
}

const char* CombinationText(int combination) {
    static const char* const kTexts[] = {"Only Trigger A is Satisfied", "Only Trigger B is Satisfied",
                                         "Either Trigger A or Trigger B is Satisfied",
                                         "Both Trigger A and Trigger B are Satisfied"};
    return Pick(kTexts, combination);
}
