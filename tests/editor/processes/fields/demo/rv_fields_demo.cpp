// A form of field editors made from a fixture layout, for the end-to-end
// test in tmux (built with the tests, not shipped). The fixture file is the
// first argument; Alt+X ends the program.

#include "editor/processes/fields/uRvFieldEditorFactory.h"
#include "textui/App.h"
#include "textui/TvClipboard.h"

#include <QFile>
#include <QMap>
#include <cstdio>

using namespace tv;

namespace {

// Runs a dialog of field editors whose fields and texts come from a plain text file. ReadFixture
// fills a TFixture, and the TFieldsDemo constructor hands each field to CreateFieldEditor, which
// asks for numbered texts through the context's Tekst callback. That callback refers to main's
// fixture, so the fixture is declared before the application and stays alive past its Free.
struct TFixture {
    std::vector<TBuforElemInfo> Fields;
    QMap<int32_t, QString> Texts;
};

bool ReadFixture(const QString& path, TFixture& f)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("tekst "))) {
            // The number starts at index 6, right after "tekst ". The text after the next blank is
            // kept with all its blanks, since a mask counts them: "tekst 8001   -  " stores "  -
            // " under 8001.
            const qsizetype sp = line.indexOf(u' ', 6);
            if (sp > 0)
                f.Texts[line.mid(6, sp - 6).toInt()] = line.mid(sp + 1);
        } else if (line.startsWith(QStringLiteral("pole "))) {
            const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
            // The word "pole" and nine values are required, and a shorter line is skipped.
            // Repeated blanks are dropped by the split, so a name can be neither empty nor hold a
            // blank.
            if (w.size() < 10)
                continue;
            TBuforElemInfo e;
            e.Rodzaj = uint8_t(w[1].toInt());
            e.Len = w[2].toInt();
            e.Nazwa = w[3];
            e.Numer = int16_t(w[4].toInt());
            e.NrWGr = w[5].toInt();
            e.R = {w[6].toInt(), w[7].toInt(), w[8].toInt(), w[9].toInt()};
            f.Fields.push_back(e);
        }
    }
    return true;
}

class TFieldsDemo : public TApplication {
public:
    explicit TFieldsDemo(const TFixture& fixture)
    {
        auto* d = new TDialog(TRect{{2, 1}, {62, 14}}, QStringLiteral("Formularz"));
        TRvFieldEditorContext c;
        c.Tekst = [&fixture](int32_t n) { return fixture.Texts.value(n); };
        TView* first = nullptr;
        int32_t index = 0;
        for (const TBuforElemInfo& field : fixture.Fields) {
            // Counts fields that get no editor too, so an index is the field's place in the
            // fixture, starting at 1.
            ++index;
            if (TView* v = CreateFieldEditor(field, index, c)) {
                d->Insert(v);
                if (!first && v->IsKindOf(vkTableInputLine))
                    first = v;
            }
        }
        InsertWindow(d);
        if (first)
            first->Select();
    }
    void HandleEvent(TEvent& event) override
    {
        if (event.What == evKeyDown && event.KeyCode == GetAltCode(u'X')) {
            EndModal(cmQuit);
            ClearEvent(event);
            return;
        }
        TApplication::HandleEvent(event);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    auto qtApp = CreateTextModeApplication(argc, argv);
    TFixture fixture;
    if (argc < 2 || !ReadFixture(QString::fromLocal8Bit(argv[1]), fixture)) {
        std::fprintf(stderr, "usage: rv_fields_demo <fixture file>\n");
        return 2;
    }
    InitDrivers();
    auto* app = new TFieldsDemo(fixture);
    app->Run();
    app->Free();
    CloseConsole();
    return 0;
}
