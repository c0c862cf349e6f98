#pragma once
// A member given by its row: its name, extensions and window captions, and the routine that reads
// the input. The text members differ only in how they find their atoms, so each is one routine
// and one row of the registry.
#include "companion/convert/Output.h"
#include "companion/convert/Reader.h"

namespace qb::conv {

class TableReader : public Reader {
public:
    using ReadFn = ConvertResult (*)(const ConvertRequest&);
    TableReader(const char* name, QStringList exts, const char* title, const char* prompt, const char* another,
                ReadFn read, bool windowed = true)
        : name_(QString::fromLatin1(name)), exts_(std::move(exts)), title_(QString::fromLatin1(title)),
          prompt_(QString::fromLatin1(prompt)), another_(QString::fromLatin1(another)), read_(read),
          windowed_(windowed)
    {
    }
    QString Name() const override { return name_; }
    QStringList Extensions() const override { return exts_; }
    QString Title() const override { return title_; }
    QString NamePrompt() const override { return prompt_; }
    QString AnotherQuestion() const override { return another_; }
    ConvertResult Convert(const ConvertRequest& request) const override;
    bool Windowed() const override { return windowed_; }

private:
    QString name_;
    QStringList exts_;
    QString title_, prompt_, another_;
    ReadFn read_;
    bool windowed_;
};

// The readers of the text members: the input's lines in, the structure data file <stem>.sxs out.
ConvertResult ReadTripos(const ConvertRequest& request);
ConvertResult ReadAlchemy(const ConvertRequest& request);
ConvertResult ReadM3d(const ConvertRequest& request);
ConvertResult ReadMopac(const ConvertRequest& request);
ConvertResult ReadSchakal(const ConvertRequest& request);

// Writes the structure to <stem>.sxs under the title; the result names the output, or says that
// no atom was found.
void WriteStructure(const StructureOutput& out, const ConvertRequest& request, const QString& title,
                    ConvertResult& result);

} // namespace qb::conv

namespace qb::conv {

// The crystal members: CIF, CMF and CSD text into a crystal coordinate file <name>.xcc; a crystal
// coordinate file into Cartesian coordinates <stem>.xxs; a scaled crystal file (.xcx) into .xcc.
ConvertResult ReadCrystal(const ConvertRequest& request);
ConvertResult ReadXcc(const ConvertRequest& request);
ConvertResult ReadXcx(const ConvertRequest& request);

// The MM2 family (.mm2, .mm3, .mm4, .mmx input decks) into <stem>.sxs; mm2 and mmx atom types are
// translated through the program's atom type table.
ConvertResult ReadMm2Family(const ConvertRequest& request);
// The atom type table: "mmatoms.dat" in the program folder.
QString MmAtomTypeFile();

} // namespace qb::conv
