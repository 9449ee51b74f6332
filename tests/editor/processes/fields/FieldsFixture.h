#pragma once
// Field editors in a dialog on an 80x25 memory console: helpers that build
// lines, send keys and read the screen, a global-macros double and editors
// whose selection dialog answers from a script.

#include "editor/processes/fields/uRvTableInputLine.h"
#include "textui/DialogFixture.h"

#include <QHash>
#include <deque>

class TGlobalMacrosDouble : public TInterfacedObject, public virtual IGlobalMacros {
    HB_CLASS(TGlobalMacrosDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Evaluate(const QString& text) override
    {
        Asked << text;
        return Values.value(text, text);
    }
    QHash<QString, QString> Values;
    QStringList Asked;
};

// An editor whose selection dialog gives the scripted answer (nothing: Cancel).
template <class Base>
class TScripted : public Base {
public:
    using Base::Base;
    std::deque<QString> Answers;
    QStringList Titles, Files, StartValues;

protected:
    QString MacroListFile() override { return QStringLiteral("MAKRA.TXT"); }
    bool RunSelectDialog(const QString& title, const QString& file, QString& value) override
    {
        Titles << title;
        Files << file;
        StartValues << value;
        if (Answers.empty())
            return false;
        value = Answers.front();
        Answers.pop_front();
        return true;
    }
};

class FieldsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Dialog = new TDialog(TRect{{0, 0}, {78, 20}}, QStringLiteral("Pola"));
        DeskTop->Insert(Dialog);
    }
    // A line inserted at row y of the dialog, `width` cells wide.
    template <class T, class... A>
    T* Add(int y, int width, A&&... args)
    {
        auto* v = new T(TRect{{2, y}, {2 + width, y + 1}}, std::forward<A>(args)...);
        Dialog->Insert(v);
        return v;
    }
    TTableInputLine* Table(int y, int width, int32_t maxLen, const QString& mask, int32_t nr = 1, int32_t group = 7)
    {
        auto* t = Add<TTableInputLine>(y, width, maxLen, nr, true);
        t->AddMask(mask);
        t->SetGroupIndex(group);
        return t;
    }
    void Focus(TView* v)
    {
        v->Select();
        v->SetState(sfFocused, true);
    }
    // A click at the line's local column (the button goes up at once).
    void Click(TView* v, int x)
    {
        const TPoint p = v->MakeGlobal({x, 0});
        Mouse(p.X, p.Y, FROM_LEFT_1ST_BUTTON_PRESSED);
        Mouse(p.X, p.Y, 0);
        TEvent e{};
        App->GetEvent(e);
        ASSERT_EQ(e.What, evMouseDown);
        v->HandleEvent(e);
        App->GetEvent(e);  // the release, if the line left it
    }
    int Beeps() const { return Con->Beeps(); }
    // The cells of a line's text area as shown (redrawn first).
    QString Shown(TView* v)
    {
        v->DrawView();
        const TPoint p = v->MakeGlobal({1, 0});
        return ScreenRow(p.Y).mid(p.X, v->Size.X - 2);
    }
    TDialog* Dialog = nullptr;
};
