/*
 * Declares a family of yes/no tests and the holders that run them. A caller hands the process data
 * to Prepare, asks Check about a position or an iterator step, then calls UnPrepare to let the
 * data go. Tests of a field's value keep that sequence in one base class and differ in Test. A
 * group is itself a condition: it passes the question to a collection of items, and an item can
 * hold another group.
 */
#pragma once
// Conditions of the document processes: for one position of the current
// document, or one step of a field iterator, whether a process, a step or a
// writer applies. Chosen by class name from "RV_DOK_PROCESY_WARUNKI_LIST_ID"
// and stored inside their owner.
//
// Ownership: a condition is owned by the process, iterator, item or group
// that created it (TRvOwnedPart); between Prepare and UnPrepare it holds
// interface references to the process data it was given.

#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/processes/uRvDocDanePola.h"

inline const QString RV_DOK_PROCESY_WARUNKI_LIST_ID = QStringLiteral("RV_DOK_PROCESY_WARUNKI_LIST_ID");

// These enums are unscoped, so their values share the global namespace. woRowny and its siblings
// already sit beside woAND and woOR under one prefix, and a new value must not repeat any of those
// names.
enum TRvWarunekOperator { woRowny, woRozny, woWiekszy, woWiekszyRowny, woMniejszy, woMniejszyRowny };
enum TWarunekOperator { woAND, woOR };
enum TWarunekListaWartosciRodzaj { lwrNaLiscie, lwrPozaLista };
enum TAutoEdycjaTrybWymagany { twUzytkownika, twWymuszony };

// The document a run works on: the documents list's item at the current
// field's document index (the navigator's document when there is no
// current field); nil when the data has none.
TRvDokDane* RvCurrentDocument(IDocumentsListProcessData* AData);
int RvCurrentDocIndex(IDocumentsListProcessData* AData);

// Prepare and UnPrepare do nothing by default, so a condition that needs no process data overrides
// Check(int) alone. One that takes data in Prepare has to drop it in UnPrepare, or it would keep
// the data alive after the run.
class TRvDokProcesWarunek : public THbOwnedPersistent {
    HB_CLASS(TRvDokProcesWarunek, THbOwnedPersistent)
public:
    virtual void Prepare(const IPtr<IInterface>& ACustomData) { (void)ACustomData; }
    virtual bool Check(int APozycja) = 0;
    // Reduces an iterator step to its index, which is enough for conditions that think in
    // positions. A subclass that overrides only Check(int) hides this overload for calls made
    // through the subclass type; calls through TRvDokProcesWarunek still reach it.
    virtual bool Check(IDocumentProcessIteration* AIteracja) { return Check(AIteracja->GetIndeks()); }
    virtual void UnPrepare() {}
};

// Conditions on the value of one field.
class TRvDokProcesWarunekWartoscPola : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokProcesWarunekWartoscPola, TRvDokProcesWarunek)
public:
    TRvDokProcesWarunekWartoscPola();
    ~TRvDokProcesWarunekWartoscPola() override;
    TRvDokProcesPole* Pole() const { return FPole; }
    void SetPole(TRvDokProcesPole* AValue);
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    bool Check(int APozycja) override;
    bool Check(IDocumentProcessIteration* AIteracja) override;
    void UnPrepare() override;

protected:
    // A subclass that adds settings overrides this to copy them. When a new setting is added,
    // extend the override too, or an assigned condition would lose it.
    void AssignTo(TPersistent* ADest) const override;
    // The test of the field at AIndex of the document.
    virtual bool Test(TRvDokDane& ADane, int AIndex) = 0;

private:
    bool CheckIn(TRvDokDane* ADane, int APozycja);
    // Has no initialiser, unlike FDane, so the constructor must set it before Pole() is called.
    TRvDokProcesPole* FPole;
    IPtr<IDocumentsListProcessData> FProcessData;
    // A plain pointer that keeps nothing alive, while FProcessData is a counted reference. It can
    // be used only as long as the document itself exists.
    TRvDokDane* FDane = nullptr;
};

// Like the other field conditions below, adds its own Test and settings; Prepare, both Check forms
// and UnPrepare are inherited.
class TRvDokProcesWarunekPoleZawieraDane : public TRvDokProcesWarunekWartoscPola {
    HB_CLASS(TRvDokProcesWarunekPoleZawieraDane, TRvDokProcesWarunekWartoscPola)
public:
    bool Negatyw() const { return FNegatyw; }
    void SetNegatyw(bool AValue) { FNegatyw = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;
    bool Test(TRvDokDane& ADane, int AIndex) override;

private:
    bool FNegatyw = false;
};

class TRvDokProcesWarunekWartoscPolaInt : public TRvDokProcesWarunekWartoscPola {
    HB_CLASS(TRvDokProcesWarunekWartoscPolaInt, TRvDokProcesWarunekWartoscPola)
public:
    int Wartosc() const { return FWartosc; }
    void SetWartosc(int AValue) { FWartosc = AValue; }
    TRvWarunekOperator Warunek() const { return FWarunek; }
    void SetWarunek(TRvWarunekOperator AValue) { FWarunek = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;
    bool Test(TRvDokDane& ADane, int AIndex) override;

private:
    int FWartosc = 0;
    // A condition configured with neither setting works with the value 0 and woRowny, so changing
    // these defaults changes the meaning of setups that leave them out.
    TRvWarunekOperator FWarunek = woRowny;
};

// Kept apart from the int version because the value type differs: a limit of 12.50 fits Currency
// but would become 12 as an int.
class TRvDokProcesWarunekWartoscPolaCurr : public TRvDokProcesWarunekWartoscPola {
    HB_CLASS(TRvDokProcesWarunekWartoscPolaCurr, TRvDokProcesWarunekWartoscPola)
public:
    Currency Wartosc() const { return FWartosc; }
    void SetWartosc(Currency AValue) { FWartosc = AValue; }
    TRvWarunekOperator Warunek() const { return FWarunek; }
    void SetWarunek(TRvWarunekOperator AValue) { FWarunek = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;
    bool Test(TRvDokDane& ADane, int AIndex) override;

private:
    Currency FWartosc;
    TRvWarunekOperator FWarunek = woRowny;
};

// Adds no settings, hence no AssignTo of its own.
class TRvDokProcesWarunekCheckBox : public TRvDokProcesWarunekWartoscPola {
    HB_CLASS(TRvDokProcesWarunekCheckBox, TRvDokProcesWarunekWartoscPola)
protected:
    bool Test(TRvDokDane& ADane, int AIndex) override;
};

class TRvDokProcesWarunekNumerWagonu : public TRvDokProcesWarunekWartoscPola {
    HB_CLASS(TRvDokProcesWarunekNumerWagonu, TRvDokProcesWarunekWartoscPola)
public:
    int MinDigitsCount() const { return FMinDigitsCount; }
    void SetMinDigitsCount(int AValue) { FMinDigitsCount = AValue; }
    bool Negatyw() const { return FNegatyw; }
    void SetNegatyw(bool AValue) { FNegatyw = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;
    bool Test(TRvDokDane& ADane, int AIndex) override;

private:
    // Used when the setup gives no count.
    int FMinDigitsCount = 2;
    bool FNegatyw = false;
};

// Does not concern a single field, so it derives from the root condition and takes its own
// interface, IValuesList, from the process data. Iterator steps arrive through the inherited
// overload as plain indexes.
class TRvDokProcesWarunekListaWartosci : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokProcesWarunekListaWartosci, TRvDokProcesWarunek)
public:
    TWarunekListaWartosciRodzaj Rodzaj() const { return FRodzaj; }
    void SetRodzaj(TWarunekListaWartosciRodzaj AValue) { FRodzaj = AValue; }
    QString Wartosc() const { return FWartosc; }
    void SetWartosc(const QString& AValue) { FWartosc = AValue; }
    // Raises "Interfejs nie obsługuje interfejsu: %s w trybie MultiData."
    // without a values list.
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    bool Check(int APozycja) override;
    void UnPrepare() override { FValues = nullptr; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TWarunekListaWartosciRodzaj FRodzaj = lwrNaLiscie;
    QString FWartosc;
    // Held from Prepare to UnPrepare. Because Prepare raises when the data has no such list, Check
    // must not be called after a failed Prepare.
    IPtr<IValuesList> FValues;
};

// The member alias is written with a leading :: to tie it to the global enum of the same name, so
// the type can be reached both through the class and without it.
class TRvDokProcesWarunekAutoEdycjaTryb : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokProcesWarunekAutoEdycjaTryb, TRvDokProcesWarunek)
public:
    using TAutoEdycjaTrybWymagany = ::TAutoEdycjaTrybWymagany;
    TAutoEdycjaTrybWymagany TrybWymagany() const { return FTrybWymagany; }
    void SetTrybWymagany(TAutoEdycjaTrybWymagany AValue) { FTrybWymagany = AValue; }
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    bool Check(int APozycja) override;
    void UnPrepare() override { FOptions = nullptr; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TAutoEdycjaTrybWymagany FTrybWymagany = twUzytkownika;
    IPtr<IDocumentProcessOptions> FOptions;
};

// ---------------------------------------------------------------- groups

class TRvDokProcesWarunekItem : public TCollectionItem {
    HB_CLASS(TRvDokProcesWarunekItem, TCollectionItem)
public:
    bool Aktywny() const { return FAktywny; }
    void SetAktywny(bool AValue) { FAktywny = AValue; }
    QString Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& AValue) { FNazwa = AValue; }
    QString WarunekClassName() const { return FWarunek.ClassName(); }
    // Passing this makes the item the owner of the condition built from the class name; SetWarunek
    // does the same for a given one.
    void SetWarunekClassName(const QString& AValue) { FWarunek.SetClassName(AValue, this); }
    TRvDokProcesWarunek* Warunek() const { return FWarunek.Get(); }
    void SetWarunek(TRvDokProcesWarunek* AValue) { FWarunek.Assign(AValue, this); }
    QString DisplayName() const override { return FNazwa.isEmpty() ? TCollectionItem::DisplayName() : FNazwa; }
    // No condition: False; else the condition prepared with the data, then checked.
    bool WarunekCheck(const IPtr<IInterface>& ACustomData, int APozycja);
    // Same rule as the position form, but the condition receives the whole iterator step, so one
    // that overrides the iterator overload can use more than the index.
    bool WarunekCheck(const IPtr<IInterface>& ACustomData, IDocumentProcessIteration* AIteracja);

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FAktywny = true;
    QString FNazwa;
    TRvOwnedPart<TRvDokProcesWarunek> FWarunek;
};

class TRvDokProcesWarunekColl : public THbCollectionGeneric<TRvDokProcesWarunekItem> {
    HB_CLASS(TRvDokProcesWarunekColl, THbCollectionGeneric<TRvDokProcesWarunekItem>)
public:
    using THbCollectionGeneric<TRvDokProcesWarunekItem>::THbCollectionGeneric;
    bool WarunekCheck(const IPtr<IInterface>& ACustomData, int APozycja, TWarunekOperator AOperator);
    bool WarunekCheck(const IPtr<IInterface>& ACustomData, IDocumentProcessIteration* AIteracja,
                      TWarunekOperator AOperator);

private:
    // Lets both WarunekCheck forms share one way of joining results: each supplies a callable that
    // tests one item. The body is not in the header, so only a source file that sees the
    // definition can instantiate it.
    template <class F>
    bool Combine(TWarunekOperator AOperator, F ACheck);
};

// Groups nest, because an item accepts any TRvDokProcesWarunek. For example, (A or B) and C is a
// woAND group of two items, the first holding a woOR group of A and B.
class TRvDokProcesWarunekGrupa : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokProcesWarunekGrupa, TRvDokProcesWarunek)
public:
    TRvDokProcesWarunekGrupa();
    ~TRvDokProcesWarunekGrupa() override;
    TRvDokProcesWarunekColl* Warunki() const { return FWarunki; }
    // Copies into the existing collection and does not take over AValue, so the caller keeps its
    // own object. FWarunki must already exist, which leaves its creation to the constructor.
    void SetWarunki(TRvDokProcesWarunekColl* AValue) { FWarunki->Assign(AValue); }
    TWarunekOperator WarunkiOperator() const { return FWarunkiOperator; }
    void SetWarunkiOperator(TWarunekOperator AValue) { FWarunkiOperator = AValue; }
    // Only remembers the data. The items prepare their own conditions inside WarunekCheck, so the
    // reference has to last until Check; a group checked without Prepare would pass null on to
    // them.
    void Prepare(const IPtr<IInterface>& ACustomData) override { FCustomData = ACustomData; }
    bool Check(int APozycja) override;
    bool Check(IDocumentProcessIteration* AIteracja) override;
    void UnPrepare() override { FCustomData = nullptr; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesWarunekColl* FWarunki;
    TWarunekOperator FWarunkiOperator = woAND;
    IPtr<IInterface> FCustomData;
};

// ---------------------------------------------------------------- conditional process

// Base of processes that run only when their condition holds at the
// position their WarunekPozycja gives.
class TRvDokProcesWarunkowy : public TRvProces {
    // A missing condition means the opposite of what it means in TRvDokProcesWarunekItem: here the
    // process may run, there the item's check fails.
    HB_CLASS(TRvDokProcesWarunkowy, TRvProces)
public:
    QString WarunekClassName() const { return FWarunek.ClassName(); }
    void SetWarunekClassName(const QString& AValue) { FWarunek.SetClassName(AValue, this); }
    TRvDokProcesWarunek* Warunek() const { return FWarunek.Get(); }
    // Virtual, unlike SetWarunekClassName, so a subclass that reacts to a new condition here is
    // not told when one is created through its class name.
    virtual void SetWarunek(TRvDokProcesWarunek* AValue) { FWarunek.Assign(AValue, this); }
    // Position 0 unless a subclass overrides it.
    virtual int WarunekPozycja() { return 0; }
    // True without a condition; the condition is not prepared here.
    bool WarunekCheck();

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvOwnedPart<TRvDokProcesWarunek> FWarunek;
};

// Conditions are created from class names, so this has to run before any setup that names one is
// applied.
void RegisterRvDocProcesyWarunkiTypes();
void UnregisterRvDocProcesyWarunkiTypes();
