#pragma once
// A program object over an 80x25 memory console, with helpers that read the
// screen. A test registers the stream types it needs before SetUp.

#include "textui/App.h"

#include "TextuiFixture.h"

#include <QString>

class ProgramTest : public TextuiTest {
protected:
    void SetUp() override
    {
        TextuiTest::SetUp();
        InitVideo();
        App = new TProgram();
    }
    void TearDown() override
    {
        App->Free();
        DoneVideo();
        TextuiTest::TearDown();
    }
    QString ScreenRow(int y)
    {
        QString s;
        for (int x = 0; x < ScreenWidth; ++x)
            s += QChar(ScreenBuffer[y * ScreenWidth + x].Char);
        return s;
    }
    uint16_t AttrAt(int x, int y) { return ScreenBuffer[y * ScreenWidth + x].Attr; }

    TProgram* App = nullptr;
};
