// Fuzz target: the platform's record input, the layer under every data file reader. The input is
// read as one file by each of a few recipes of item kinds, the way the readers ask for them, until
// the end of the file or a run-time error. Every item takes at least one character, so a recipe
// that reads more items than the file has characters is a reader that stopped making progress.
#include "fuzz/FuzzWorld.h"

#include "platform/Files.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

enum class Item { Text, Double, Float, Int, Long, Line };

void ReadWith(const QString& path, const std::vector<Item>& recipe, std::size_t size)
{
    plat::OpenFile f(path, plat::OpenMode::Input);
    std::size_t items = 0;
    while (!plat::Eof(f)) {
        for (Item kind : recipe) {
            if (++items > size + 1) {
                std::fprintf(stderr, "record input: more items than characters\n");
                std::abort();
            }
            QString s;
            double d = 0;
            float x = 0;
            int i = 0;
            long l = 0;
            switch (kind) {
            case Item::Text: plat::Input(f.No(), s); break;
            case Item::Double: plat::Input(f.No(), d); break;
            case Item::Float: plat::Input(f.No(), x); break;
            case Item::Int: plat::Input(f.No(), i); break;
            case Item::Long: plat::Input(f.No(), l); break;
            case Item::Line: s = plat::LineInput(f.No()); break;
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using I = Item;
    // The structure record, the crystal atom record, then single kinds and a mix.
    static const std::vector<std::vector<Item>> recipes = {
        {I::Double, I::Double, I::Double, I::Text, I::Double},
        {I::Double, I::Double, I::Double, I::Text},
        {I::Text}, {I::Double}, {I::Float}, {I::Int}, {I::Long}, {I::Line},
        {I::Text, I::Int, I::Line, I::Float},
    };
    const QString path = qfuzz::PutDataFile(QStringLiteral("fuzz.dat"), data, size);
    for (const auto& recipe : recipes) qfuzz::RunReader([&] { ReadWith(path, recipe, size); });
    return 0;
}
