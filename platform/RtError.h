#pragma once
// Numbered run-time errors, as the modeller's error report expects them: every failure that the
// old runtime would have raised (bad index, file not found, input past end, overflow ...) arrives
// as one exception type that carries the runtime's error number, a source and a description.
#include <QString>
#include <exception>
#include <string>

namespace plat {

class RtError : public std::exception {
public:
    RtError(int number, QString source = {}, QString description = {});
    int number() const noexcept { return number_; }
    const QString& source() const noexcept { return source_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString source_;
    QString description_;
    std::string what_;
};

// The runtime's own description for an error number ("Subscript out of range" for 9, ...).
QString RtErrorText(int number);

// Raise error `number`; description defaults to the runtime's text for it.
[[noreturn]] void RaiseRt(int number, const QString& source = {}, const QString& description = {});
// Error 9, "Subscript out of range", as RaiseRt(9) raises it. The checked tables call this on every
// element access: it takes no arguments to build and is kept out of the way of the hot paths,
// so their accesses stay small enough to inline.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseSubscriptOutOfRange();

} // namespace plat
