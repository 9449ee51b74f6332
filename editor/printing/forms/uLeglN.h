#pragma once
// The legacy form creators: a creator builds, for one document id, the
// workbook and the printable form window over it; a registration object
// keeps a creator in the form-creators registry for as long as it lives.
// The generic legacy form TLeglN serves every document id without a
// creator of its own (kinds without a form picture keep the plain list
// window).
//
// Ownership: the window made by CreateDoc owns its workbook (the creator
// frees the workbook when making the window fails); the desktop owns the
// window. Registrations are held by the program's composition root.

#include "editor/printing/forms/uImpLN.h"

class TOknoInput;

class TLeglN : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 136) % 256; }

protected:
    // The blank-paper print of the customs forms: the template named by the
    // text `nazwa` filled once a copy of each chosen document, the margin
    // text under it when the print options ask for it.
    void DrukujWzorNaCzystym(TRodzajDruku sposob, int32_t nazwa, const QString& margines);
};

// The closing all legacy forms share: a notepad-entry window with changes
// stores them without asking.
void TLeglNZamknij(TListDbfN& okno);

class TRvAppFormKreator : public TInterfacedObject, public virtual IRvAppFormularzKreator {
    HB_CLASS(TRvAppFormKreator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    tv::TWindow* CreateDoc(const QString& dokumentId, int formKind) override;

    // Virtual operations, in order.
    virtual TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) = 0;
    // Marks the field texts beyond their printable width.
    virtual void PrepareStorage(TPrnLN* form);
    virtual void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook);

    static std::unique_ptr<TRvDokSkoroszyt> CreateWorkbook(const QString& dokumentId, int formKind);
    static void InjectPrintInfo(TPrnLN* form);
    // The wagon-line swap of the wagon-list creators: every wagon-number
    // line of the window (kind 19), number n, moves its partner lines of
    // `grupa` with it: field (grupa, n) one character apart with one part a
    // line; fields (grupa, 4n + i - 4), i = 1..4, four apart with four.
    // A partner field the window lacks raises EFieldNotFound "Nie znaleziono
    // pola grupa: %d, nr w grupie: %d".
    static void PrepareWagonSwap(TPrnLN* form, int32_t grupa, int czesci);
    // The input line of field (grupa, numer) in the window; EFieldNotFound
    // as above when there is none.
    static TOknoInput* FieldView(TPrnLN* form, int32_t grupa, int32_t numer);
};

// Any document id: TLeglN for a kind with a form picture, else the plain
// list window of the editor.
class TRvAppFormKreatorDokument : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorDokument, TRvAppFormKreator)
public:
    tv::TWindow* CreateDoc(const QString& dokumentId, int formKind) override;
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};

class TRvAppFormKreatorListPolski : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListPolski, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};

// Registers the creator under the id (empty: the default creator) while it
// lives; the destructor removes every registration of the creator.
class TRvAppFormRegister : public TInterfacedObject {
    HB_CLASS(TRvAppFormRegister, TInterfacedObject)
public:
    TRvAppFormRegister(IPtr<IRvAppFormularzKreator> kreator, const QString& dokumentId);
    ~TRvAppFormRegister() override;
    IPtr<IRvAppFormularzKreator> Kreator() const { return FKreator; }

private:
    IPtr<IRvAppFormularzKreator> FKreator;
};

// The registrations of the legacy forms' own creators (the generic form
// under the empty id, LP, LP_ZAL, R7, R16, the dispositions, SMGS and its
// annex, CMR, CTL and its annex) and the services of their windows; the
// caller keeps them for the program's run. The new forms' creators come
// with their catalogue units (uRvDocKatalog.h).
std::vector<IPtr<TRvAppFormRegister>> RegisterRvLegacyForms();
