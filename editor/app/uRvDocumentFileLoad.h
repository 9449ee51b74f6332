#pragma once
// Opening document files into form windows, and the default form creator.
//
// Until the form windows of the document kinds register their creators, the
// default creator makes a plain window that lists the documents of the
// file: its title is the kind's name (or its id when the catalogue of kinds
// can't be read) and the window's number.
//
// Ownership: a window made by a creator belongs to the caller until it is
// inserted into the desktop; windows register themselves with the
// open-documents registry while they live.

#include "editor/app/AplikIntf.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "textui/Views.h"

#include <QStringList>

namespace tv {
class TStaticText;
}

class TRvOknoListyDokumentow : public tv::TWindow, public virtual IRvAppOknoDokumentu {
public:
    TRvOknoListyDokumentow(const tv::TRect& bounds, const QString& dokumentId, int32_t numer);
    void Done() override;
    // Reference counting is off: the desktop owns the window.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& fileName) override { FFileName = fileName; }
    QString GetDocumentId() override { return FDocumentId; }
    void LoadFile(const QString& fileName) override;
    void LoadRecognized(TDocumentRecognizeInfo& entry, const QString& fileName) override;
    void ZaktualizujWyglad() override {}
    const QStringList& Wiersze() const { return FWiersze; }

    // The name a kind is shown by.
    static QString NazwaRodzaju(const QString& dokumentId);

private:
    void Pokaz(const TShtWorkbook& wb, const QString& fileName);
    QString FDocumentId;
    QString FFileName;
    QStringList FWiersze;
    tv::TStaticText* FTekst = nullptr;
};

class TRvAppDomyslnyKreator : public TInterfacedObject, public virtual IRvAppFormularzKreator {
    HB_CLASS(TRvAppDomyslnyKreator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    tv::TWindow* CreateDoc(const QString& dokumentId, int formKind) override;
};

// "Wystąpił błąd podczas odczytu pliku:" with the open error inside.
[[noreturn]] void RaiseBladOdczytuPliku(const Exception& inner);

class TRvDocumentFileLoadProcess : public TInterfacedObject, public virtual IDocumentFileLoadProcess {
    HB_CLASS(TRvDocumentFileLoadProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // A workbook file opens in one window of its kind. Any other file goes
    // through the program's recognition: each entry it makes (a carrier
    // note gives its letter and its enclosure) opens in a window of its own
    // without a file, as it can't be saved back; the last window is
    // returned. Raises "Wystąpił błąd podczas odczytu pliku:" (the open
    // error inside) when the file can't be read, EFileRecognizerError when
    // it holds no documents this program knows.
    tv::TWindow* Load(const QString& fileName) override;

private:
    // The windows of the workbooks the recognition makes of a file that is
    // no workbook; nil when it makes none.
    tv::TWindow* LoadConverted(const QByteArray& dane);
};
