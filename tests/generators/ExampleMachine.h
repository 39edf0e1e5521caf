#pragma once
// The machine of the coded-table example: states Init (1) and Run (2); inputs Start (4) and Stop (5)
// after two own commands; outputs Motor (1), Lamp (2) and Off (3); the "Always" table switches Off
// on Stop; Init lights the Lamp, runs the Motor on Start and goes to Run on Start; Run stops the
// Motor on leaving and goes back to Init on Stop.

#include "BuildFixture.h"
#include "model/types/DictTypes.h"

namespace build_fixture {

struct CExampleMachine : CTestMachine {
    WORD di = 0, doA = 0, doB = 0, doC = 0;

    CExampleMachine() {
        Input("Cmd1", 0, 1);
        Input("Cmd2", 0, 2);
        di = Object("Inp", TYPE_DI, "push buttons");
        Input("Start", di, 1);
        Input("Stop", di, 0);
        doA = Object("A_Do", TYPE_DO);
        doB = Object("B_Do", TYPE_DO);
        doC = Object("C_Do", TYPE_DO);
        Output("Motor", doA, 1);
        Output("Lamp", doB, 1);
        Output("Off", doC, 0);
        State("Run");

        InputRow(Always(), 0, "Stop", "Off");
        CTable& init = Table("Init");
        Entry(init, "Lamp");
        InputRow(init, 0, "Start", "Motor");
        TransRow(init, 0, "Run", "Start");
        CTable& run = Table("Run");
        Exit(run, "Motor");
        TransRow(run, 0, "Init", "Stop");
    }
};

} // namespace build_fixture
