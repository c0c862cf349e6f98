#pragma once
// What a test reads off the main window: prompt lines, answer labels, the I/O BOX text and the
// picture. All of them are empty when no main window is loaded.
#include <QImage>
#include <QString>
#include <QStringList>

namespace qtest {

// Prompt line 1 (also the status line) and prompt line 2.
QString PromptLine(int line);
// Captions of the three answer labels, in order.
QStringList AnswerLabels();
QString IOBoxText();
QImage PictureImage();

} // namespace qtest
