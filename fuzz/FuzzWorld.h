#pragma once
// The modeller without a window, for the fuzz targets: each target hands one input to one of the
// real readers exactly as a user's run would meet it, as a file in the program's own tree.
//
// A reader refuses bad input with a run-time error or, at start-up, by ending the program with its
// message: both are the program's answer to the input and pass. A crash, a sanitizer report, any
// other exception, or a reader that stops making progress is a finding.
//
// A new target (a converter of the companion, say) is one file fuzz/<name>.cpp defining
// LLVMFuzzerTestOneInput: it puts the input where the program would find it (PutDataFile,
// PutMoleculeFile) and calls the real entry point inside RunReader. Its seeds, taken from the
// fixtures of its tests, go in fuzz/seeds/<name>/. The build (fuzz_<name>), the test run (every
// seed replayed once) and fuzz/run find it by that name.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace qfuzz {

// Once per process (libFuzzer's initialiser, LLVMFuzzerInitialize, defined with the world so every
// target has it): an offscreen application, a temporary program root
// (QELBRIX_ROOT and TEMP inside it) holding the program tree as a user's first start lays it out,
// the installed atom data read, no pauses, and prompts that end at once for want of a user.
void StartWorld(int* argc, char*** argv);

// Before each input: every state struct back to its start values, the installed atom data read,
// the smallest atom tables, no molecule, no open file. Nothing an earlier input did is left, so a
// finding replays from its input alone.
void FreshModel();

// The bytes as a file `name` in the program's data folder; returns the program's name for it
// ("C:\qelbrix\data\name"). Files a reader made from an earlier input are removed first.
QString PutDataFile(const QString& name, const std::uint8_t* data, std::size_t size);
// A fresh model, then the bytes as molecule A's file `name` in the data folder (MolFile(1), CurMol
// 1), as a load hands it to its reader; returns its path.
QString PutMoleculeFile(const QString& name, const std::uint8_t* data, std::size_t size);
// The bytes as the file the program names `path`.
void PutFile(const QString& path, const std::uint8_t* data, std::size_t size);

// Puts back an installed file of the program folder ("qlbdata.dat") that an input replaced.
void RestoreInstalledFile(const QString& name);

// Runs one reader on one input, passing the refusals described above.
void RunReader(const std::function<void()>& reader);

// The companion's member for the extension `ext` converting the bytes, given as the file
// "fuzz.<ext>" in the data folder, beside itself, as a conversion job does. Returns 0.
int ConvertInput(const char* ext, const std::uint8_t* data, std::size_t size);

} // namespace qfuzz
