/*
 * Turns a file into a document window. Load reads the bytes, works out the document id from the
 * workbook and from the recognition service, then has the creators' registry make the window,
 * which loads the file by name itself. The default creator makes a TRvOknoListyDokumentow, which
 * registers as open when built and unregisters in Done. A failed read of the bytes is wrapped by
 * RaiseBladOdczytuPliku; an id that stays empty ends in EFileRecognizerError.
 */
#include "editor/app/uRvDocumentFileLoad.h"
#include "editor/model/uRvDocOperations.h"

#include "editor/app/Aplik.h"
#include "editor/model/uRvDocIntf.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include "textui/Controls.h"

#include <QFileInfo>

using namespace tv;

TRvOknoListyDokumentow::TRvOknoListyDokumentow(const TRect& bounds, const QString& dokumentId, int32_t numer)
    : TWindow(bounds, QStringLiteral("%1 %2").arg(NazwaRodzaju(dokumentId)).arg(numer), numer), FDocumentId(dokumentId)
{
    Options |= ofTileable;
    FTekst = new TStaticText(TRect{{2, 1}, {Size.X - 2, Size.Y - 1}}, QString());
    FTekst->GrowMode = gfGrowHiX | gfGrowHiY;
    Insert(FTekst);
    if (IPtr<IRvAppOpenDocuments> open = ServiceLocator::TryGetService<IRvAppOpenDocuments>())
        open->RegisterDocument(this);
}

void TRvOknoListyDokumentow::Done()
{
    // Unregisters before the base class tears the window down, as the registry holds plain
    // pointers and would keep one to a dead window.
    if (IPtr<IRvAppOpenDocuments> open = ServiceLocator::TryGetService<IRvAppOpenDocuments>())
        open->UnRegisterDocument(this);
    TWindow::Done();
}

HRESULT TRvOknoListyDokumentow::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IRvAppOknoDokumentu::IID) {
        *obj = static_cast<IRvAppOknoDokumentu*>(this);
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

QString TRvOknoListyDokumentow::NazwaRodzaju(const QString& dokumentId)
{
    try {
        if (IPtr<IRvAppDokumentyInfo> info = ServiceLocator::TryGetService<IRvAppDokumentyInfo>()) {
            const QString nazwa = info->DokumentNazwa(dokumentId);
            if (!nazwa.isEmpty())
                return nazwa;
        }
    } catch (const Exception&) {
        // No catalogue of kinds: the id names the kind.
    }
    return dokumentId;
}

void TRvOknoListyDokumentow::LoadFile(const QString& fileName)
{
    // Read into a local first: if this raises, the old rows and text stay.
    const TShtWorkbook wb = ShtReadWorkbookFile(fileName);
    FWiersze.clear();
    int n = 0;
    for (const TShtWorkbookSheet& sheet : wb.Sheets) {
        ++n;
        // The first filled fields say which document it is.
        QStringList opis;
        if (sheet.Data)
            sheet.Data->ForEach([&opis](const QString&, const QString& value) {
                // Keeps the first three non-blank values in the order ForEach gives them.
                if (opis.size() < 3 && !value.trimmed().isEmpty())
                    opis << value.simplified();
            });
        // A sheet without data still gets its numbered row. The number is padded to 3 places, so a
        // first sheet with values A and B gives "  1. A | B".
        FWiersze << QStringLiteral("%1. %2").arg(n, 3).arg(opis.join(QStringLiteral(" | ")));
    }
    // Both values go in one arg call, so a "%1" inside the file name is not taken for a
    // placeholder.
    FTekst->SetText(QStringLiteral("%1\n\n%2").arg(QFileInfo(fileName).fileName(), FWiersze.join(QLatin1Char('\n'))));
}

TWindow* TRvAppDomyslnyKreator::CreateDoc(const QString& dokumentId, int formKind)
{
    (void)formKind;
    // Without a desktop the size falls back to 80 by 20, and without Aplik the number is 1.
    TRect r = DeskTop ? DeskTop->GetExtent() : TRect{{0, 0}, {80, 20}};
    const int32_t numer = Aplik ? Aplik->NumerOkna() : 1;
    return new TRvOknoListyDokumentow(r, dokumentId, numer);
}

void RaiseBladOdczytuPliku(const Exception& inner)
{
    HbException blad(QStringLiteral("Wystąpił błąd podczas odczytu pliku:"));
    // Cloned because the caught exception ends with its handler, while blad travels on.
    blad.SetInnerException(inner.Clone());
    throw blad;
}

TWindow* TRvDocumentFileLoadProcess::Load(const QString& fileName)
{
    QByteArray dane;
    try {
        dane = LoadFileBytes(fileName);
    } catch (const Exception& e) {
        RaiseBladOdczytuPliku(e);
    }
    QString id;
    // Stays the reason when the workbook reads without error but has no id; a read error replaces
    // it.
    QString blad = QStringLiteral("nieznany rodzaj dokumentu");
    try {
        id = ShtReadWorkbook(dane).Id;
    } catch (const Exception& e) {
        // not a workbook: the recognition below may know it (an older
        // editor's DBF note)
        blad = e.Message();
    }
    // the recognition's converters open old form versions in the new forms
    // when the user has switched that on
    if (IPtr<IDocumentRecognize> rozpoznaj = ServiceLocator::TryGetService<IDocumentRecognize>()) {
        TMemoryStream stream(dane);
        // A non-empty id in the first entry wins over the workbook's. An EFileRecognizerError
        // leaves id as it was; another exception is passed on if the workbook gave an id, and
        // otherwise the check below raises with blad.
        try {
            const TDocumentRecognizeInfos infos = rozpoznaj->Recognize(stream);
            if (!infos.empty() && !infos.front()->DokumentId().isEmpty())
                id = infos.front()->DokumentId();
        } catch (const EFileRecognizerError&) {
            // the workbook's own kind stands
        } catch (const Exception&) {
            // neither a workbook nor a file the recognition knows: the
            // workbook's error says why
            if (!id.isEmpty())
                throw;
        }
    }
    if (id.isEmpty())
        throw EFileRecognizerError(QStringLiteral("%1: %2").arg(fileName, blad));
    IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::GetService<IRvAppFormularzeFabryka>();
    TWindow* w = nullptr;
    if (!f->CreateDocFile(id, fileName, w) || !w)
        return nullptr;
    // The window has no other owner until it is inserted, so a failed load must free it before the
    // exception goes on.
    try {
        if (IRvAppOknoDokumentu* okno = OknoDokumentu(w))
            okno->LoadFile(fileName);
        if (Application)
            static_cast<TProgram*>(Application)->InsertWindow(w);
    } catch (...) {
        w->Free();
        throw;
    }
    return w;
}
