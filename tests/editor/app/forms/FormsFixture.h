#pragma once
// Form windows over an 80x25 memory console, against a real options
// repository in a temporary folder: the program folder holds the test kind
// TEST3 of tests/fixtures/editor/app/forms (structure file, mask with its
// included header), its catalogue entry sits in the repository, and each
// test stores the form options it needs (TRvRepoPath).

#include "editor/app/forms/uListN.h"
#include "editor/model/RvModelTestEnv.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/processes/fields/uRvDocEditAttributes.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "textui/DialogFixture.h"
#include "textui/ViewsMediator.h"

#include <QDir>
#include <QFile>

inline const QString kFormsFixtures = QStringLiteral(CARV_FIXTURES_DIR "/editor/app/forms");

class TFormsEnvironment : public TRvModelEnvironment {
public:
    void SetUp() override
    {
        TRvModelEnvironment::SetUp();
        RegisterRvFormOptionsTypes();
        RegisterViewsMediatorTypes();
        RegisterRvDocEditAttributesTypes();
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        QDir().mkpath(app + QStringLiteral("/Maski"));
        QDir().mkpath(app + QStringLiteral("/Struktury"));
        for (const char* f : {"test3.msk", "naglowek.msk"})
            QFile::copy(kFormsFixtures + QLatin1Char('/') + QLatin1String(f),
                        app + QStringLiteral("/Maski/") + QLatin1String(f));
        QFile::copy(QStringLiteral(RV_FORMS_APPDIR "/Struktury/TEST3.wsp"), app + QStringLiteral("/Struktury/TEST3.wsp"));
        TRvDokumentyInfo catalogue;
        TRvDokumentInfoItem* item = catalogue.Dokumenty().Add();
        item->SetDokumentId(QStringLiteral("TEST3"));
        item->Id = QStringLiteral("rjBrak");
        item->Nazwa = QStringLiteral("Formularz próbny");
        item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\TEST3.wsp");
        item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\test3.msk");
        Repo()->OptionsSet(RV_DOKUMENTY_LISTA_PATH, &catalogue, {osoAllowCreate});
    }
};

// The test kind's options as the fixture gives them (test3.formularz.txt).
inline std::unique_ptr<TRvFormOptions> Test3Options()
{
    auto o = std::make_unique<TRvFormOptions>();
    o->MarginsFrozen()->SetTop(2);
    o->MarginsFrozen()->SetBottom(1);
    TRvFormHScrollGroups* h = o->HScrollGroups();
    h->SetMaskWidth(150);
    h->SetMaskFreezeTop(6);
    h->SetMaskFreezeLeft(3);
    h->SetMaskFreezeHeight(5);
    h->GroupsId()->Add()->SetPoleId(20);
    return o;
}

// Field groups of TEST3.
enum : int {
    gNrDok = 1001,
    gNadawca = 1003,
    gOdbiorca = 1004,
    gStacjaNadania = 1005,
    gStacjaPrzezn = 1006,
    gWagony = 20,
    gUwagi = 1010,
    gPodpis = 1011
};

class FormsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        RegisterDialogsTypes();
    }
    void TearDown() override
    {
        if (Okno)
            Okno->Free();
        Okno = nullptr;
        Options.reset();
        DialogTest::TearDown();
    }
    // Stores the options of TEST3 (the fixture's when none are given).
    void UseOptions(std::unique_ptr<TRvFormOptions> options = Test3Options())
    {
        Options = std::make_unique<TRvRepoPath>(RV_FORMULARZ_OPCJE_PATH.arg(QStringLiteral("TEST3")), options.get());
    }
    static std::unique_ptr<TRvDokSkoroszyt> Workbook()
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QStringLiteral("TEST3")));
        wb->SetDokumentyId(QStringLiteral("TEST3"));
        return wb;
    }
    // A window on the desktop, with the fixture's workbook loaded unless
    // `empty`.
    TListN* Open(bool empty = false)
    {
        Okno = new TListN(true, Workbook());
        Okno->Pytanie = [this](const QString& text, uint32_t) {
            Questions << text;
            return Answers.isEmpty() ? cmCancel : Answers.takeFirst();
        };
        if (!empty)
            Okno->LoadFile(kFormsFixtures + QStringLiteral("/test3.sht"));
        DeskTop->Insert(Okno);
        Okno->Select();
        Okno->DrawView();
        return Okno;
    }
    // Runs the events the window posted (edge commands and the like).
    void Pump()
    {
        for (int guard = 0; guard < 20; ++guard) {
            TEvent e{};
            App->GetEvent(e);
            if (e.What == evNothing)
                return;
            App->HandleEvent(e);
        }
    }
    void Key(uint32_t code, uint16_t shift = 0)
    {
        TEvent e = KeyEv(code, shift);
        Okno->HandleEvent(e);
        Pump();
    }
    // The rows of the window as shown, inside its frame.
    QStringList Rows()
    {
        DeskTop->Redraw();
        QStringList rows;
        const TPoint o = Okno->MakeGlobal({1, 1});
        for (int y = 0; y < Okno->Size.Y - 2; ++y)
            rows << ScreenRow(o.Y + y).mid(o.X, Okno->Size.X - 2);
        return rows;
    }
    QString Text(int group, int nr = 1, int doc = -1)
    {
        TRvDokDane* d = doc < 0 ? Okno->GetDokument() : Okno->Documents()->GetItems(doc);
        QString t;
        Okno->PobierzTekst(*d, group, nr, t);
        return RvTrimRight(t);
    }
    TView* Control(int group, int nr = 1) { return Okno->ElemViewAt(group, nr); }
    QString Shown(int group, int nr = 1)
    {
        auto* v = static_cast<TInputLine*>(Control(group, nr));
        return v->Data;
    }

    TListN* Okno = nullptr;
    std::unique_ptr<TRvRepoPath> Options;
    QStringList Questions;
    QList<uint32_t> Answers;
};
