#include "editor/app/forms/uListDbfN.h"

#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/processes/uRvDocEdycjaAuto.h"
#include "framework/HbAppFrameworkIntf.h"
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
    // not through the table of virtuals: the window is still being built
    TListDbfN::PrzygotujProcesyAutomatyczne();
}

TListDbfN::~TListDbfN()
{
    // the processes hold the navigator and current-field object of the view
    if (FEdycjaAuto)
        FEdycjaAuto->SetDocCurrField(nullptr);
    FEdycjaAuto = nullptr;
    FKontrolaAuto = nullptr;
}

void TListDbfN::PrzygotujProcesyAutomatyczne()
{
    FEdycjaAuto = nullptr;
    FKontrolaAuto = nullptr;
    if (!Documents() || !Documents()->StructInfo() || !ServiceLocator::TryGetService<IHbObjectRepository>())
        return;
    const QString kind = DocumentId();
    auto prepare = [&](const IPtr<IHbProcess>& process) {
        IPtr<IDocumentsListProcessData> data;
        if (Supports<IDocumentsListProcessData>(process->GetCustomData(), &data)) {
            data->SetNavigator(Nawigator());
            data->SetDocCurrField(CurrentField());
        }
    };
    FEdycjaAuto = RvDocEditAutoProcessFind(QString(RV_DOK_EDYCJA_AUTO_PATH).replace(QStringLiteral("%s"), kind));
    if (FEdycjaAuto)
        prepare(FEdycjaAuto);
    IPtr<IHbProcess> control;
    if (HbFindProcess(QString(RV_DOK_KONTROLA_AUTO_PATH).replace(QStringLiteral("%s"), kind), control, true)) {
        FKontrolaAuto = control;
        prepare(FKontrolaAuto);
    }
}

void TListDbfN::RunAutomatic(const std::function<void()>& run)
{
    TRvDokDane* document = GetDokument();
    if (!document)
        return;
    StoreDocument();
    const uint32_t before = document->DataCRC32();
    run();
    if (document->DataCRC32() == before)
        return;
    Lock();
    LoadDocument();
    Unlock();
    DrawView();
}

void TListDbfN::EdycjaAutomatyczna(int force)
{
    if (!FEdycjaAuto)
        return;
    const IPtr<IDocumentAutoEditProcess> process = FEdycjaAuto;
    RunAutomatic([&] { process->Execute(force != 0); });
}

void TListDbfN::KontrolaAutomatyczna(int force)
{
    if (!FKontrolaAuto)
        return;
    const IPtr<IHbProcess> process = FKontrolaAuto;
    RunAutomatic([&] {
        IPtr<IDocumentProcessOptions> options;
        if (Supports<IDocumentProcessOptions>(process->GetCustomData(), &options))
            options->SetForce(force != 0);
        process->Execute();
    });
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
