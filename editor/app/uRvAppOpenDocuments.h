#pragma once
// The registry of open form windows (it does not own them; windows register
// when made and unregister when freed), the holder of the active field
// editor, and the interface language.
//
// A file is found by its absolute canonical path compared exactly: on Linux
// names in another letter case are other files.

#include "editor/app/AplikIntf.h"

#include <QList>

class TRvAppOpenDocuments : public TInterfacedObject, public virtual IRvAppOpenDocuments {
    HB_CLASS(TRvAppOpenDocuments, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool DocumentRegistered(tv::TWindow* window) override { return FDocuments.contains(window); }
    tv::TWindow* FindDocument(const QString& fileName) override;
    void RegisterDocument(tv::TWindow* window) override;
    void UnRegisterDocument(tv::TWindow* window) override { FDocuments.removeAll(window); }

    // The absolute canonical form of a file name ("" for "").
    static QString Canonical(const QString& fileName);

private:
    QList<tv::TWindow*> FDocuments;
};

class TRvAppDocEditor : public TInterfacedObject, public virtual IRvAppDocEditor {
    HB_CLASS(TRvAppDocEditor, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    tv::TView* GetEditor() override { return FEditor; }
    void SetEditor(tv::TView* editor) override { FEditor = editor; }

private:
    tv::TView* FEditor = nullptr;
};

// The interface language: text 3000 of the texts list, read on first use
// (and again while it is empty).
class TRvAppUILanguage : public TInterfacedObject, public virtual IRvAppUILanguage {
    HB_CLASS(TRvAppUILanguage, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetCurrLanguageIsoId() override;

private:
    QString FCurrLanguageIsoId;
};
