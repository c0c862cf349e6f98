/*
 * Holds the prompt state and takes message calls without showing anything.
 */
#include "core/Prompt.h"

namespace qb {

int EnterWait = 0;
int MsgBoxResult = 0;
int OptionMarks[5] = {0, 0, 0, 0, 0};

void DataIO(int, int) {}
void ShowPrompt2(const QString&, const QString&, int) {}
void InfoBox(const QString&, int, const QString&) {}
void TooManyAtomsMsg() {}
void MarkOptions() {}

} // namespace qb
