#pragma once
// The form view: a text-mode window that shows the documents of one
// workbook as a printed form. The mask view draws the form's picture (the
// mask lines) with its frozen rows and its band of wide lines; one control
// per field of the kind's layout lies over it in the scrolling area, which
// keeps controls of the frozen rows still, clips the scrolling ones to the
// rows between, moves the focus between fields and answers the band's
// broadcasts. The window owns its workbook and navigator.
//
// Ownership: TOkno owns the workbook, the navigator, the current-field
// information and the mask lines; the mask view only points at the lines.
// Controls are subviews of the scrolling area (freed by it); the layout
// elements point at their controls while the window lives. The controls
// mediator is held by the scrolling area and leaves before the controls.

#include "editor/app/AplikIntf.h"
#include "editor/app/forms/uRvAppDocFormularzeOpcje.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/processes/uRvOpcjeObj.h"
#include "textui/Dialogs.h"
#include "textui/Indicators.h"
#include "textui/ViewsMediator.h"

#include <QStringList>
#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(ERvFormularzError, HbException)

inline constexpr int vkMaskScroller = 18;
inline constexpr int vkOkno = 128;

// Commands and broadcasts of form windows.
namespace rvfcm {
inline constexpr uint32_t ZmianaPola = 58;
inline constexpr uint32_t DokumentNastepnyEnter = 140;
inline constexpr uint32_t DokumentPoprzedni = 142;
inline constexpr uint32_t DokumentNastepny = 143;
inline constexpr uint32_t IdzDo = 144;
inline constexpr uint32_t PoprzedniePole = 912;
inline constexpr uint32_t NastepnePole = 911;
inline constexpr uint32_t PokazKontrolke = 3412;
inline constexpr uint32_t PozycjaPasma = 3427;
inline constexpr uint32_t JezykZmieniony = 3434;
}  // namespace rvfcm

// --- mask files ---

// The kind's mask file name with its path macros resolved; the variant
// ".<iso id>.msk" of the user-interface language when that file exists.
QString MaskFileNamePrepare(const QString& fileName);
// A mask file's lines: a byte-order mark selects the encoding, else CP1250.
QStringList ReadMaskFile(const QString& fileName);
// Appends the source lines to the target with every line that begins with
// "#include " (any letter case) replaced by the lines of the file it names
// (path macros resolved, expanded in turn). Raises "Nie znaleziono pliku
// maski: %s" for a missing file and "Cykliczne dołączenie pliku maski: %s"
// for a file already being read or includes nested deeper than 16.
void IncludeLines(QStringList& target, const QStringList& source);
// The expanded lines of a kind's mask file.
QStringList LoadMaskLines(const QString& plikMaski);

inline constexpr int kMaskIncludeDepth = 16;

// --- the mask view ---

class TMaskScroller : public tv::TScroller {
public:
    TMaskScroller(const tv::TRect& bounds, tv::TScrollBar* hBar, tv::TScrollBar* vBar, int32_t maskWidth,
                  const QStringList* lines);
    bool IsKindOf(int kind) const override { return kind == vkMaskScroller || tv::TScroller::IsKindOf(kind); }
    void Draw() override;
    void ScrollDraw() override;
    // The scroll bars show while the window is active (the mask view is
    // never selected).
    void SetState(uint32_t aState, bool enable) override;
    void SetFrozenTop(int32_t n);
    void SetFrozenBottom(int32_t n);
    // Ignored while a band position is being set.
    void SetBandPos(int32_t position);
    void BroadcastBandPos();
    // A band line as shown: the part left of the freeze column still, the
    // rest shifted by the band position.
    QString GetFreezedText(const QString& line) const;
    // The text of row `row` (0-based) of the view as Draw shows it.
    QString RowText(int row) const;
    // The longest mask line.
    int MaskLineWidth() const;

    const QStringList* Lines = nullptr;  // the form view's
    int32_t MaskWidth = 0;
    int32_t MaskFreezeTop = -1;
    int32_t MaskFreezeLeft = -1;
    int32_t MaskFreezeHeight = 0;
    int32_t BandPos = 0;
    QList<int32_t> HScrollGroups;
    int32_t FrozenTop = 0;
    int32_t FrozenBottom = 0;

private:
    bool FSettingBand = false;
};

// --- the scrolling area ---

class TOkno;

class TOknoGroup : public tv::TGroup {
public:
    TOknoGroup(const tv::TRect& bounds, tv::TIndicator* indicator, tv::TInputIndicator* nameLine,
               tv::TLangIndicator* langIndicator);
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    bool IsSubViewShown(tv::TView* view) override;
    bool CanShowCursor() override;

    // The controls of the layout (mediator, edit attributes, frozen areas).
    void CreateControls(TBufElemList* layout, const QString& documentId);
    void SetFrozenTop(int32_t n);
    void SetFrozenBottom(int32_t n);
    // Raises when a control crosses a frozen border.
    void CheckFrozenAreas();
    void PlaceFixedControls();
    void UpdateVisibility();
    // Scrolls so that the focused control lies between the frozen rows.
    void ShowFocused();
    bool IsFixed(const tv::TView* view) const;
    // Focus moves (see the form's key table).
    void FocusControl(tv::TView* view);
    void NextField(bool forwards, bool sameGroup);
    void NextTabGroup(bool forwards);
    // The rows the scrolling controls may use: [top, bottom).
    int ScrollTop() const { return FrozenTop; }
    int ScrollBottom() const;

    TOkno* Okno = nullptr;
    tv::TIndicator* Indicator = nullptr;
    tv::TInputIndicator* NameLine = nullptr;
    tv::TLangIndicator* LangIndicator = nullptr;
    TMaskScroller* Mask = nullptr;
    tv::TView* FirstControl = nullptr;
    tv::TView* LastControl = nullptr;
    TBufElemList* Layout = nullptr;
    IPtr<ITvViewGroupMediator> Mediator;
    // The field controls in layout order.
    std::vector<tv::TView*> Controls;
    std::vector<tv::TView*> FixedControls;
    int32_t FrozenTop = 0;
    int32_t FrozenBottom = 0;

private:
    void ScrollControls(int dx, int dy);
    int MaskHeight() const;
    bool Navigable(tv::TView* v) const;
};

// The mediator's service over the mask view: after every change of its
// scroll bars the input lines of the band's groups take the band position.
class TDocumentScrollerService : public TAbstractViewService {
    HB_CLASS(TDocumentScrollerService, TAbstractViewService)
public:
    void Prepare(tv::TView* view) override;
    void UnPrepare(tv::TView* view) override;

private:
    void Scrolled(TMaskScroller* mask);
};

// What processes know of the form's current field.
class TDocumentCurrFieldInfo : public IDocumentCurrentField {
public:
    explicit TDocumentCurrFieldInfo(TOkno* okno) : FOkno(okno) {}
    int GetCurrentDocIndex() const override;
    int GetCurrentFieldId() const override;
    int GetCurrentFieldIndex() const override;
    int GetCurrentFieldPos() const override;
    QString GetDocumentId() const override;

private:
    TOkno* FOkno;
};

// --- the form view ---

class TOkno : public tv::TDialog, public IRvAppJezykWprowadzania {
public:
    // `reList`: a document window (else a notepad-entry window). Takes the
    // workbook, which must have its documents list with a layout.
    TOkno(const tv::TRect& bounds, bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook);
    void Done() override;

    // Virtual operations of the form chain.
    virtual std::unique_ptr<TRvDokDane> CreateDocument();
    virtual void PutElemText(TRvDokDane& document, const QString& text, int index);
    virtual void ScrollMaskTo(int32_t position);
    virtual void GetCommands(tv::TCommandSet& commands);
    virtual int DocumentKind();
    virtual tv::TPoint ContentOffset() { return {0, 0}; }
    virtual void StoreDocument() {}
    virtual void LoadDocument() {}
    virtual void UpdateSameNameFields(const struct TMessageRecord& record, uint32_t command);
    virtual bool SameNameFieldAllowed(const struct TMessageRecord&) { return true; }
    // After a document change (automatic edit and control).
    virtual void PoZmianieDokumentu() {}

    void ChangeBounds(const tv::TRect& bounds, bool draw = true) override;
    void Draw() override;
    bool IsKindOf(int kind) const override { return kind == vkOkno || tv::TDialog::IsKindOf(kind); }
    void HandleEvent(tv::TEvent& event) override;
    void SetState(uint32_t aState, bool enable) override;
    void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;

    QString DocumentId() const;
    TAbstractDocumentsList* Documents() const;
    TRvDokSkoroszyt* Skoroszyt() const { return FSkoroszyt.get(); }
    TRvDokSkoroszytNawigator* Nawigator() const { return FNawigator.get(); }
    TRvDokSkoroszytNavigatorConvert* NavigatorConvert() const { return FConvert.get(); }
    const IDocumentCurrentField* CurrentField() const { return FCurrField.get(); }
    TOknoGroup* Grupa() const { return FGrupa; }
    TMaskScroller* Mask() const { return FGrupa ? FGrupa->Mask : nullptr; }
    const QStringList& MaskLines() const { return FMaskLines; }
    bool ReList() const { return FReList; }
    // A notepad window saved as a file becomes that file's window.
    void SetReList(bool v) { FReList = v; }
    bool Band() const { return FBand; }
    bool Ready() const { return FReady; }
    void SetReady(bool v) { FReady = v; }

    // Layout.
    int FirstElem() const { return 1; }
    int LastElem() const;
    int ElemCount() const { return LastElem(); }
    TBuforElemInfo* Elem(int index) const;
    int ElemGroup(int index) const;
    bool ElemIsVirtual(int index) const;
    int RootElem(int index) const;
    int NextDataElem(int index) const;
    TBuforElemInfo* FindElem(int group, int nrWGr, int* index = nullptr) const;
    int ElemLen(int group, int nrWGr) const;
    int ElemBufOffset(int group, int nrWGr) const;
    int ElemBufPos(int group, int nrWGr, int& offset) const;
    tv::TView* ElemViewAt(int group, int nrWGr) const;
    tv::TView* ElemView(int index) const;
    int GroupElemCount(int group) const;
    int GroupElemCountTo(int group, int lastIndex) const;
    // The layout index of the element a control edits (0 when none).
    int ViewElem(const tv::TView* view) const;

    // Focus.
    int FocusedElem() const;
    int FocusedGroup() const;

    // Makes document n current and shows it.
    void UstawIndeksDokumentu(int n);
    void AddSelectInfo(int group, int nrWGr, int titleText, const QString& file, int from, int to);
    void SetInputLanguage(int32_t n);
    int32_t InputLanguage() const;
    QString CurrentLanguageName() const;
    QString JezykWprowadzaniaIsoId() const override { return CurrentLanguageName(); }

    // Undo is off in this system: the hooks return at once.
    bool UndoEnabled() const { return false; }
    void UndoSuspend() {}
    void UndoResume() {}
    void UndoSaveAll() {}
    void UndoSaveGroup(int) {}
    void UndoSaveElem() {}
    void UndoSaveView(tv::TView*, int) {}
    void UndoSavePosition() {}
    void UndoStartGroup(int, int) {}
    void UndoEndGroup() {}

    // The size of the controls' data record.
    int32_t FormDataSize();

protected:
    // The controls' values to and from a document's buffer, field by field.
    void ControlsToDocument(TRvDokDane& document);
    void DocumentToControls(const TRvDokDane& document);
    tv::TView* FocusedControl() const;

private:
    void AddFirstDocument();
    void SetFormDefaultSize(tv::TPoint remembered);
    bool HandleFieldKey(tv::TEvent& event);

    bool FReList = true;
    std::unique_ptr<TRvDokSkoroszyt> FSkoroszyt;
    std::unique_ptr<TRvDokSkoroszytNawigator> FNawigator;
    std::unique_ptr<TRvDokSkoroszytNavigatorConvert> FConvert;
    std::unique_ptr<TDocumentCurrFieldInfo> FCurrField;
    std::unique_ptr<TRvOpcjeJezyki> FJezyki;
    TOknoGroup* FGrupa = nullptr;
    QStringList FMaskLines;
    int32_t FUndoSuspend = -1;
    mutable uint8_t FDocumentKind = 0;
    bool FBand = false;
    bool FReady = false;
    int32_t FLangWidth = 0;
};

// The form windows of the text-mode framework's kinds (kind 128).
TOkno* FormView(tv::TView* view);
