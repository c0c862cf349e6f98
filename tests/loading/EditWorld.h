#pragma once
// Editing a loaded molecule through the Construction menu: the modeller started for real, a small
// molecule loaded through the Structure menu, the menus run with scripted answers, and the
// prompts the answers met recorded.
#include "harness/Geometry.h"
#include "loading/LoadingWorld.h"
#include "loading/ZLines.h"

#include "bonding/BondingFixture.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace edittest {

using loadtest::AtomLine;

// A prompt as the user sees it: both lines and the answer labels, "|" between.
QString Shown();
// The partners of an atom in slot order, and distances.
using geom::Dist;
using geom::Partners;
int Count(const char* sym);

class EditWorld : public loadtest::LoadingWorld {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads a one-molecule structure through the Structure menu; the beginner's explanations are
    // switched off afterwards unless asked for.
    void Load(const std::vector<AtomLine>& atoms, bool beginner = false);
    // Runs a menu item of the main window and lets its events settle.
    static void Run(const char* item);
    // Queues a record of the prompt shown when the next scripted answer is taken.
    void Record() { Do([log = asked_] { *log << Shown(); }); }
    QStringList Asked() const { return *asked_; }
    std::shared_ptr<QStringList> asked_ = std::make_shared<QStringList>();
};

} // namespace edittest
