/*
 * Builds the numbered exception and its text. RaiseRt is the way in for a failure, and RtErrorText
 * supplies the description when the caller gives none, so RaiseRt(9) ends as "Error 9: Subscript
 * out of range".
 */
#include "platform/RtError.h"

namespace plat {

RtError::RtError(int number, QString source, QString description)
    : number_(number), source_(std::move(source)),
      description_(description.isEmpty() ? RtErrorText(number) : std::move(description))
{
    // Composed once and kept in the object, because what() may not throw and hands out a pointer
    // that must stay valid as long as the exception does.
    what_ = ("Error " + QString::number(number_) + ": " + description_).toStdString();
}

QString RtErrorText(int number)
{
    switch (number) {
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "This array is fixed or temporarily locked";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 14: return "Out of string space";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    // Numbers not listed above share this text, so only the number tells them apart.
    default: return "Application-defined or object-defined error";
    }
}

void RaiseRt(int number, const QString& source, const QString& description)
{
    throw RtError(number, source, description);
}

void RaiseSubscriptOutOfRange() { RaiseRt(9); }

} // namespace plat
