#!/usr/bin/python3
# Writes the real-molecule fixtures beside this script as XYZ files with every hydrogen. Run by hand
# only (never in CI or the tests): needs the distribution's python3-rdkit.
#   /usr/bin/python3 tests/loading/drugs/make_fixtures.py [folder]
# RDKit builds each molecule from SMILES with explicit hydrogens and 3-D coordinates (fixed seed,
# MMFF tidied); a few then get one angle set by hand, as named. With a folder argument, the drug
# set of the closing survey is written there as well (not committed).
import math
import os
import sys
from rdkit import Chem
from rdkit.Chem import AllChem, rdMolTransforms as T

HERE = os.path.dirname(os.path.abspath(__file__))


def build(smi, seed=12345):
    m = Chem.AddHs(Chem.MolFromSmiles(smi))
    AllChem.EmbedMolecule(m, randomSeed=seed)
    AllChem.MMFFOptimizeMolecule(m)
    return m


def build42(smi):
    """ETKDG with the seed 42, then MMFF94."""
    m = Chem.AddHs(Chem.MolFromSmiles(smi))
    params = AllChem.ETKDG()
    params.randomSeed = 42
    AllChem.EmbedMolecule(m, params)
    AllChem.MMFFOptimizeMolecule(m, mmffVariant="MMFF94")
    return m


def write(m, path, title):
    conf = m.GetConformer()
    lines = [str(m.GetNumAtoms()), title]
    for a in m.GetAtoms():
        p = conf.GetAtomPosition(a.GetIdx())
        lines.append("%-2s %12.5f %12.5f %12.5f" % (a.GetSymbol(), p.x, p.y, p.z))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def opened(smi, pattern, degrees):
    """The molecule with the angle of the first match of a three-atom SMARTS set to `degrees`
    (the atoms on the third atom's side move); the pattern may be the three atom indices."""
    m = build(smi)
    i, j, k = pattern if isinstance(pattern, tuple) else m.GetSubstructMatch(Chem.MolFromSmarts(pattern))
    T.SetAngleDeg(m.GetConformer(), i, j, k, degrees)
    return m


MOLS = [
    ("cyclopropylbenzene", build("C1CC1c1ccccc1")),
    ("cyclopropylacetamide", build("CC(=O)NC1CC1")),
    # tert-butylbenzene with one methyl-C-C(aryl) angle opened to 119 degrees.
    ("tbutylbenzene119", opened("CC(C)(C)c1ccccc1", "[CH3][CX4]c", 119.0)),
    # n-heptane with its middle C-C-C angle opened to 119 degrees.
    ("heptane119", opened("CCCCCCC", (2, 3, 4), 119.0)),
    ("diethylether117", opened("CCOCC", "COC", 116.8)),
    ("diethylether100", opened("CCOCC", "COC", 100.0)),
    ("methylthiophene", build("Cc1cccs1")),
    ("methylbenzoate", build("COC(=O)c1ccccc1")),
    ("methylphenylsulfoxide", build("CS(=O)c1ccccc1")),
    ("tetramethylenesulfoxide", build("O=S1CCCC1")),
    ("nitromethane", build("C[N+](=O)[O-]")),
    ("nitrotoluene", build("Cc1ccc(cc1)[N+](=O)[O-]")),
    ("methylmesylate", build("COS(C)(=O)=O")),
    ("triethylphosphate", build("CCOP(=O)(OCC)OCC")),
    ("difluoroethane", build("CC(F)F")),
    ("trifluorotoluene", build("FC(F)(F)c1ccccc1")),
    ("zpentene", build("C/C=C\\CC")),
    ("epentene", build("C/C=C/CC")),
    ("zhexene", build("CC/C=C\\CC")),
    ("ehexene", build("CC/C=C/CC")),
    # Nitro groups beside the N-O, C-O and C-N bonds that must keep their orders.
    ("nitrobenzene", build("O=[N+]([O-])c1ccccc1")),
    ("methylnitrate", build("CO[N+](=O)[O-]")),
    ("dimethylnitramine", build("CN(C)[N+](=O)[O-]")),
    ("pyridinenoxide", build("[O-][n+]1ccccc1")),
    ("acetone", build("CC(C)=O")),
    ("acetonitrile", build("CC#N")),
    ("methylazide", build("CN=[N+]=[N-]")),
    ("methylisocyanate", build("CN=C=O")),
    ("acetaldoxime", build("C/C=N/O")),
    # Nitroso compounds, a nitrite ester and an amine N-oxide: their N-O oxygens take no hydrogen.
    ("nitrosobenzene", build("O=Nc1ccccc1")),
    ("nitrosotbutane", build("CC(C)(C)N=O")),
    ("nitrosodimethylamine", build("CN(C)N=O")),
    ("methylnitrite", build("CON=O")),
    ("trimethylamineoxide", build("C[N+](C)(C)[O-]")),
    # A carbocation as drawn, with every atom: the tert-butyl cation.
    ("tbutylcation", build("C[C+](C)C")),
    # Diphenylmethane with its C-CH2-C angle opened to 119 degrees.
    ("diphenylmethane119", opened("c1ccccc1Cc1ccccc1", "c[CH2]c", 119.0)),
    # Lone pairs beside atoms two bonds from their oxygen, and across an O-C-C-O chain.
    ("dimethylether", build("COC")),
    ("ethyleneglycol", build("OCCO")),
    # An aryl piperazine nitrogen with one angle of 119 degrees, and a CH2 opened between two
    # quaternary carbons: tetrahedral centres with one wide angle.
    ("ciprofloxacin", build("OC(=O)C1=CN(C2CC2)c2cc(N3CCNCC3)c(F)cc2C1=O")),
    ("tetramethylpentane", build("CC(C)(C)CC(C)(C)C")),
    # Azoles whose donor nitrogen carries a substituent.
    ("celecoxib", build("Cc1ccc(cc1)-c1cc(nn1-c1ccc(cc1)S(N)(=O)=O)C(F)(F)F")),
    ("phenylpyrazole", build("c1ccc(cc1)-n1cccn1")),
    # Amines with a wide angle at the nitrogen.
    ("diclofenac", build("OC(=O)Cc1ccccc1Nc1c(Cl)cccc1Cl")),
    ("metoprolol", build("COCCc1ccc(OCC(O)CNC(C)C)cc1")),
    # Amidines and guanidines with a terminal =NH.
    ("methylguanidine", build("CNC(N)=N")),
    ("benzamidine", build("NC(=N)c1ccccc1")),
    ("metformin", build("CN(C)C(=N)NC(N)=N")),
    # Three-ring carbons, whose exocyclic angles open to 115-120 degrees, and fluconazole, whose
    # hydroxyl stands beside an ortho fluorine (ETKDG with the seed 42, MMFF94).
    ("cyclopropane", build42("C1CC1")),
    ("methylcyclopropane", build42("CC1CC1")),
    ("bicyclopropyl", build42("C1CC1C1CC1")),
    ("tranylcypromine", build42("N[C@@H]1C[C@H]1c1ccccc1")),
    ("fluconazole", build42("OC(Cn1cncn1)(Cn1cncn1)c1ccc(F)cc1F")),
]

# Small molecules whose force-field geometry is poor (MMFF stretches CO2 to 1.40 A), by hand from
# their measured structures: CO2 (C=O 1.160 A) and ketene (C=C 1.314, C=O 1.161, C-H 1.080 A,
# H-C-H 121.5 degrees).
HAND = [
    ("carbondioxide", [("C", 0, 0, 0), ("O", 1.16, 0, 0), ("O", -1.16, 0, 0)]),
    ("ketene", [("C", 0, 0, 0), ("O", 1.161, 0, 0), ("C", -1.314, 0, 0),
                ("H", -1.314 + 1.08 * math.cos(math.radians(119.25)), 1.08 * math.sin(math.radians(119.25)), 0),
                ("H", -1.314 + 1.08 * math.cos(math.radians(119.25)), -1.08 * math.sin(math.radians(119.25)), 0)]),
]

# Drug-like molecules of the closing survey (SMILES from their common structures).
DRUGS = [
    ("aspirin", "CC(=O)Oc1ccccc1C(=O)O"), ("paracetamol", "CC(=O)Nc1ccc(O)cc1"),
    ("ibuprofen", "CC(C)Cc1ccc(cc1)C(C)C(=O)O"), ("caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"),
    ("nicotine", "CN1CCCC1c1cccnc1"), ("lidocaine", "CCN(CC)CC(=O)Nc1c(C)cccc1C"),
    ("procaine", "CCN(CC)CCOC(=O)c1ccc(N)cc1"), ("benzocaine", "CCOC(=O)c1ccc(N)cc1"),
    ("phenacetin", "CCOc1ccc(NC(C)=O)cc1"), ("salicylamide", "NC(=O)c1ccccc1O"),
    ("metformin", "CN(C)C(=N)NC(N)=N"), ("theophylline", "Cn1c2nc[nH]c2c(=O)n(C)c1=O"),
    ("amphetamine", "CC(N)Cc1ccccc1"), ("ephedrine", "CNC(C)C(O)c1ccccc1"),
    ("propranolol", "CC(C)NCC(O)COc1cccc2ccccc12"), ("atenolol", "CC(C)NCC(O)COc1ccc(CC(N)=O)cc1"),
    ("naproxen", "COc1ccc2cc(ccc2c1)C(C)C(=O)O"), ("diclofenac", "OC(=O)Cc1ccccc1Nc1c(Cl)cccc1Cl"),
    ("sulfamethoxazole", "Cc1cc(NS(=O)(=O)c2ccc(N)cc2)no1"), ("metronidazole", "Cc1ncc(n1CCO)[N+](=O)[O-]"),
    ("chlorpromazine", "CN(C)CCCN1c2ccccc2Sc2ccc(Cl)cc12"), ("diazepam", "CN1C(=O)CN=C(c2ccccc2)c2cc(Cl)ccc12"),
    ("carbamazepine", "NC(=O)N1c2ccccc2C=Cc2ccccc12"), ("fluoxetine", "CNCCC(Oc1ccc(cc1)C(F)(F)F)c1ccccc1"),
    ("omeprazole", "COc1ccc2[nH]c(nc2c1)S(=O)Cc1ncc(C)c(OC)c1C"), ("captopril", "CC(CS)C(=O)N1CCCC1C(=O)O"),
    ("isoniazid", "NNC(=O)c1ccncc1"), ("pyrazinamide", "NC(=O)c1cnccn1"),
    ("mephenesin", "Cc1ccccc1OCC(O)CO"), ("dimethylsulfoxide", "CS(C)=O"),
    ("tramadol", "CN(C)CC1CCCCC1(O)c1cccc(OC)c1"), ("ranitidine", "CNC(=C[N+](=O)[O-])NCCSCc1ccc(CN(C)C)o1"),
    ("glycine", "NCC(=O)O"), ("alanylglycine", "CC(N)C(=O)NCC(=O)O"), ("menthol", "CC(C)C1CCC(C)CC1O"),
    ("camphor", "CC1(C)C2CCC1(C)C(=O)C2"), ("cyclopropylamine", "NC1CC1"),
]

for name, m in MOLS:
    write(m, os.path.join(HERE, name + ".xyz"), name)
for name, atoms in HAND:
    with open(os.path.join(HERE, name + ".xyz"), "w") as f:
        f.write("%d\n%s\n" % (len(atoms), name))
        for sym, x, y, z in atoms:
            f.write("%-2s %12.5f %12.5f %12.5f\n" % (sym, x, y, z))
if len(sys.argv) > 1:
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, smi in DRUGS:
        write(build(smi), os.path.join(sys.argv[1], name + ".xyz"), name)
