#pragma once
// The user interface's own state: what its panels show, kept between one showing and the next.
// Each member's initialiser is its start value.
#include <QString>

#include <array>
#include <optional>

namespace qb {

// The texts of the energy data panel's value labels, as the last report wrote them (empty while
// the panel has shown nothing since it loaded).
struct EnergyPanelTexts {
    QString best, bond, angle, steric, torsion, lonePair, oop, current, mdve, seconds;
    // The values an unseen sweep reported and no one has read since (bond, angle, steric,
    // torsion, lone pair, out of plane, current, MDVE; then the best): written as texts only
    // when read, as a batch run reports every sweep and shows almost none.
    std::optional<std::array<double, 8>> unread;
    std::optional<double> bestUnread;
    bool mdveLit = false; // the MDVE caption in light red: close contacts were found
    QString stopCaption = QStringLiteral("Stop");
};

struct UiState {
    // The energy data panel's value labels (the dihedral being turned is the driver's:
    // EnergyState::PanelDihedral).
    EnergyPanelTexts Panel;
};

UiState& UiSt();

} // namespace qb
