#pragma once
// The program installed in a temporary root with its main window loaded and active, and no
// command started yet: the environment's commands run as from the menus.
#include "startup/StartupFixture.h"

#include "app/QbForm1.h"
#include "model/Globals.h"
#include "platform/Process.h"

class EnvironmentFixture : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        Install();
        qb::LoadForm1();
        qb::FormActive(1) = 1;
        plat::ClearStartedCommands();
    }
};
