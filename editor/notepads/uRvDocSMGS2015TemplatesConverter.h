#pragma once
// The carry-over of the notepad of whole SMGS notes to the SMGS 2015 form:
// when there are SMGS entries and no SMGS 2015 entry yet (or when forced),
// a wizard "Konwersja notatników dla listów SMGS" lists the SMGS entries
// ticked, copies each ticked one into the SMGS 2015 entry of the same name
// (through IRvDocSMGSToSMGS2015Converter) and stores the SMGS 2015 notepad
// once at the end; each entry's result is shown on the last page.
//
// The notepad lists come from the notepad structure factory (the
// container's IRvDocumentStructFactory under RV_NOTATNIK_STRUCT_FACTORY,
// else TRvNotatnikStructFactory), the notepads are read and stored by the
// notepad database's store factory.
//
// Ownership: the view model owns its data set (the published properties of
// TRvDocTemplatesData, uRvDocSMGS2015TemplatesConverterDialog) and holds
// the ticks its dialog gives it (SetBookmarks); the process borrows the
// view model's data set and ticks for a run; each run's lists are freed at
// its end, also after a failure.

#include "editor/model/uRvProgress.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/MemTable.h"

#include <memory>

inline const QString RvSMGSKonwersjaWidokPozycje = QStringLiteral("\\Aplikacja\\Konwersja\\SzablonyDokumenty\\Widok\\Pozycje");
inline const QString RvSMGSKonwersjaWidokWyniki = QStringLiteral("\\Aplikacja\\Konwersja\\SzablonyDokumenty\\Widok\\Wyniki");

struct IRvDocTemplatesConvertProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocTemplatesConvertProcess)
    virtual void Execute() = 0;
    virtual IPtr<IProgress> GetProgress() = 0;
    virtual IPtr<IHbBookmarkList> GetTemplatesBookmarks() = 0;
    virtual void SetProgress(const IPtr<IProgress>& AValue) = 0;
    virtual void SetTemplatesBookmarks(const IPtr<IHbBookmarkList>& AValue) = 0;
};

// Copies every ticked SMGS entry (by name, ASCII case ignored) into the
// SMGS 2015 notepad, writing each row's Wynik, then stores that notepad.
class TRvAppSMGS2015TemplatesConverterProces : public TInterfacedObject, public virtual IRvDocTemplatesConvertProcess {
    HB_CLASS(TRvAppSMGS2015TemplatesConverterProces, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override;
    IPtr<IProgress> GetProgress() override { return FProgress; }
    IPtr<IHbBookmarkList> GetTemplatesBookmarks() override { return FBookmarks; }
    void SetProgress(const IPtr<IProgress>& AValue) override { FProgress = AValue; }
    void SetTemplatesBookmarks(const IPtr<IHbBookmarkList>& AValue) override { FBookmarks = AValue; }

private:
    IPtr<IHbBookmarkList> FBookmarks;
    IPtr<IProgress> FProgress;
};

struct IRvDocTemplatesConverterVM : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocTemplatesConverterVM)
    virtual TDataSet* GetDataSet() = 0;
    virtual IPtr<IHbBookmarkList> GetBookmarks() = 0;
    virtual void Konwertuj(const IPtr<IProgress>& AProgress) = 0;
    virtual void PreparujDane() = 0;
    virtual void SetBookmarks(const IPtr<IHbBookmarkList>& AValue) = 0;
    virtual bool SzablonyWybrane() = 0;
};

class TRvDocTemplatesConverterVM : public TInterfacedObject, public virtual IRvDocTemplatesConverterVM {
    HB_CLASS(TRvDocTemplatesConverterVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvDocTemplatesConverterVM(const QString& ASourceDocId, const IPtr<IRvDocTemplatesConvertProcess>& AProcess);
    ~TRvDocTemplatesConverterVM() override;
    const QString& SourceDocId() const { return FSourceDocId; }
    // The data set on first use.
    TDataSet* GetDataSet() override;
    IPtr<IHbBookmarkList> GetBookmarks() override { return FBookmarks; }
    void SetBookmarks(const IPtr<IHbBookmarkList>& AValue) override { FBookmarks = AValue; }
    void Konwertuj(const IPtr<IProgress>& AProgress) override;
    // One row per entry of the source kind, every row ticked (in the ticks
    // SetBookmarks gave); run as each dialog starts.
    void PreparujDane() override;
    bool SzablonyWybrane() override;

private:
    QString FSourceDocId;
    IPtr<IRvDocTemplatesConvertProcess> FProcess;
    std::unique_ptr<TDataSet> FDataSet;
    IPtr<IHbBookmarkList> FBookmarks;
};

struct IRvAppSMGS2015TemplatesConverter : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppSMGS2015TemplatesConverter)
    virtual bool CanConvert() = 0;
    // The wizard, when forced or when CanConvert says so.
    virtual void Execute(bool AForce) = 0;
};

class TRvAppSMGS2015TemplatesConverter : public TInterfacedObject, public virtual IRvAppSMGS2015TemplatesConverter {
    HB_CLASS(TRvAppSMGS2015TemplatesConverter, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // SMGS entries exist and no SMGS 2015 entry does.
    bool CanConvert() override;
    void Execute(bool AForce) override;
    // The view model of the last run (nil before the first).
    IRvDocTemplatesConverterVM* ViewModel() const { return FViewModel.get(); }

private:
    IPtr<IRvDocTemplatesConverterVM> FViewModel;
};

// Registers TRvAppSMGS2015TemplatesConverter as IRvAppSMGS2015TemplatesConverter
// and the wizard row class.
void RegisterRvDocSMGS2015TemplatesConverterTypes();

// The start-up conversions of notepads, run by the editor after the
// database conversion, by these service ids (IHbAsceticProcess):
// older notepad files when the program folder holds "Notatniki" (the
// process at "\Aplikacja\Konwersja\Szablony\Proces", when the repository
// holds one, with a new data container; a failure shown in a message
// box), then SMGS to SMGS 2015
// when there is something to carry over and a copier is registered.
inline const QString IID_RV_KONWERTUJ_SZABLONY_PROCES = QStringLiteral("IID_RV_KONWERTUJ_SZABLONY_PROCES");
inline const QString IID_RV_KONWERTUJ_SMGS2015_PROCES = QStringLiteral("IID_RV_KONWERTUJ_SMGS2015_PROCES");
inline const QString RvKonwersjaSzablonyProcesPath = QStringLiteral("\\Aplikacja\\Konwersja\\Szablony\\Proces");
void RegisterRvNotatnikiKonwersjeStartowe();
