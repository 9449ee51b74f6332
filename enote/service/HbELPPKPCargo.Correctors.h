#pragma once
// Correction of a consignment note's text into the characters the carrier
// accepts: a character condition (allowed set), character conversions
// (dashes, line breaks, diacritic stripping) and their group, a text
// corrector (condition and conversion over a string) and the document
// corrector (text correctors over the leaf elements of an XML tree).
// Characters are UTF-16 code units, one at a time.
//
// Ownership: reference counted and immutable after construction; each holds
// the pieces it is given.

#include "framework/HbGenerics.Utils.h"
#include "framework/HbTextProcessIntf.h"
#include <QSet>

// The base set (U+0020..U+007E, U+00A0, U+00A7) and the given characters.
class THbELPCharsAllowed : public TInterfacedObject, public virtual IHbCharCondition {
    HB_CLASS(THbELPCharsAllowed, TInterfacedObject)
public:
    explicit THbELPCharsAllowed(const QString& ACharsAllowed);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // White space always passes; anything else when it is in the set.
    bool Passed(QChar AChar) override;
    THbELPCharsAllowed* Remove(const QList<QChar>& AChars);

private:
    QSet<char16_t> FCharsAllowed;
};

// ACharTo for the characters of ACharsFrom; no answer for the others.
class THbELPCharCorrectorChange : public TInterfacedObject, public virtual IHbCharConversion {
    HB_CLASS(THbELPCharCorrectorChange, TInterfacedObject)
public:
    THbELPCharCorrectorChange(const QList<QChar>& ACharsFrom, QChar ACharTo);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QChar Execute(QChar AChar) override;

private:
    QSet<char16_t> FCharsFrom;
    QChar FCharTo;
};

// A letter loses its diacritics: the first unit of its canonical
// decomposition, then the fold table of letters that do not decompose
// (data/enote/diacritic-fold.txt). A letter with no ASCII form gives "?".
class THbELPCharCorrectorDiacritic : public TInterfacedObject, public virtual IHbCharConversion {
    HB_CLASS(THbELPCharCorrectorDiacritic, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QChar Execute(QChar AChar) override;
};

// The members are asked last-added first; the first answer wins; without
// one the character stays.
class THbELPCharCorrectorGroup : public THbGroupBase<IPtr<IHbCharConversion>>, public virtual IHbCharConversion {
    HB_CLASS_NAMED("THbELPCharCorrectorGroup", THbELPCharCorrectorGroup, TInterfacedObject)
public:
    explicit THbELPCharCorrectorGroup(const QList<IPtr<IHbCharConversion>>& AItems = {}) { AddItems(AItems); }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QChar Execute(QChar AChar) override;
};

// Every character that fails the condition takes the conversion's answer,
// unless that is "?" (then it stays). The length never changes.
class THbELPStringCorrector : public TInterfacedObject, public virtual IHbStringConversion {
    HB_CLASS(THbELPStringCorrector, TInterfacedObject)
public:
    THbELPStringCorrector(const IPtr<IHbCharCondition>& ACharCondition, const IPtr<IHbCharConversion>& ACharCorrector)
        : FCharCondition(ACharCondition), FCharCorrector(ACharCorrector)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString Execute(const QString& AText) override;

private:
    IPtr<IHbCharCondition> FCharCondition;
    IPtr<IHbCharConversion> FCharCorrector;
};

// Corrects the text of every leaf element (no children, or only text
// children): with the foreign corrector when its name ends with the suffix
// (any case), else with the native one. Elements of mixed content, CDATA,
// comments, processing instructions and attributes are left as they are.
class THbELPDocumentCorrector : public TInterfacedObject, public virtual IHbXMLDocumentProcess {
    HB_CLASS(THbELPDocumentCorrector, TInterfacedObject)
public:
    THbELPDocumentCorrector(const IPtr<IHbStringConversion>& ACorrectorNative,
                            const IPtr<IHbStringConversion>& ACorrectorForeign = nullptr,
                            const QString& ACorrectorForeignSuffix = QString());
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Walks without recursion: a deep document cannot exhaust the stack.
    void Execute(pugi::xml_document& ADocument) override;

private:
    void CorrectLeaf(pugi::xml_node ANode);
    IPtr<IHbStringConversion> FCorrectorNative;
    IPtr<IHbStringConversion> FCorrectorForeign;
    QString FCorrectorForeignSuffix;
};

// The extra characters of the three allowed sets.
extern const QString SELPCharsAllowedPL;
extern const QString SELPCharsAllowedDE;
extern const QString SELPCharsAllowedRU;
