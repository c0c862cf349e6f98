#pragma once
// The display's state: the movement hand-over of the panel and the picture's pick and drag state.
// Each member's initialiser is its start value.
#include <QString>

namespace qb {

struct DisplayState {
    // The contiguous atom range a translation moves (MovList holds the points a rotation moves).
    int MovFirst = 0, MovLast = 0;
    // Picture coordinates of the last mouse-down (Z only for jump targets set by a pick); cleared at
    // the end of every mouse-down.
    double ClickX = 0, ClickY = 0, ClickZ = 0;
    // 1 when the last mouse-down was a pick; 2 when it was a right press that is not a pick.
    int ClickLeftFlag = 0, ClickRightFlag = 0;
    // A drag rotation of the idle picture is in progress, and the pointer at its previous step.
    QString DragRotate = QStringLiteral("NAY");
    double DragLastX = 0, DragLastY = 0;
    // When 1, the next measuring click starts a new set.
    int PickRestart = 0;
};

DisplayState& DisplaySt();

inline int& MovFirst = DisplaySt().MovFirst;
inline int& MovLast = DisplaySt().MovLast;
inline double& ClickX = DisplaySt().ClickX;
inline double& ClickY = DisplaySt().ClickY;
inline double& ClickZ = DisplaySt().ClickZ;

} // namespace qb
