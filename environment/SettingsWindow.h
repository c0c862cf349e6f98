#pragma once
// The settings window "QELBRIX Program Environment Parameters and Settings" (Utilities > Program
// Parameters): the thirteen display options as clickable letters, applied and saved at once; the
// window-size level and display code; the bond-length error and the layer view's slice thickness,
// applied by "O K"; the defaults; "E X I T" lays the main window out again when the size changed.
// While it is open "DisPar" stays on the command stack and the working menus stay off.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

namespace qb {

class QbForm2 : public QWidget {
    Q_OBJECT
public:
    explicit QbForm2(QWidget* owner = nullptr);
    ~QbForm2() override;

    // Label[1] .. Label[19] as the window names them (Label[2] is not used).
    QLabel* Label[20] = {};
    QLineEdit* Text3 = nullptr;  // bond-length error in percent
    QLineEdit* Text4 = nullptr;  // slice thickness of the layer view
    QSlider* Slider1 = nullptr;  // window-size level 0 .. 12
    QPushButton* Command1 = nullptr;  // "O K"
    QPushButton* Command2 = nullptr;  // "E X I T", hidden until "O K"

    // A label's background colour as RGB (the window paints its push-button labels).
    int LabelColour(int index) const;

    void Form_Load();
    void ShowEnvSettings();
    void OptionLabel_Click(int index);
    void Label16_Click();
    void Label18_Click();
    void Label19_Click();
    void Slider1_Change();
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void SetLabelColour(int index, int rgb);
    void ShowHint(const QString& hint);
    void NewDisplayCode(const QString& code);
    bool delocRefresh_ = false;
    bool exiting_ = false;
};

// Utilities > Program Parameters: "DisPar" pushed, the menus off, the window shown modeless.
void ShowSettingsWindow();
// The window while it is loaded, else null.
QbForm2* Form2();

} // namespace qb
