#pragma once
// A structure that cannot be worked on (two atoms on one spot during a minimisation): the routine
// that finds it raises this, the work it was part of unwinds, and the command's error trap tells
// the message and reloads the structure from a recovery copy. A measurement never restarts the
// program from inside itself.
#include <QString>

#include <exception>

namespace qb {

class StructureError : public std::exception {
public:
    explicit StructureError(QString message) : message_(std::move(message)) {}
    // The text told to the user, as written.
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return "structure error"; }

private:
    QString message_;
};

} // namespace qb
