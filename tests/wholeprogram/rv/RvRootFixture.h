#pragma once
// rv's composition root as the program runs it, once for the test program:
// the services, the windows of a display, the services over the program
// parameters, the editor services and the catalogue.

#include "programs/rv/RvRoot.h"

#include "editor/model/uRvParametry.h"
#include "framework/HbTestFolders.h"

#include <QApplication>
#include <gtest/gtest.h>

class RvRoot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        static int argc = 1;
        static char name[] = "rv";
        static char* argv[] = {name, nullptr};
        static THbTestFolders folders;
        (void)folders;
        new QApplication(argc, argv);  // kept to the process's end, as the program keeps it
        RejestrujUslugi({});
        RejestrujOkna();
        RejestrujPoZasobach(Parametry());
    }
    // The program parameters of the run (they outlive it, as the program's).
    static TParametryProgramu& Parametry()
    {
        static TParametryProgramu* parametry = new TParametryProgramu;
        return *parametry;
    }
};
