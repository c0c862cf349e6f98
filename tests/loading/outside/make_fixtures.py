#!/usr/bin/python3
# Writes the outside-producer fixtures beside this script. Run by hand only (never in CI or the
# tests): needs the distribution's python3-rdkit and python3-openbabel.
#   /usr/bin/python3 tests/loading/outside/make_fixtures.py
# RDKit builds each molecule from SMILES with explicit hydrogens and 3-D coordinates (fixed seed,
# MMFF tidied); Open Babel writes every file from those coordinates. The expected values printed
# at the end (atom counts, formulas, bond lengths) are the toolkit's own and are copied into the
# test table in tests/loading/OutsideFixturesTest.cpp.
import os
from rdkit import Chem
from rdkit.Chem import AllChem
from openbabel import openbabel, pybel

HERE = os.path.dirname(os.path.abspath(__file__))
MOLS = [("ethanol", "CCO"), ("pyridine", "c1ccncc1"), ("benzoic_acid", "OC(=O)c1ccccc1"),
        ("caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"),
        # 101 atoms and 100 bonds: the molfile's counts run together ("101100").
        ("tritriacontane", "C" * 33)]
# Which files are written, per molecule: format -> molecules.
FILES = {"mol": ["benzoic_acid", "caffeine", "tritriacontane"], "mol2": ["pyridine", "caffeine"],
         "pdb": ["benzoic_acid", "caffeine"], "xyz": ["ethanol", "caffeine"],
         "cif": ["caffeine"], "mop": ["pyridine", "caffeine"], "alc": ["caffeine"]}

built = {}
for name, smi in MOLS:
    m = Chem.AddHs(Chem.MolFromSmiles(smi))
    AllChem.EmbedMolecule(m, randomSeed=12345)
    AllChem.MMFFOptimizeMolecule(m)
    m.SetProp("_Name", name)
    ob = pybel.readstring("mol", Chem.MolToMolBlock(m))
    ob.title = name
    built[name] = (m, ob)


def with_cell(mol, angles=(90.0, 100.0, 90.0)):
    # A crystal file needs a cell: a monoclinic one unless told, with the molecule moved to its
    # middle so that the writer's wrapping into the cell never splits it.
    copy = pybel.Molecule(openbabel.OBMol(mol.OBMol))
    cell = openbabel.OBUnitCell()
    cell.SetData(14.0, 16.0, 12.0, *angles)
    cell.SetSpaceGroup("P1")
    mid = cell.FractionalToCartesian(openbabel.vector3(0.5, 0.5, 0.5))
    copy.OBMol.Center()
    copy.OBMol.Translate(mid)
    copy.OBMol.CloneData(cell)
    copy.title = mol.title
    return copy


for fmt, names in FILES.items():
    for name in names:
        mol = with_cell(built[name][1]) if fmt == "cif" else built[name][1]
        mol.write(fmt, os.path.join(HERE, name + "." + fmt), overwrite=True)
# A dipeptide with its residues (Gly-Ala, all hydrogens): RDKit writes the PDB file with its
# residue and atom names, and Open Babel reads that file and writes the Tripos file from it.
pep = Chem.AddHs(Chem.MolFromSequence("GA"), addResidueInfo=True)
AllChem.EmbedMolecule(pep, randomSeed=12345)
AllChem.MMFFOptimizeMolecule(pep)
Chem.MolToPDBFile(pep, os.path.join(HERE, "glyala.pdb"))
pepob = next(pybel.readfile("pdb", os.path.join(HERE, "glyala.pdb")))
pepob.title = "glyala"
pepob.write("mol2", os.path.join(HERE, "glyala.mol2"), overwrite=True)
built["glyala"] = (pep, None)

# Open Babel's own reading of the crystal file, written as Cartesian atoms in its orientation of the
# cell: the distances between them are what the crystal file's fractions give.
cifob = next(pybel.readfile("cif", os.path.join(HERE, "caffeine.cif")))
cifob.write("mol2", os.path.join(HERE, "caffeine_cif.mol2"), overwrite=True)
# The same for a triclinic cell, where no two axes are at right angles.
with_cell(built["caffeine"][1], (80.0, 95.0, 105.0)).write(
    "cif", os.path.join(HERE, "caffeine_triclinic.cif"), overwrite=True)
cifob = next(pybel.readfile("cif", os.path.join(HERE, "caffeine_triclinic.cif")))
cifob.write("mol2", os.path.join(HERE, "caffeine_triclinic_cif.mol2"), overwrite=True)

out = pybel.Outputfile("sdf", os.path.join(HERE, "four.sdf"), overwrite=True)
for name, _ in MOLS[:4]:
    out.write(built[name][1])
out.close()

for name in built:
    m = built[name][0]
    conf = m.GetConformer()
    counts = {}
    for a in m.GetAtoms():
        counts[a.GetSymbol()] = counts.get(a.GetSymbol(), 0) + 1
    print(name, m.GetNumAtoms(), m.GetNumBonds(), counts)
    for b in list(m.GetBonds())[:4]:
        i, j = b.GetBeginAtomIdx(), b.GetEndAtomIdx()
        d = (conf.GetAtomPosition(i) - conf.GetAtomPosition(j)).Length()
        print("  bond %d %d %s-%s %.4f" % (i + 1, j + 1, m.GetAtomWithIdx(i).GetSymbol(),
                                          m.GetAtomWithIdx(j).GetSymbol(), d))
