/*
 * Walks over documents work by pulling: Prepare hands an iterator its data and the group
 * reference, GetEnumerator resets it, and MoveNext then advances until it returns false. The
 * position is kept in one record that is rewritten in place, so whoever holds that record follows
 * the walk without being told. Concrete iterators supply Reset and MoveNext over a common base,
 * which keeps the data, the field list and the optional condition. Index calculators turn process
 * data into a number, and the process classes at the end hold other processes as owned parts and
 * run or publish them.
 */
#pragma once
// Composite document processes and the walks they run on: field iterators
// over a group of the current document, of every document, or over the
// documents themselves; index calculators; process groups, the repository
// of named processes and the executor.
//
// Ownership: iterators, calculators and conditions are owned by the object
// that created them from their class name (TRvOwnedPart, counting off). A
// process in a group item is owned by the item (counting off): it lives as
// long as the item. An iteration record is reference counted; the iterator
// keeps one reference for its life.

#include "editor/model/uRvProgress.h"
#include "editor/processes/uRvDocProcesyWarunki.h"
#include <vector>

// Keys of the lists in which the classes are registered. Registering, looking up and unregistering
// must use the same constant, since a differing string would name another list.
inline const QString RV_DOK_ITERATORY_POL_LIST_ID = QStringLiteral("RV_DOK_ITERATORY_POL_LIST_ID");
inline const QString RV_DOK_KALKULATORY_INDEKSU_LIST_ID = QStringLiteral("RV_DOK_KALKULATORY_INDEKSU_LIST_ID");
inline const QString RV_KIND_APLIKACJA_PROCESY = QStringLiteral("Aplikacja - procesy");

HB_DECLARE_EXCEPTION(EProcessNotFound, Exception)

struct IDocumentProcessFieldsIterator : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentProcessFieldsIterator)
    virtual IDocumentProcessIteration* GetCurrent() = 0;
    // Has to return true before GetCurrent describes a position. The import's Walk shows the
    // intended loop: call this, read the record, work on it, and stop at the first false.
    virtual bool MoveNext() = 0;
};

// The record behind GetCurrent. It checks nothing and only stores what the iterator writes. In the
// import walks Indeks is the number within the group, counted from 1 with 0 meaning "before the
// first", while PoleIndeks is the layout index found for that number: on number 3 of a group it
// holds FFields[2].
class TRvDokIteratorPolInfo : public THbInterfacedPersistent, public virtual IDocumentProcessIteration {
    HB_CLASS(TRvDokIteratorPolInfo, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TRvDokDane* GetDane() override { return FDane; }
    int GetIndeks() override { return FIndeks; }
    int GetPoleIndeks() override { return FPoleIndeks; }
    void SetDane(TRvDokDane* AValue) override { FDane = AValue; }
    void SetIndeks(int AValue) override { FIndeks = AValue; }
    void SetPoleIndeks(int AValue) override { FPoleIndeks = AValue; }

private:
    // A plain pointer that keeps no document alive. A walk that switches, adds or clears documents
    // has to set it again before the record is read.
    TRvDokDane* FDane = nullptr;
    int FIndeks = 0;
    int FPoleIndeks = 0;
};

// ---------------------------------------------------------------- iterators

class TRvDokCustomIteratorPol : public THbOwnedInterfacedPersistent, public virtual IDocumentProcessFieldsIterator {
    HB_CLASS(TRvDokCustomIteratorPol, THbOwnedInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    virtual int GetProgressCurrent() { return 0; }
    // A maximum of 0 stands for a walk that reports no progress. The data-set iterators of the
    // import override both methods with the record number and the record count.
    virtual int GetProgressMax() { return 0; }
    // An override runs this first and then sets up its own fields and position. Since
    // GetEnumerator goes through Reset, one iterator can be walked repeatedly.
    virtual void Reset();
    bool MoveNext() override = 0;
    // Takes the documents-list data (once) and the reference whose group it
    // walks; prepares the condition with the data.
    virtual void Prepare(const IPtr<IInterface>& ACustomData, TRvDokCustomProcesPole* APole);
    // Reset, then the iterator itself.
    IDocumentProcessFieldsIterator* GetEnumerator();
    // Hands out the same object on each call, so a caller that wants to remember a position must
    // copy its values; a kept pointer shows the later position after the next MoveNext.
    IDocumentProcessIteration* GetCurrent() override { return FInfo; }
    int ProgressCurrent() { return GetProgressCurrent(); }
    int ProgressMax() { return GetProgressMax(); }

    QString WarunekClassName() const { return FWarunek.ClassName(); }
    // The part is created with this object as its owner. The class name comes before the object in
    // the registered properties, because setting the name is what brings the object into being.
    void SetWarunekClassName(const QString& AValue) { FWarunek.SetClassName(AValue, this); }
    TRvDokProcesWarunek* Warunek() const { return FWarunek.Get(); }
    void SetWarunek(TRvDokProcesWarunek* AValue) { FWarunek.Assign(AValue, this); }

protected:
    void AssignTo(TPersistent* ADest) const override;
    // Asks the condition about the position now in FInfo, so the candidate number and layout index
    // must be written to the record before the call. In the import walks a true result means that
    // the line may be taken, and false that it is passed over or already in use.
    bool Accepted();
    // The layout indexes of numbers AFirst..ALast of the walked group, built
    // on the first call only; EFieldNotFound for a number the layout lacks.
    void BuildFields(int AFirst, int ALast);
    int GroupCount() const;
    TRvDokDane* DocumentAt(int AIndex) const;
    int DocumentCount() const;
    TRvDokDane* CurrentDocument() const { return RvCurrentDocument(FProcessData.get()); }

    // Taken only while it is null. An iterator that is to be prepared again with other data has to
    // clear it first, as the import iterators do; otherwise it would go on with the data of the
    // previous run.
    IPtr<IDocumentsListProcessData> FProcessData;
    // Not owned here. It must stay valid for as long as the iterator is used; the import iterators
    // point it at a reference object of their own.
    TRvDokCustomProcesPole* FPole = nullptr;
    // Direct access to the record by its class. It is valid because FInfoRef below holds the
    // counted reference; releasing that one early would leave this pointer dangling.
    TRvDokIteratorPolInfo* FInfo = nullptr;
    // Layout indexes in group order. After BuildFields(1, n) number k is found at FFields[k - 1],
    // so number 1 is element 0, and the size is the last number that can be used.
    std::vector<int> FFields;
    bool FFieldsBuilt = false;
    // Index of the document the walk stands on. The import into group lines sets it from the
    // navigator after each change of document, so that the two agree.
    int FDocIndex = 0;
    bool FDone = false;
    int FSingleIndex = 0;

private:
    IPtr<IDocumentProcessIteration> FInfoRef;
    TRvOwnedPart<TRvDokProcesWarunek> FWarunek;
};

class TRvDokIteratorGrupy : public TRvDokCustomIteratorPol {
    HB_CLASS(TRvDokIteratorGrupy, TRvDokCustomIteratorPol)
public:
    uint32_t PominNOstatnich() const { return FPominNOstatnich; }
    void SetPominNOstatnich(uint32_t AValue) { FPominNOstatnich = AValue; }
    uint32_t PominNPierwszych() const { return FPominNPierwszych; }
    void SetPominNPierwszych(uint32_t AValue) { FPominNPierwszych = AValue; }
    void Reset() override;
    bool MoveNext() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    uint32_t FPominNOstatnich = 0;
    uint32_t FPominNPierwszych = 0;
};

// Derives from the common base and not from TRvDokIteratorGrupy, so a cast to that class fails for
// it. It has a single skip count, for the end of the group.
class TRvDokIteratorGrupyMalejacy : public TRvDokCustomIteratorPol {
    HB_CLASS(TRvDokIteratorGrupyMalejacy, TRvDokCustomIteratorPol)
public:
    uint32_t PominNOstatnich() const { return FPominNOstatnich; }
    void SetPominNOstatnich(uint32_t AValue) { FPominNOstatnich = AValue; }
    void Reset() override;
    bool MoveNext() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    uint32_t FPominNOstatnich = 0;
};

class TRvDokIteratorPola : public TRvDokCustomIteratorPol {
    HB_CLASS(TRvDokIteratorPola, TRvDokCustomIteratorPol)
public:
    int Indeks() const { return FIndeks; }
    void SetIndeks(int AValue) { FIndeks = AValue; }
    void Reset() override;
    bool MoveNext() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FIndeks = 0;
    bool FResolved = false;
};

// Takes both skip counts and their copying from TRvDokIteratorGrupy. It adds no state, which is
// why it needs no AssignTo; a field added here would need one to survive a copy.
class TRvDokIteratorOstatniaWartosc : public TRvDokIteratorGrupy {
    HB_CLASS(TRvDokIteratorOstatniaWartosc, TRvDokIteratorGrupy)
public:
    void Reset() override;
    bool MoveNext() override;
};

class TRvDokIteratorDokumentyGrupa : public TRvDokCustomIteratorPol {
    HB_CLASS(TRvDokIteratorDokumentyGrupa, TRvDokCustomIteratorPol)
public:
    uint32_t PominNPolOstatnich() const { return FPominNPolOstatnich; }
    void SetPominNPolOstatnich(uint32_t AValue) { FPominNPolOstatnich = AValue; }
    uint32_t PominNPolPierwszych() const { return FPominNPolPierwszych; }
    void SetPominNPolPierwszych(uint32_t AValue) { FPominNPolPierwszych = AValue; }
    void Reset() override;
    bool MoveNext() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    uint32_t FPominNPolOstatnich = 0;
    uint32_t FPominNPolPierwszych = 0;
};

class TRvDokIteratorDokumenty : public TRvDokCustomIteratorPol {
    HB_CLASS(TRvDokIteratorDokumenty, TRvDokCustomIteratorPol)
public:
    void Reset() override;
    bool MoveNext() override;
};

// A reference to group Id walked by an iterator of its own.
class TRvDokProcesPoleIteracja : public TRvDokCustomProcesPole {
    HB_CLASS(TRvDokProcesPoleIteracja, TRvDokCustomProcesPole)
public:
    QString IteratorClassName() const { return FIterator.ClassName(); }
    // Replaces the walk as a whole: the new iterator is owned by this reference, and a pointer
    // taken from Iterator() before the call must not be used afterwards.
    void SetIteratorClassName(const QString& AValue) { FIterator.SetClassName(AValue, this); }
    TRvDokCustomIteratorPol* Iterator() const { return FIterator.Get(); }
    void SetIterator(TRvDokCustomIteratorPol* AValue) { FIterator.Assign(AValue, this); }
    void Prepare(const IPtr<IInterface>& ACustomData);

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvOwnedPart<TRvDokCustomIteratorPol> FIterator;
};

// ---------------------------------------------------------------- index calculators

class TRvDokCustomIndeksKalkulator : public THbOwnedInterfacedPersistent {
    HB_CLASS(TRvDokCustomIndeksKalkulator, THbOwnedInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    virtual int GetIndeks() = 0;
    // Ignores the data, so a calculator that needs none can leave this out. The derived ones look
    // up what they need here and must be prepared before GetIndeks.
    virtual void Prepare(const IPtr<IInterface>& ACustomData) { (void)ACustomData; }

protected:
    void AssignTo(TPersistent* ADest) const override;
    // "Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"
    [[noreturn]] void RaiseNotSupported(const QString& AInterface) const;
};

class TRvDokIndeksKalkulatorDokument : public TRvDokCustomIndeksKalkulator {
    HB_CLASS(TRvDokIndeksKalkulatorDokument, TRvDokCustomIndeksKalkulator)
public:
    int GetIndeks() override;
    void Prepare(const IPtr<IInterface>& ACustomData) override;

private:
    bool FPrepared = false;
    // A bare interface pointer without a reference count, unlike FIteracja in the next class. It
    // may be used only while the data it was taken from is alive.
    const IDocumentCurrentField* FCurrentField = nullptr;
};

class TRvDokIndeksKalkulatorIterator : public TRvDokCustomIndeksKalkulator {
    HB_CLASS(TRvDokIndeksKalkulatorIterator, TRvDokCustomIndeksKalkulator)
public:
    // Gives the number within the group and not the layout index: with the record on number 3 and
    // layout index 17 the result is 3. Without a record it is 0, the same value as that of a walk
    // not yet on its first line.
    int GetIndeks() override { return FIteracja ? FIteracja->GetIndeks() : 0; }
    void Prepare(const IPtr<IInterface>& ACustomData) override;

private:
    // Shares the live record instead of copying its number, so GetIndeks changes with each
    // MoveNext of the iterator and needs no new Prepare in between. The reference also keeps the
    // record alive if the iterator goes first.
    IPtr<IDocumentProcessIteration> FIteracja;
};

class TRvDokIndeksKalkulatorSearch : public TRvDokCustomIndeksKalkulator {
    HB_CLASS(TRvDokIndeksKalkulatorSearch, TRvDokCustomIndeksKalkulator)
public:
    TRvDokIndeksKalkulatorSearch();
    ~TRvDokIndeksKalkulatorSearch() override;
    TRvDokCustomProcesPole* Pole() const { return FPole; }
    void SetPole(TRvDokCustomProcesPole* AValue);
    QString IteratorClassName() const { return FIterator.ClassName(); }
    // "Wrong class type: %s" for a class outside the iterators.
    void SetIteratorClassName(const QString& AValue);
    TRvDokCustomIteratorPol* Iterator() const { return FIterator.Get(); }
    void SetIterator(TRvDokCustomIteratorPol* AValue) { FIterator.Assign(AValue, this); }
    int GetIndeks() override;
    void Prepare(const IPtr<IInterface>& ACustomData) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokCustomProcesPole* FPole;
    TRvOwnedPart<TRvDokCustomIteratorPol> FIterator;
};

// ---------------------------------------------------------------- groups

class TRvDokProcesyGrupaItem : public TCollectionItem {
    HB_CLASS(TRvDokProcesyGrupaItem, TCollectionItem)
public:
    bool Aktywny() const { return FAktywny; }
    void SetAktywny(bool AValue) { FAktywny = AValue; }
    QString Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& AValue) { FNazwa = AValue; }
    QString ProcesClassName() const { return FProces.ClassName(); }
    void SetProcesClassName(const QString& AValue) { FProces.SetClassName(AValue, this); }
    TRvProces* Proces() const { return FProces.Get(); }
    void SetProces(TRvProces* AValue) { FProces.Assign(AValue, this); }
    // Nazwa, the default name when empty; a "%s" in it shows the process's
    // display name.
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    // A new item takes part in a run at once, provided it has a process. Switching it off hides it
    // from both forms of the collection's Execute.
    bool FAktywny = true;
    QString FNazwa;
    TRvOwnedPart<TRvProces> FProces;
};

class TRvDokProcesyGrupaColl : public THbCollectionGeneric<TRvDokProcesyGrupaItem> {
    HB_CLASS(TRvDokProcesyGrupaColl, THbCollectionGeneric<TRvDokProcesyGrupaItem>)
public:
    using THbCollectionGeneric<TRvDokProcesyGrupaItem>::THbCollectionGeneric;
    bool ShowProgress() const { return FShowProgress; }
    void SetShowProgress(bool AValue) { FShowProgress = AValue; }
    bool ShowStatus() const { return FShowStatus; }
    void SetShowStatus(bool AValue) { FShowStatus = AValue; }
    // Every active item with a process, in order, with the data; the first
    // failure ends the run.
    void Execute(const IPtr<IInterface>& ACustomData);
    // Only the first active item with a process of that name (any case).
    void Execute(const QString& AName, const IPtr<IInterface>& ACustomData);
    TRvDokProcesyGrupaItem* FindActive(const QString& AName) const;

private:
    bool FShowProgress = false;
    bool FShowStatus = false;
};

class TRvDokProcesyCustomGrupa : public TRvProces {
    HB_CLASS(TRvDokProcesyCustomGrupa, TRvProces)
public:
    TRvDokProcesyCustomGrupa();
    ~TRvDokProcesyCustomGrupa() override;
    // Through AssignTo, so owned parts are copied too.
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvDokProcesyGrupaColl* Procesy() const { return FProcesy; }
    // Copies the content into the group's own collection. The pointer returned by Procesy() stays
    // the same and the caller keeps AValue.
    virtual void SetProcesy(TRvDokProcesyGrupaColl* AValue) { FProcesy->Assign(AValue); }
    bool PokazPostep() const { return FPokazPostep; }
    // Sets the group's own flag only. The collection has a separate ShowProgress field, which this
    // setter does not touch; the same holds for PokazStatus and ShowStatus.
    void SetPokazPostep(bool AValue) { FPokazPostep = AValue; }
    bool PokazStatus() const { return FPokazStatus; }
    void SetPokazStatus(bool AValue) { FPokazStatus = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    // Has no initial value here, so the constructor must create it before anything else uses the
    // group; SetProcesy calls through it without a check.
    TRvDokProcesyGrupaColl* FProcesy;
    bool FPokazPostep = false;
    bool FPokazStatus = false;
};

class TRvDokProcesyGrupa : public TRvDokProcesyCustomGrupa {
    HB_CLASS(TRvDokProcesyGrupa, TRvDokProcesyCustomGrupa)
public:
    QString GetDisplayName() const override { return QStringLiteral("Grupa procesów"); }
    void Execute() override;
};

// Execute without arguments publishes the repository, while the named form runs one of its
// processes. Because a collection runs its items in order, the repository has to stand before the
// steps that call processes from it by name.
class TRvDokProcesyRepozytorium : public TRvDokProcesyCustomGrupa, public virtual IProcesyRepozytorium {
    HB_CLASS(TRvDokProcesyRepozytorium, TRvDokProcesyCustomGrupa)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString GetDisplayName() const override { return QStringLiteral("Proces - repozytorium procesów"); }
    // Publishes the repository in its data's interface container.
    void Execute() override;
    // EProcessNotFound "Nie znaleziono procesu o nazwie: %s" for a missing
    // required name.
    void Execute(const QString& AName, const IPtr<IInterface>& ACustomData, bool ARequired) override;
};

class TRvDokProcesWykonawca : public TRvProces {
    HB_CLASS(TRvDokProcesWykonawca, TRvProces)
public:
    // Calls the TPersistent version by its qualified name, passing over any Assign in TRvProces.
    // The copy therefore ends in AssignTo below, where the owned process is dealt with.
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    bool ClearData() const { return FClearData; }
    void SetClearData(bool AValue) { FClearData = AValue; }
    QString ProcesClassName() const { return FProces.ClassName(); }
    void SetProcesClassName(const QString& AValue) { FProces.SetClassName(AValue, this); }
    TRvProces* Proces() const { return FProces.Get(); }
    void SetProces(TRvProces* AValue) { FProces.Assign(AValue, this); }
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FClearData = true;
    TRvOwnedPart<TRvProces> FProces;
};

// To be called in pairs, the second undoing the entries made by the first.
void RegisterRvDocProcesyTypes();
void UnregisterRvDocProcesyTypes();
