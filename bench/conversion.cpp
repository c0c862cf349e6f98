// Converting XYZ files of 50 to 100,000 atoms and PDB files of 50 to 10,000 atoms into structure
// data files: the conversion should grow linearly with the file, and 20,000 atoms convert in well
// under a second. The other members convert the same helix in their own layouts (mol2, CIF), and
// an SD file of 10 to 1,000 records of 50 atoms shows that the records after the first cost only
// their reading.
#include "BenchMain.h"
#include "companion/convert/ConvertState.h"
#include "companion/convert/Reader.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

// A chain of carbons with three hydrogens each on a helix, in file order, six decimals as
// quantum-chemistry programs write them.
void WriteXyz(const QString& path, int atoms)
{
    QByteArray text = QByteArray::number(atoms) + "\r\nhelix of " + QByteArray::number(atoms) + " atoms\r\n";
    for (int i = 1; i <= atoms; ++i) {
        const double t = i * 0.37;
        text += (i % 4 == 1 ? "C " : "H ") + QByteArray::number(3.1 * std::cos(t) + i * 0.0013, 'f', 6) + " " +
                QByteArray::number(3.1 * std::sin(t) - i * 0.0007, 'f', 6) + " " +
                QByteArray::number(i * 0.151 / 3.0, 'f', 6) + "\r\n";
    }
    plat::WriteAllBytes(path, text);
}

void BM_ConvertXyz(benchmark::State& state)
{
    const int atoms = static_cast<int>(state.range(0));
    const QString stem = QStringLiteral("C:\\bench\\helix");
    WriteXyz(stem + QStringLiteral(".xyz"), atoms);
    const qb::conv::Reader* xyz = qb::conv::ReaderFor(QStringLiteral("xyz"));
    for (auto _ : state) {
        // Each run replaces the last output, as a user converting the file again does.
        const qb::conv::ConvertResult r = xyz->Convert({stem + QStringLiteral(".xyz"), stem});
        if (!r.Ok()) state.SkipWithError(r.error.toLocal8Bit().constData());
        benchmark::DoNotOptimize(r.outputs);
    }
    state.SetComplexityN(atoms);
}

// The same helix as a PDB file: HETATM records in their columns, element columns filled.
void BM_ConvertPdb(benchmark::State& state)
{
    const int atoms = static_cast<int>(state.range(0));
    const QString stem = QStringLiteral("C:\\bench\\helixpdb");
    QByteArray text = "HEADER    HELIX\r\n";
    for (int i = 1; i <= atoms; ++i) {
        const double t = i * 0.37;
        const char* el = i % 4 == 1 ? "C" : "H";
        text += QString::asprintf("HETATM%5d  %-3s HLX A   1    %8.3f%8.3f%8.3f  1.00  0.00          %2s\r\n", i % 100000,
                                  el, 3.1 * std::cos(t) + i * 0.0013, 3.1 * std::sin(t) - i * 0.0007, i * 0.151 / 3.0, el)
                    .toLatin1();
    }
    plat::WriteAllBytes(stem + QStringLiteral(".pdb"), text + "END\r\n");
    const qb::conv::Reader* pdb = qb::conv::ReaderFor(QStringLiteral("pdb"));
    for (auto _ : state) {
        const qb::conv::ConvertResult r = pdb->Convert({stem + QStringLiteral(".pdb"), stem});
        if (!r.Ok()) state.SkipWithError(r.error.toLocal8Bit().constData());
        benchmark::DoNotOptimize(r.outputs);
    }
    state.SetComplexityN(atoms);
}

// The helix's atom i (from 1): its element and Cartesian coordinates.
struct HelixAtom {
    const char* el;
    double x, y, z;
};
HelixAtom Helix(int i)
{
    const double t = i * 0.37;
    return {i % 4 == 1 ? "C" : "H", 3.1 * std::cos(t) + i * 0.0013, 3.1 * std::sin(t) - i * 0.0007, i * 0.151 / 3.0};
}

// Converts stem.ext with its member on every run.
void RunMember(benchmark::State& state, const QString& stem, const char* ext, int atoms)
{
    const QString e = QString::fromLatin1(ext);
    const qb::conv::Reader* member = qb::conv::ReaderFor(e);
    for (auto _ : state) {
        const qb::conv::ConvertResult r = member->Convert({stem + QStringLiteral(".") + e, stem});
        if (!r.Ok()) state.SkipWithError(r.error.toLocal8Bit().constData());
        benchmark::DoNotOptimize(r.outputs);
    }
    state.SetComplexityN(atoms);
}

// An SD file of as many records as asked, each a V2000 molfile of the helix's first 50 atoms.
void BM_ConvertSdfRecords(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    QByteArray record = "helix\r\n  bench\r\n\r\n 50  0  0  0  0  0  0  0  0  0999 V2000\r\n";
    for (int i = 1; i <= 50; ++i) {
        const HelixAtom a = Helix(i);
        record += QString::asprintf("%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\r\n", a.x, a.y, a.z, a.el)
                      .toLatin1();
    }
    record += "M  END\r\n> <ID>\r\n1\r\n\r\n$$$$\r\n";
    const QString stem = QStringLiteral("C:\\bench\\helixsd");
    plat::WriteAllBytes(stem + QStringLiteral(".sdf"), record.repeated(records));
    RunMember(state, stem, "sdf", records);
}

void BM_ConvertMol2(benchmark::State& state)
{
    const int atoms = static_cast<int>(state.range(0));
    QByteArray text = "@<TRIPOS>MOLECULE\r\nhelix\r\n" + QByteArray::number(atoms) + " 0 0 0 0\r\nSMALL\r\nNO_CHARGES\r\n\r\n@<TRIPOS>ATOM\r\n";
    for (int i = 1; i <= atoms; ++i) {
        const HelixAtom a = Helix(i);
        text += QString::asprintf("%7d %-4s %10.4f%10.4f%10.4f %-5s 1  HLX1  0.0000\r\n", i, a.el, a.x, a.y, a.z,
                                  i % 4 == 1 ? "C.3" : "H")
                    .toLatin1();
    }
    const QString stem = QStringLiteral("C:\\bench\\helixm2");
    plat::WriteAllBytes(stem + QStringLiteral(".mol2"), text + "@<TRIPOS>BOND\r\n");
    RunMember(state, stem, "mol2", atoms);
}

// The helix in a cubic cell of 100 Angstrom as a CIF atom loop, with uncertainties.
void BM_ConvertCif(benchmark::State& state)
{
    const int atoms = static_cast<int>(state.range(0));
    QByteArray text = "data_helix\r\n_cell_length_a 100.0(1)\r\n_cell_length_b 100.0(1)\r\n_cell_length_c 100.0(1)\r\n"
                      "_cell_angle_alpha 90\r\n_cell_angle_beta 90\r\n_cell_angle_gamma 90\r\nloop_\r\n_atom_site_label\r\n"
                      "_atom_site_type_symbol\r\n_atom_site_fract_x\r\n_atom_site_fract_y\r\n_atom_site_fract_z\r\n";
    for (int i = 1; i <= atoms; ++i) {
        const HelixAtom a = Helix(i);
        text += QString::asprintf("%s%d %s %.5f(3) %.5f(3) %.5f(3)\r\n", a.el, i, a.el, a.x / 100, a.y / 100, a.z / 100).toLatin1();
    }
    const QString stem = QStringLiteral("C:\\bench\\helixcif");
    plat::WriteAllBytes(stem + QStringLiteral(".cif"), text);
    RunMember(state, stem, "cif", atoms);
}

BENCHMARK(BM_ConvertSdfRecords)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ConvertMol2)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ConvertCif)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK(BM_ConvertPdb)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK(BM_ConvertXyz)
    ->Arg(50)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    return qb::RunBenchmarksInTempRoot(argc, argv, [] {
        plat::MakeFolderChain(QStringLiteral("C:\\bench"));
        plat::MakeFolderChain(QStringLiteral("C:\\qelbrix\\deleted"));
        qb::conv::ConvertSt().DataDrive = QStringLiteral("C:");
    });
}
