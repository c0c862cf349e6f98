// Functional groups: each atom looked at once, with its partners in slot order (sorted by type, so
// carbon comes first and hydrogens and lone pairs last), their symbols and pi statuses, the rings
// through it and its aromatic ring size. The names go into one "; "-joined line, each only once.
//
// A few written rules name plainly wrong groups; they are mended here and the mends say so where
// they are made (an alcohol's carbon is no ether, an amide is no amidate, a tertiary amide's
// nitrogen is no iminium ion, hydrazine is no amine, an alkene's CH= carbons are no ions, and a
// lactam is recognised under the amide key).
#include "analysis/FuncGroups.h"

#include "analysis/BondWindows.h"
#include "analysis/Rings.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "model/Globals.h"
#include "platform/Clock.h"

#include <algorithm>

namespace qb {

namespace {

int Pi(int a) { return a > 0 ? PiStatus(a) : 0; }
bool Is(int a, const char* sym) { return a > 0 && AtomSym(a) == QLatin1String(sym); }
bool IsPi(int a, const char* sym, int pi) { return Is(a, sym) && PiStatus(a) == pi; }
bool Aromatic(int a) { return a > 0 && AromRingSize(a) > 0; }
bool AromaticC(int a) { return Is(a, "C") && Aromatic(a); }

// Adds text to the list unless the list already holds it.
void AddOnce(QString& list, const QString& text)
{
    if (text.isEmpty() || list.contains(text)) return;
    list += list.isEmpty() ? text : QStringLiteral("; ") + text;
}

// The partners of an atom in slots 1 to 4 (0 for an empty slot).
struct Partners {
    int L[5] = {0, 0, 0, 0, 0};
    bool HasLonePair() const
    {
        for (int k = 1; k <= 4; ++k)
            if (Is(L[k], "lp")) return true;
        return false;
    }
};
Partners PartnersOf(int a)
{
    Partners p;
    for (int s = 1; s <= 4 && s <= MaxLig; ++s) {
        p.L[s] = Ligand(a, s);
        if (p.L[s] == 0) break;
    }
    return p;
}

// Among the first three partners of the trigonal carbon v, a carbon doubly bonded to it.
bool EnolEther(int v)
{
    for (int s = 1; s <= 3 && s <= MaxLig; ++s) {
        const int c = Ligand(v, s);
        if (c == 0) break;
        if (Is(c, "C")) {
            double d = 0, ref = 0, frac = 0;
            int order = 0;
            BondOrdFromDist(v, c, d, ref, frac, order);
            if (order == 2) return true;
        }
    }
    return false;
}

// A carbon double-bonded to an oxygen: the carbonyl of an amide, ester or ketone.
bool CarbonylCarbon(int c)
{
    if (!Is(c, "C")) return false;
    const Partners p = PartnersOf(c);
    for (int k = 1; k <= 3; ++k)
        if (IsPi(p.L[k], "O", 2)) return true;
    return false;
}

// The ring symbols without marks, and their hetero symbols: the symbols without the letter "C",
// a lower-case letter after a "C" keeping it ("Cl").
QString HeteroSymbols(const QString& ring)
{
    QString h;
    for (int k = 0; k < ring.size(); ++k) {
        if (ring[k] == QLatin1Char('C') && !(k + 1 < ring.size() && ring[k + 1].isLower())) continue;
        h += ring[k];
    }
    return h;
}

struct RingInfo {
    int n = 0;
    QString symbols;
    QString text;
    int piSum = 0;
};

RingInfo RingOf(int a)
{
    RingInfo r;
    RingSyms(1).clear();
    if (!PlanarCSym.contains(AtomSym(a))) return r;
    int mode = 1;
    RingSearch(a, mode);
    r.n = RingAtoms(1, 0);
    if (r.n == 0) return r;
    r.symbols = RingSyms(1);
    r.symbols.remove(PiMark);
    r.symbols.remove(StarStr);
    r.piSum = RingPiSum(1);
    const QString unsat = r.piSum > r.n ? QStringLiteral("Unsat. ") : QString();
    std::vector<int> sizes;
    for (int k = 1; k <= 3; ++k)
        if (RingAtoms(k, 0) != 0) sizes.push_back(RingAtoms(k, 0));
    std::sort(sizes.begin(), sizes.end());
    QString sizeText;
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
        sizeText += (sizeText.isEmpty() ? QString() : QStringLiteral(":")) + QString::number(*it);
    const QString count = sizes.size() == 3 ? QStringLiteral("Tri") : (sizes.size() == 2 ? QStringLiteral("Bi") : QString());
    const auto small = [&](const char* plain, const char* oxa, const char* aza, const char* thia) {
        QString t;
        if (r.symbols == QLatin1String(plain)) t = QString::fromLatin1(plain[3] ? "Cyclobutane" : "Cyclopropane");
        if (r.symbols.contains(QLatin1Char('O'))) t = QString::fromLatin1(oxa);
        if (r.symbols.contains(QLatin1Char('N'))) t = QString::fromLatin1(aza);
        if (r.symbols.contains(QLatin1Char('S'))) t = QString::fromLatin1(thia);
        return t;
    };
    QString text;
    if (r.n == 3) {
        text = small("CCC", "Oxirane", "Aziridine", "Thiirane");
    } else if (r.n == 4) {
        text = small("CCCC", "Oxetane", "Azetidine", "Thietane");
    } else {
        const QString hetero = HeteroSymbols(r.symbols);
        text = count + QStringLiteral("Cyclic-") + sizeText;
        if (!hetero.isEmpty()) text = QStringLiteral("Hetero") + text + QStringLiteral("-") + hetero;
    }
    r.text = text.isEmpty() ? QString() : unsat + text;
    return r;
}

// The names of a trigonal carbon that is not aromatic.
QString TrigonalCarbon(int a, const Partners& p, const RingInfo& ring, const QString& list)
{
    QString key;
    int oCount = 0;
    NbrSymbols(a, key, oCount);
    const int n = ring.n;
    const auto among = [&](const char* sym) {
        for (int k = 1; k <= 3; ++k)
            if (IsPi(p.L[k], sym, 2)) return true;
        return false;
    };
    QString group;
    bool named = false, carbonyl = false;
    const auto add = [&](const QString& name) {
        named = named || !name.isEmpty();
        if (name.isEmpty() || list.contains(name) || group.contains(name)) return;
        group += group.isEmpty() ? name : QStringLiteral("; ") + name;
    };
    if (among("O")) {
        QString name;
        if (key == QLatin1String("CCO")) name = QStringLiteral("Ketone");
        else if (key == QLatin1String("COH")) name = QStringLiteral("Aldehyde");
        else if (key == QLatin1String("COO")) {
            // An ester or acid keeps its name; only a lactone is named by its ring.
            name = QStringLiteral("Carboxylic ester/acid");
            if (n != 0 && Pi(p.L[2]) + Pi(p.L[3]) == 3) name = QString::number(n) + QStringLiteral("-Lactone");
        } else if (key == QLatin1String("CSO")) {
            name = ring.symbols.contains(QLatin1String("CSC")) ? QString::number(n) + QStringLiteral("-Thiolactone")
                                                                 : QStringLiteral("Thioester/Acid");
        } else if (key == QLatin1String("CNO")) {
            // A lactam is a cyclic amide: it is found under the amide's key.
            const QString around = ring.symbols + ring.symbols;
            name = n != 0 && around.contains(QLatin1String("CNC")) ? QString::number(n) + QStringLiteral("-Lactam")
                                                                    : QStringLiteral("Amide");
        } else if (key == QLatin1String("NNO")) name = QStringLiteral("Urea");
        else if (key == QLatin1String("OOO")) name = QStringLiteral("Carbonate");
        else if (key == QLatin1String("COCl")) name = QStringLiteral("Acyl chloride");
        else if (key == QLatin1String("COF")) name = QStringLiteral("Acyl fluoride");
        else if (key == QLatin1String("COBr")) name = QStringLiteral("Acyl bromide");
        carbonyl = !name.isEmpty();
        add(name);
    }
    if (among("N")) {
        QString name;
        if (key == QLatin1String("CCN")) name = QStringLiteral("Imine");
        // An amide's nitrogen is trigonal too; only a carbon without its C=O is an amidate.
        else if (key == QLatin1String("CNO") && !carbonyl) name = QStringLiteral("Amidate");
        else if (key == QLatin1String("CNN")) name = QStringLiteral("amidine");
        else if (key == QLatin1String("NNN")) name = QStringLiteral("guanidine");
        add(name);
    }
    if (among("S")) {
        QString name;
        if (key == QLatin1String("CCS") || key == QLatin1String("CSH")) name = QStringLiteral("Thiocarbonyl");
        else if (key == QLatin1String("CSO")) name = QStringLiteral("Thioester/Acid");
        else if (key == QLatin1String("CSN")) name = QStringLiteral("Thioamide");
        else if (key == QLatin1String("CSS")) name = QStringLiteral("Xanthate");
        add(name);
    }
    if (named) return group;
    // A trigonal carbon doubly bonded to another carbon is an alkene carbon, with hydrogens or
    // without; only one without such a partner is an ion or radical.
    bool alkene = false;
    for (int k = 1; k <= 3; ++k)
        if (Is(p.L[k], "C") && Pi(p.L[k]) >= 2) alkene = true;
    if (key == QLatin1String("CCC") && Pi(p.L[1]) + Pi(p.L[2]) + Pi(p.L[3]) > 3) alkene = true;
    QString name = alkene ? QStringLiteral("Alkene") : QStringLiteral("Cation/Radical/Anion");
    if (n != 0 && ring.piSum >= 2 * (n + n % 2) && (n - 2) % 4 == 0) name = QStringLiteral("Aromatic");
    return name;
}

QString Phosphorus(int a, const QString& key, int oCount)
{
    const int pi = PiStatus(a);
    if (pi == 1 && oCount >= 2) return QStringLiteral("Phosphite");
    if ((pi == 1 || pi == 2) && oCount == 1) return QStringLiteral("Phosphine Oxide");
    if (pi == 2 && oCount == 4) return QStringLiteral("Phosphate");
    if (pi == 2 && oCount == 3 && key.contains(QLatin1Char('C'))) return QStringLiteral("Phosphonate");
    return {};
}

QString Oxygen(const Partners& p)
{
    const int l1 = p.L[1], l2 = p.L[2];
    const bool c1 = IsPi(l1, "C", 1), a1 = AromaticC(l1);
    const bool trig1 = IsPi(l1, "C", 2) && !Aromatic(l1);
    if (Is(l1, "O") || Is(l2, "O")) return QStringLiteral("Peroxide");
    if (c1 && IsPi(l2, "C", 1)) return QStringLiteral("Ether");
    if (c1 && AromaticC(l2)) return QStringLiteral("Aryl Ether");
    if (c1 && Is(l2, "H")) return QStringLiteral("Alcohol");
    if (c1 && IsPi(l2, "C", 2) && !Aromatic(l2) && EnolEther(l2)) return QStringLiteral("Enol ether");
    if (a1 && AromaticC(l2)) return QStringLiteral("Diaryl Ether");
    if (a1 && IsPi(l2, "C", 1)) return QStringLiteral("Aryl Ether");
    if (a1 && Is(l2, "H")) return QStringLiteral("Phenol");
    if (trig1 && Is(l2, "H") && !Is(Ligand(l1, 1), "O") && !Is(Ligand(l1, 2), "O")) return QStringLiteral("Enol");
    if (trig1 && Is(l2, "C") && EnolEther(l1)) return QStringLiteral("Enol ether");
    return {};
}

QString Sulfur(int a, const Partners& p, const QString& key, int oCount)
{
    const int pi = PiStatus(a);
    const bool cc = key.contains(QLatin1String("CC"));
    if (pi == 2) {
        if (oCount == 4) return QStringLiteral("Sulphate");
        if (oCount == 3 && key.contains(QLatin1Char('C'))) return QStringLiteral("Sulphonate");
        if (oCount == 2 && cc) return QStringLiteral("Sulphone");
        if (oCount == 1 && cc) return QStringLiteral("Sulphoxide");
    } else if (pi == 1) {
        if (Is(p.L[1], "C") && Is(p.L[2], "C")) return QStringLiteral("Thioether");
        if (Is(p.L[1], "C") && Is(p.L[2], "S")) return QStringLiteral("Disulfide");
        if (AromaticC(p.L[1]) && Is(p.L[2], "H")) return QStringLiteral("Thiophenol");
        if (IsPi(p.L[1], "C", 1) && Is(p.L[2], "H")) return QStringLiteral("Thiol");
    }
    return {};
}

QString Boron(const QString& key, int oCount)
{
    const bool c = key.contains(QLatin1Char('C'));
    if (c && key.contains(QLatin1Char('B'))) return QStringLiteral("Carborane");
    if (c && oCount > 0) return QStringLiteral("Boronate");
    if (!c && oCount > 0) return QStringLiteral("Borate");
    return QStringLiteral("Borane");
}

QString Nitrogen(int a, const Partners& p, const QString& key)
{
    const int pi = PiStatus(a);
    const int l1 = p.L[1], l2 = p.L[2], l3 = p.L[3];
    if (pi == 1) {
        if (!p.HasLonePair()) return {};
        // The partners come sorted by type, so a nitrogen or oxygen partner stands after the
        // carbons but before the hydrogens: it is found in the key, not at one slot.
        const QString heavy = QString(key).remove(QStringLiteral("lp"));
        if (heavy.contains(QLatin1Char('N'))) return QStringLiteral("hydrazine");
        if (heavy.contains(QLatin1Char('O'))) return QStringLiteral("Hydroxylamine");
        return QStringLiteral("Amine");
    }
    if (pi == 2 && !Aromatic(a)) {
        if (!Is(l1, "C")) {
            if (IsPi(l1, "N", 2) || (IsPi(l2, "N", 2) && Is(l3, "lp"))) return QStringLiteral("Azo-compound");
            return {};
        }
        if (Is(l2, "O") && Is(l3, "O")) return QStringLiteral("Nitro-compound");
        if (Is(l2, "O") && Is(l3, "lp")) return QStringLiteral("Oxime");
        if (Is(l2, "N") && Is(l3, "lp")) return QStringLiteral("Hydrazone");
        if (Is(l2, "C") && Is(l3, "lp")) return QStringLiteral("Imine");
        // A nitrogen with three carbons is an iminium ion only without a lone pair and not as
        // the nitrogen of an amide.
        if (Is(l2, "C") && Is(l3, "C") && !p.HasLonePair() && !CarbonylCarbon(l1) && !CarbonylCarbon(l2) &&
            !CarbonylCarbon(l3))
            return QStringLiteral("Iminium ion");
        return {};
    }
    if (pi == 3) {
        if (!Is(l1, "C")) {
            if ((IsPi(l1, "N", 3) && IsPi(l2, "N", 2)) || (IsPi(l1, "N", 2) && IsPi(l2, "N", 3))) return QStringLiteral("Azide");
            return {};
        }
        if (Is(l2, "lp")) return QStringLiteral("Nitrile");
        if (Is(l2, "O")) return QStringLiteral("Cyanate/isocyanate");
        if (Is(l2, "S")) return QStringLiteral("Thicyanate/isothiocyanate");
        if (IsPi(l1, "C", 2) && IsPi(l2, "N", 3)) return QStringLiteral("Diazo-compound");
    }
    return {};
}

// The extension of the file name (after the last backslash), lower case.
QString Extension(const QString& path)
{
    const QString name = path.section(QLatin1Char('\\'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

} // namespace

void FindFuncGroups(QString& result)
{
    UpdateCmdStack(1, QStringLiteral("IDFG"));
    SetCtlText(IOCtl::Label1, QStringLiteral("Collecting functional groups data"));
    RefreshCtl(IOCtl::Label1);
    // Crystal data are told by the file's extension, never by a folder whose name holds ".x".
    QString list = Extension(MolFile(CurMol)).startsWith(QLatin1String(".x")) ? QStringLiteral("X-Ray") : QString();
    QString seen;
    plat::PacedYield yield;
    for (int a = 1; a <= NumAtoms; ++a) {
        yield();
        if (!seen.contains(AtomSym(a))) seen += AtomSym(a);
        const int type = AtomType(a);
        if ((type >= 41 && type <= 44) || Ligand(a, 1) == 0) continue;
        const Partners p = PartnersOf(a);
        QString atomText, groupText, haloText;
        if (type >= FirstMetalType && type < 91) atomText = QStringLiteral("OrganoMetallic-") + AtomSym(a);
        else if (AromRingSize(a) > 0)
            atomText = (AtomSym(a) != QLatin1String("C") ? QStringLiteral("Hetero") : QString()) + QStringLiteral("Aromatic-") +
                       QString::number(AromRingSize(a));
        if (list.contains(atomText)) atomText.clear();
        const RingInfo ring = RingOf(a);
        const QString ringText = list.contains(ring.text) ? QString() : ring.text;
        if (!atomText.isEmpty() && !ringText.isEmpty()) atomText += QStringLiteral("; ") + ringText;
        else atomText += ringText;

        const bool planarC = PlanarCSym.contains(AtomSym(a));
        QString key;
        int oCount = 0;
        NbrSymbols(a, key, oCount);
        if (Is(a, "C") && PiStatus(a) == 3) {
            if (IsPi(p.L[1], "C", 3) || IsPi(p.L[2], "C", 3)) groupText = QStringLiteral("Alkyne");
            else if (IsPi(p.L[1], "N", 3) || IsPi(p.L[2], "N", 3)) groupText = QStringLiteral("Nitrile");
            else if (IsPi(p.L[1], "O", 3) || IsPi(p.L[2], "O", 3)) groupText = QStringLiteral("Acylium ion");
        } else if (PiStatus(a) == 2 && AromRingSize(a) == 0 && planarC) {
            groupText = TrigonalCarbon(a, p, ring, list);
        }
        if (!(planarC && PiStatus(a) == 1)) {
            const QString sym = AtomSym(a);
            QString name;
            if (QStringLiteral("P*").contains(sym)) name = Phosphorus(a, key, oCount);
            else if (sym == QLatin1String("O") && PiStatus(a) == 1) name = Oxygen(p);
            else if (QStringLiteral("S*").contains(sym)) name = Sulfur(a, p, key, oCount);
            else if (sym == QLatin1String("B")) name = Boron(key, oCount);
            else if (sym == QLatin1String("N")) name = Nitrogen(a, p, key);
            if (!name.isEmpty()) groupText = name;
        } else {
            // The carbon of an alcohol or ether is named by its oxygen: one oxygen partner alone
            // makes no group here.
            if (oCount == 2) groupText = QStringLiteral("Acetal/Ketal");
            else if (oCount == 3) groupText = QStringLiteral("Orthoester");
        }
        if (type >= 37 && type <= 40 && Is(p.L[1], "C")) {
            static const char* const halo[] = {"OrganoFluorine", "OrganoChlorine", "OrganoBromine", "OrganoIodine"};
            haloText = QString::fromLatin1(halo[type - 37]);
        }
        if (list.isEmpty()) {
            QStringList parts;
            for (const QString& t : {atomText, groupText, haloText})
                if (!t.isEmpty()) parts << t;
            list = parts.join(QStringLiteral("; "));
        } else {
            for (const QString& t : {groupText, atomText, haloText}) AddOnce(list, t);
        }
    }
    list = list.trimmed();
    if (list.isEmpty() && seen == QLatin1String("CH")) list = QStringLiteral("Alkane");
    result = list;
    SetCtlText(IOCtl::Label1, QString());
    UpdateCmdStack(0, QStringLiteral("IDFG"));
}

void NbrSymbols(int atom, QString& key, int& oCount)
{
    key.clear();
    for (int s = 1; s <= MaxLig; ++s) {
        const int p = Ligand(atom, s);
        if (p == 0) break;
        key += AtomSym(p);
    }
    oCount = static_cast<int>(key.count(QLatin1Char('O')));
}

} // namespace qb
