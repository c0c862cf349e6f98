#pragma once
// A temporary root with the program installed as at a user's first start, the program end turned
// into an exception, and the main window removed after each test.
#include "model/Globals.h"
#include "model/StartupState.h"
#include "app/Installation.h"
#include "dialogue/Prompt.h"
#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "app/StartUp.h"
#include "model/SettingsState.h"
#include "platform/Process.h"
#include "harness/QelbrixFixture.h"

#include "platform/Environ.h"
#include "platform/MsgBox.h"

#include <QCoreApplication>

class StartupFixture : public QelbrixFixture {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        qb::SetProgramEndHandler([](int) {});
        plat::SetCommandArguments({});
        qb::InitGlobals();
        qb::MsgBoxResult = 0;
    }
    void TearDown() override
    {
        qb::DiscardForm1();
        qb::SetProgramEndHandler(nullptr);
        plat::SetCommandArguments({});
        QelbrixFixture::TearDown();
    }

    // Installs the program tree and points the program at it.
    static void Install()
    {
        ASSERT_TRUE(qb::InstallIfFirstStart());
        qb::ProgDrive = QStringLiteral("c:");
        qb::CurDrive = qb::ProgDrive;
    }

    // Texts of the message boxes shown so far.
    static QStringList Messages()
    {
        QStringList texts;
        for (const plat::ShownMessage& m : plat::ShownMessages()) texts << m.text;
        return texts;
    }

    // One start of the program with the given command line, up to the end of its first
    // activation. False when the program ended during start-up.
    bool StartProgram(const QStringList& args = {QStringLiteral("n")})
    {
        qb::DiscardForm1();
        plat::SetCommandArguments(args);
        // A new process starts from nothing.
        qb::StartCount = 0;
        qb::BondTolSet = 0.0;
        qb::BondTol = 0.0;
        qb::EngUnitFactor = 0.0;
        qb::StartUpActionsDone = false;
        try {
            qb::Main();
        } catch (const qb::ProgramEnded&) {
            return false;
        }
        for (int i = 0; i < 200 && !qb::StartUpActionsDone; ++i) Settle(1);
        return qb::StartUpActionsDone;
    }

    static void Settle(int passes = 20)
    {
        for (int i = 0; i < passes; ++i) QCoreApplication::processEvents();
    }
};
