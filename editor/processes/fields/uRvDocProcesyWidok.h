#pragma once
// Automatic-edit members that act on the form showing the document rather
// than on its data: they mark wagon and intermodal-unit numbers whose check
// digit is wrong, ask the form to refresh its view options, and switch the
// edit masks (or mask parts) of table lines. A field without a view (the
// document is not shown) is skipped.
//
// Ownership: as their modifier base; the mask setter with a selector owns
// the selector (assigning one copies class and properties).

#include "editor/processes/uRvDocProcesyModyfikacjeAuto.h"
#include "editor/processes/uRvDocSelektorMasek.h"

namespace tv {
class TView;
}

// The document form window's refresh of its view options, asked by the
// view-refresh process. A window answers it by implementing it.
struct IRvDocFormularzOpcjeWidoku : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocFormularzOpcjeWidoku)
    virtual void RefreshViewOptions(bool ARedraw) = 0;
};

// The kind number of the document form window.
inline constexpr int vkRvDocFormularz = 129;

// The UIC check digit of the decimal digits of AText without its last one.
uint8_t CyfraObliczBezOstatniej(const QString& AText);

// Base of the members that walk Wartosci and look at each step's view.
class TRvDokModyfikatorWidoku : public TRvDokModyfikatorWartosci {
    HB_CLASS(TRvDokModyfikatorWidoku, TRvDokModyfikatorWartosci)
protected:
    // Steps of Wartosci accepted by the iteration condition, until AStep
    // answers false.
    template <class F>
    void ForEachAccepted(F AStep);
    // The view of a field of the document (nil without one).
    static tv::TView* FieldView(const TRvDokDane& ADoc, int AIndex);
    // Error range over the field's characters, or cleared.
    static void MarkField(tv::TView* AView, const TRvDokDane& ADoc, int AIndex, bool AWrong);
    // An integer reading of a field of the current document at a position
    // (0 when the field is absent or holds no number).
    int Wartosc(const TRvDokProcesPole& APole, int APozycja) const;
};

class TRvDokKontrolerNrWagonow : public TRvDokModyfikatorWidoku {
    HB_CLASS(TRvDokKontrolerNrWagonow, TRvDokModyfikatorWidoku)
public:
    bool TrimText() const { return FTrimText; }
    void SetTrimText(bool AValue) { FTrimText = AValue; }
    void Modify() override;
    // Twelve characters or more whose 12th is a digit not matching the check
    // digit of the digits before the last one; the text reads as a number
    // above 999999.
    static bool NumerBledny(const QString& ARaw, bool ATrim);

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FTrimText = false;
};

class TRvDokKontrolerNrUTI : public TRvDokModyfikatorWidoku {
    HB_CLASS(TRvDokKontrolerNrUTI, TRvDokModyfikatorWidoku)
public:
    void Modify() override;
};

class TRvDokRefreshViewOptions : public TRvDokModyfikatorWidoku {
    HB_CLASS(TRvDokRefreshViewOptions, TRvDokModyfikatorWidoku)
public:
    // Ignored while this object is already running.
    void Modify() override;
    bool Running() const { return FRunning; }

private:
    bool FRunning = false;
};

class TRvDokUstawiaczMasek : public TRvDokModyfikatorWidoku {
    HB_CLASS(TRvDokUstawiaczMasek, TRvDokModyfikatorWidoku)
public:
    void Modify() override;
    // The mask number of a step (negative: none).
    virtual int GetItemValue(IDocumentProcessIteration* AIteracja) = 0;
};

class TRvDokUstawiaczMasekIndeks : public TRvDokUstawiaczMasek {
    HB_CLASS(TRvDokUstawiaczMasekIndeks, TRvDokUstawiaczMasek)
public:
    TRvDokUstawiaczMasekIndeks();
    ~TRvDokUstawiaczMasekIndeks() override;
    TRvDokProcesPole* Indeks() const { return FIndeks; }
    void SetIndeks(TRvDokProcesPole* AValue);
    int MaskaPodstawowa() const { return FMaskaPodstawowa; }
    void SetMaskaPodstawowa(int AValue) { FMaskaPodstawowa = AValue; }
    int MaskaWybrana() const { return FMaskaWybrana; }
    void SetMaskaWybrana(int AValue) { FMaskaWybrana = AValue; }
    // MaskaWybrana for the last n lines of the group (n = Indeks's value).
    int GetItemValue(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPole* FIndeks;
    int FMaskaPodstawowa = 1;
    int FMaskaWybrana = 2;
};

enum TUstawiaczMasekCheckBox : int { umcWybrana, umcPodstawowa, umcWszystkie };

class TRvDokUstawiaczMasekIndeksCheckBox : public TRvDokUstawiaczMasekIndeks {
    HB_CLASS(TRvDokUstawiaczMasekIndeksCheckBox, TRvDokUstawiaczMasekIndeks)
public:
    TRvDokUstawiaczMasekIndeksCheckBox();
    ~TRvDokUstawiaczMasekIndeksCheckBox() override;
    TRvDokProcesPole* CheckBox() const { return FCheckBox; }
    void SetCheckBox(TRvDokProcesPole* AValue);
    TUstawiaczMasekCheckBox CheckBoxTyp() const { return FCheckBoxTyp; }
    void SetCheckBoxTyp(TUstawiaczMasekCheckBox AValue) { FCheckBoxTyp = AValue; }
    int MaskaCheckBoxOffset() const { return FMaskaCheckBoxOffset; }
    void SetMaskaCheckBoxOffset(int AValue) { FMaskaCheckBoxOffset = AValue; }
    int GetItemValue(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPole* FCheckBox;
    TUstawiaczMasekCheckBox FCheckBoxTyp = umcWybrana;
    int FMaskaCheckBoxOffset = 1;
};

class TRvDokUstawiaczMasekCheckBox : public TRvDokUstawiaczMasek {
    HB_CLASS(TRvDokUstawiaczMasekCheckBox, TRvDokUstawiaczMasek)
public:
    TRvDokUstawiaczMasekCheckBox();
    ~TRvDokUstawiaczMasekCheckBox() override;
    TRvDokProcesPole* CheckBox() const { return FCheckBox; }
    void SetCheckBox(TRvDokProcesPole* AValue);
    int MaskaPodstawowa() const { return FMaskaPodstawowa; }
    void SetMaskaPodstawowa(int AValue) { FMaskaPodstawowa = AValue; }
    int MaskaWybrana() const { return FMaskaWybrana; }
    void SetMaskaWybrana(int AValue) { FMaskaWybrana = AValue; }
    int GetItemValue(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPole* FCheckBox;
    int FMaskaPodstawowa = 1;
    int FMaskaWybrana = 2;
};

class TRvDokUstawiaczMasekSelektor : public TRvDokUstawiaczMasek {
    HB_CLASS(TRvDokUstawiaczMasekSelektor, TRvDokUstawiaczMasek)
public:
    QString SelektorMaskiClassName() const { return FSelektor.ClassName(); }
    void SetSelektorMaskiClassName(const QString& AValue) { FSelektor.SetClassName(AValue, this); }
    TCustomRvDokSelektorMasek* SelektorMaski() const { return FSelektor.Get(); }
    void SetSelektorMaski(TCustomRvDokSelektorMasek* AValue) { FSelektor.Assign(AValue, this); }
    // 0 without a selector.
    int GetItemValue(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvOwnedPart<TCustomRvDokSelektorMasek> FSelektor;
};

class TRvDokUstawiaczCzesciMasek : public TRvDokModyfikatorWidoku {
    HB_CLASS(TRvDokUstawiaczCzesciMasek, TRvDokModyfikatorWidoku)
public:
    int MaskPartIndex() const { return FMaskPartIndex; }
    void SetMaskPartIndex(int AValue) { FMaskPartIndex = AValue; }
    // A bad part index ends the run with the mask list's error.
    void Modify() override;
    virtual QString GetItemValue(IDocumentProcessIteration* AIteracja) = 0;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FMaskPartIndex = 0;
};

class TRvDokUstawiaczCzesciMasekCheckBox : public TRvDokUstawiaczCzesciMasek {
    HB_CLASS(TRvDokUstawiaczCzesciMasekCheckBox, TRvDokUstawiaczCzesciMasek)
public:
    TRvDokUstawiaczCzesciMasekCheckBox();
    ~TRvDokUstawiaczCzesciMasekCheckBox() override;
    TRvDokProcesPole* CheckBox() const { return FCheckBox; }
    void SetCheckBox(TRvDokProcesPole* AValue);
    int MaskChecked() const { return FMaskChecked; }
    void SetMaskChecked(int AValue) { FMaskChecked = AValue; }
    int MaskUnchecked() const { return FMaskUnchecked; }
    void SetMaskUnchecked(int AValue) { FMaskUnchecked = AValue; }
    // The program's text numbered MaskChecked or MaskUnchecked.
    QString GetItemValue(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPole* FCheckBox;
    int FMaskChecked = 0;
    int FMaskUnchecked = 0;
};

void RegisterRvDocProcesyWidokTypes();
void UnregisterRvDocProcesyWidokTypes();
