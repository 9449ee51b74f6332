// The text-mode framework's demonstration program (built with the tests, not
// shipped): the menu bar and status line come from a resource file built by
// the resource compiler; "Nowy dokument" (F2) opens numbered windows, the
// window menu tiles and cascades them; Alt+D runs the shell command.
//
//   textui_demo <zasoby.res>

#include "textui/App.h"
#include "textui/Menus.h"
#include "textui/ResourceFile.h"
#include "textui/TvClipboard.h"

#include <QFile>
#include <cstdio>

using namespace tv;

namespace {

constexpr uint32_t cmNewWindow = 1102;

template <class T>
T* LoadView(TTvResourceFile& file, const char* key)
{
    tv::TObject* o = file.Get(QString::fromLatin1(key));
    auto* v = dynamic_cast<T*>(o);
    if (!v) {
        if (o)
            o->Free();
        throw EStreamError(QStringLiteral("Brak %1 w pliku zasobów").arg(QString::fromLatin1(key)));
    }
    return v;
}

class TDemo : public TApplication {
public:
    explicit TDemo(TTvResourceFile& res)
        : TApplication(TParts{
              nullptr,
              [&res](TRect r) {
                  auto* line = LoadView<TStatusLine>(res, "MyStatusLine");
                  line->Locate(TRect{{0, r.B.Y - 1}, {r.B.X, r.B.Y}}, false);
                  return line;
              },
              [&res](TRect r) {
                  auto* bar = LoadView<TMenuBar>(res, "MyMenuPl");
                  bar->Locate(TRect{{0, 0}, {r.B.X, 1}}, false);
                  return bar;
              }})
    {
    }

    void HandleEvent(TEvent& event) override
    {
        // Alt+D: the shell command (the resource file's menus have none).
        if (event.What == evKeyDown && event.KeyCode == GetAltCode(u'D')) {
            event.What = evCommand;
            event.Command = cmDosShell;
        }
        TApplication::HandleEvent(event);
        if (event.What == evCommand && event.Command == cmNewWindow) {
            ++FCount;
            auto* w = new TWindow(TRect{{4, 1}, {44, 13}}, QStringLiteral("Okno %1").arg(FCount), FCount);
            w->Options |= ofTileable;
            InsertWindow(w);
            ClearEvent(event);
        }
    }

private:
    int FCount = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: textui_demo <zasoby.res>\n");
        return 2;
    }
    auto qtApp = CreateTextModeApplication(argc, argv);
    RegisterMenusTypes();
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Nie można odnaleźć pliku %s.\n", argv[1]);
        return 1;
    }
    TTvResourceFile res(std::make_unique<TMemoryStream>(f.readAll()));
    InitDrivers();
    auto* app = new TDemo(res);
    app->Run();
    app->Free();
    CloseConsole();
    return 0;
}
