/*
 * Prepares the process-wide state that script tests depend on: one Qt application, the registered
 * view classes, the function groups, the service container and the log folder. SetUp registers the
 * groups before a test calls Engine, because a script gets the groups that are registered when its
 * engine is made. TearDown undoes all of it except the application and the view classes.
 */
#pragma once
// A report engine whose script has every group of the print program's
// functions folder, over a template given as XML.

#include "platform/di/Container.h"
#include "platform/report/ReportEngine.h"
#include "documents/reports/HbFrxClass.h"
#include "printprog/reports/functions/PrintprogReportsFunctionsTypes.h"
#include "printprog/reports/functions/HbFrxFunctionsLog.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

class FunctionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            // QGuiApplication keeps references to argc and argv, so they must live as long as it
            // does.
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
        frxRegisterStandardViews();
        RegisterHbFrxClasses();
    }
    void SetUp() override { RegisterPrintprogReportsFunctionsTypes(); }
    void TearDown() override
    {
        engine.reset();
        UnregisterPrintprogReportsFunctionsTypes();
        GlobalContainer().Clear();
        SetHbFrxLogFolder(QString());
    }

    // Each call destroys the previous engine, so references from an earlier call dangle.
    TfrxReportEngine& Engine(const QByteArray& xml = QByteArray())
    {
        engine = std::make_unique<TfrxReportEngine>();
        engine->LoadFromString(xml.isEmpty() ? QByteArray("<report version=\"1\"><page Name=\"Page1\"/></report>") : xml);
        return *engine;
    }

    std::unique_ptr<TfrxReportEngine> engine;
};
