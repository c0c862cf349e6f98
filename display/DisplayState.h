#pragma once
// The display's state: bond and highlight colours, line widths, the fit and zoom settings, the
// main picture and the redraw's guards. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Placement.h"
#include "model/Tables.h"
#include "model/YesNo.h"

#include "platform/PictureBox.h"

#include <QPointer>
#include <QString>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <memory>

#include <vector>

namespace qb {

struct DisplayState {
    int BondColDefault = 0;
    int BondColWeakPi = 0;
    int BondColAlert = 0;
    int BondColTSOdd = 0;
    int BondColTSEven = 0;
    int BondColFraction = 0;
    int BondColHighOrder = 0;
    int HighlightColour = 0;
    double GreyCircleColour = 0;
    double MultiBondGap = 0;
    double SavedRadScale = 0;
    double BondStartScale = 0;
    int LineWidthAdj = 0;
    QString ZoomSetting = QStringLiteral("Zoom");
    QPointer<QWidget> gChart;
    // Drawn on while no main window exists. A fresh state deletes the one before; at the end of
    // the process, once the application object is gone, it is left to the system, since a widget
    // must not be deleted after the application.
    struct WidgetDeleter {
        void operator()(QWidget* w) const
        {
            if (QCoreApplication::instance()) delete w;
        }
    };
    std::unique_ptr<plat::PictureBox, WidgetDeleter> offscreenPicture;
    QPointer<plat::PictureBox> gMainPicture;
    long gDrawCount = 0;
    std::vector<int> gLastOrder;
    // What the last drawing wrote in the picture in place of a structure it could not draw.
    QString drawNotice;
    // Re-entrancy: a redraw asked for while one runs is remembered and done once more afterwards.
    bool gBusy = false;
    bool gAgain = false;
    // When the picture and the energy panel were last shown in a run the user watches (the
    // clock's milliseconds; 0: not yet), for showing them no faster than the eye follows.
    std::uint32_t pictureShownAt = 0;
    std::uint32_t panelShownAt = 0;
    VbArray2<QString> MolDrawStyle{0, 2, 0, 2};
    VbArray<QString> DispMode{0, 2};
    // Picture coordinates of the last mouse-down (Z only for jump targets set by a pick); cleared at
    // the end of every mouse-down.
    double ClickX = 0, ClickY = 0, ClickZ = 0;
    // 1 when the last mouse-down was a pick; 2 when it was a right press that is not a pick.
    int ClickLeftFlag = 0, ClickRightFlag = 0;
    // A drag rotation of the idle picture is in progress, and the pointer at its previous step.
    YesNo DragRotate = Nay;
    double DragLastX = 0, DragLastY = 0;
    // When 1, the next measuring click starts a new set.
    int PickRestart = 0;
    // The movement panel (QbForm5): its window while loaded, and the fields it keeps while shown.
    QPointer<QWidget> movementPanel;
    struct MovementPanel {
        QString MoveType = QStringLiteral("R");  // "T" translate, "R" rotate
        QString MoveAxis;                         // "X", "Y", "Z", "J" (jump) or empty
        QString FocusMol = QStringLiteral("A");   // "A", "B" or "A_+_B"
        int PivotAtom = 0;                        // an atom, or the focus molecule's centre point
        int PivotChosen = 0;                      // 1 once a pivot atom was typed or picked
        double StepSize = 0;                      // the unit, signed by the direction
        YesNo ContinuousOn = Nay;
        int HoldWait = 10;                        // ms between the steps of a held button
        double PadThreshold = 1.0;
        int PadDeadZone = 10;
        double PadPrevX = 660, PadPrevY = 540;    // twips on the drag pad
        YesNo PadDragging = Nay;
        YesNo FocusOnPivot = Nay;
        int MolCountAtLoad = 0;
        int OpenedInDock = 0;
        int MenusOnAtLoad = 1;
        YesNo PanelStarted = Nay;
        VbArray<int> ButtonFlags{1, 29};
    } Panel;
};

DisplayState& DisplaySt();

// The names the callers use for these members.
inline VbArray<QString>& DispMode = DisplaySt().DispMode; // (0 To 2)
inline VbArray2<QString>& MolDrawStyle = DisplaySt().MolDrawStyle; // (0 To 2, 0 To 2): (item, molecule) 1 radius, 2 style
inline double& ClickX = DisplaySt().ClickX;
inline double& ClickY = DisplaySt().ClickY;
inline double& ClickZ = DisplaySt().ClickZ;

} // namespace qb
