#include "editor/app/forms/uListDbfN.h"

#include "editor/model/uRvDocumentShtData.h"
#include "editor/app/Aplik.h"
#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"

#include <QFileInfo>

using namespace tv;

TListDbfN::TListDbfN(const TRect& bounds, bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook)
    : TOkno(bounds, reList, std::move(workbook))
{
    Documents()->ChangedClear();
}

HRESULT TListDbfN::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IRvAppOknoDokumentu::IID) {
        *obj = static_cast<IRvAppOknoDokumentu*>(this);
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

void TListDbfN::SetFileName(const QString& fileName)
{
    if (fileName == FFileName)
        return;
    FFileName = fileName;
    if (ReList() && !fileName.isEmpty()) {
        Title = fileName;
        if (Frame)
            Frame->DrawView();
    }
}

QString TListDbfN::GetTitle(int maxSize)
{
    // a long path keeps its end
    const int room = std::max(0, std::min(maxSize, int(Size.X) - 20));
    if (Title.size() > room && room > 3)
        return QStringLiteral("...") + Title.right(room - 3);
    return TOkno::GetTitle(maxSize);
}

QString TListDbfN::GetDocumentName() const
{
    const TRvDokumentInfoItem* info = Documents()->DocumentInfo();
    return info ? info->Nazwa : DocumentId();
}

void TListDbfN::CheckDocument(int index)
{
    Skoroszyt()->CheckDocument(index);
}

void TListDbfN::LoadFile(const QString& fileName)
{
    const QByteArray bytes = LoadFileBytes(fileName);
    TAbstractDocumentsList* list = Documents();
    const int before = list->GetCount();
    SetReady(false);
    try {
        TRvDocumentShtDataLoader loader;
        loader.SetDocumentData(list);
        loader.LoadFromBytes(bytes);
    } catch (...) {
        while (list->GetCount() > before)
            list->Delete(list->GetCount() - 1);
        throw;
    }
    // the file's documents take the place of the window's
    if (list->GetCount() > before)
        for (int i = 0; i < before; ++i)
            list->Delete(0);
    Nawigator()->SetIndeks(0);
    list->ChangedClear();
    FHasFile = true;
    SetFileName(fileName);
    LoadDocument();
}

bool TListDbfN::Save(const QString& fileName)
{
    StoreDocument();
    const QString name = fileName.isEmpty() ? FFileName : fileName;
    if (name.isEmpty())
        return false;
    CheckDocument(Nawigator()->GetIndeks());
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(Documents());
    writer.SaveToFile(name);
    SetFileName(name);
    if (IPtr<IRvPlikiOstatnie> ostatnie = ServiceLocator::TryGetService<IRvPlikiOstatnie>())
        ostatnie->SaveFileName(QFileInfo(name).absoluteFilePath());
    Documents()->ChangedClear();
    FHasFile = true;
    DrawView();
    return true;
}

void TListDbfN::UpdateIndicator()
{
    TIndicator* indicator = Grupa() ? Grupa()->Indicator : nullptr;
    if (!indicator)
        return;
    indicator->SetValue({NavigatorConvert()->GetX() - 1, NavigatorConvert()->GetY()}, false);
    if (!indicator->GetState(sfVisible))
        indicator->Show();
}

void TListDbfN::PutElemText(TRvDokDane& document, const QString& text, int index)
{
    document.WriteText(text, index, -1, 1, 1, srPrzelej);
}

int TListDbfN::PutTextEx(TRvDokDane& document, const QString& text, int group, int nrWGr, int width, int count,
                         int step, TRozlozenieTekstu mode)
{
    int index = 0;
    if (!FindElem(group, nrWGr, &index))
        return 0;
    return document.WriteText(text, index, width, count, step, mode);
}

void TListDbfN::PoZmianieDokumentu()
{
    bool autoEdit = false;
    if (Aplik && Aplik->Parametry)
        autoEdit = Aplik->Parametry->AutoEditOn();
    if (autoEdit)
        EdycjaAutomatyczna(1);
    KontrolaAutomatyczna(1);
}

void TListDbfN::HandleEvent(TEvent& event)
{
    TOkno::HandleEvent(event);
    if (event.What == evCommand && (event.Command == 153 || event.Command == 155) && GetState(sfSelected)) {
        if (FHasFile) {
            Save();
            ClearEvent(event);
        }
    }
}
