#pragma once
// One reader per foreign format, all of one shape: the extensions it takes, its captions for the
// converter window, and a headless conversion that reads the input and writes the outputs beside
// it, returning what it wrote and, instead of throwing, what went wrong. Readers are found through
// the registry by extension, so a new format is one more class and one more row there.
#include <QString>
#include <QStringList>

#include <vector>

namespace qb::conv {

struct ConvertRequest {
    QString input;       // the file to read (the program's path form); only read, never changed
    QString outputStem;  // path without extension of the outputs ("C:\work\my_file")
};

struct ConvertResult {
    QStringList outputs;   // files written, each holding at least one atom record
    QString error;         // empty when the input was converted; else what was wrong with it
    int libCount = 0;      // structures counted in a library input (0: not a library format)
    QStringList newNames;  // output stems named after an entry code instead of the input
    bool Ok() const { return error.isEmpty(); }
};

class Reader {
public:
    virtual ~Reader() = default;
    // Member name ("XYZ") and the extensions it takes, lower case, without the dot.
    virtual QString Name() const = 0;
    virtual QStringList Extensions() const = 0;
    // Captions of the converter window: title line, the prompt for a typed file name, the
    // question after a typed conversion.
    virtual QString Title() const = 0;
    virtual QString NamePrompt() const = 0;
    virtual QString AnotherQuestion() const = 0;
    // Reads the input and writes the outputs. Never throws for a bad input: the result says.
    virtual ConvertResult Convert(const ConvertRequest& request) const = 0;
    // False for a member that converts without a window of its own (the chooser reports it).
    virtual bool Windowed() const { return true; }
};

// The reader for an extension (any case, with or without its dot); nullptr when none.
const Reader* ReaderFor(const QString& extension);
// Every reader, in the registry's order.
std::vector<const Reader*> AllReaders();

} // namespace qb::conv
