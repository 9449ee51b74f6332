#pragma once
// The carrier dictionaries' notepads (the pick-list windows of the editors'
// sections): each is prepared lazily, when first asked for by name, with
// its window title, read-only columns (caption, width, key, initial sort)
// and a data set made by its named dictionary view with the notepad as
// owner. Ownership: the preparators are reference counted and held by the
// notepads registry; the data set belongs to its notepad.

#include "framework/ui/notepad/HbNotepadRepository.h"

struct TELPNotepadColumn {
    const char* Field;
    const char* Caption;
    int Width;
    bool Fixed = false;  // no automatic fitting of the width
    bool Key = false;
    int Sort = 0;  // 1: first ascending sort key, 2: second
};

struct TELPNotepadLayout {
    const char* Title;
    QList<TELPNotepadColumn> Columns;
    // The filter above the list: a text looked for in any of these fields.
    QStringList TextFilterFields = {};
    // Or the sidings' check box switching the data set's filtering.
    bool SidingsCheckBox = false;
};

class TELPNotepadPreparator : public THbNotepadPrepareProcessDataSetFactory,
                              public virtual IHbNotepadsPrepareProcess {
    HB_CLASS(TELPNotepadPreparator, THbNotepadPrepareProcessDataSetFactory)
public:
    TELPNotepadPreparator(const QString& notepadName, const IPtr<IHbDataSetFactory>& dataSetFactory,
                          TELPNotepadLayout layout);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool KeepAfterPreparation() override { return FKeepAfterPreparation; }
    QString NotepadName() override { return FNotepadName; }
    void Prepare(IHbNotepads* notepads) override;
    int Runs() const { return FRuns; }

private:
    TELPNotepadLayout FLayout;
    int FRuns = 0;
};

// The notepads in their order: name, data-set view, layout.
struct TELPNotepadDef {
    const char* Name;
    const char* View;
    TELPNotepadLayout Layout;
};
const QList<TELPNotepadDef>& ELPNotepads();

// Adds the lazy preparators to the registry.
void PrepareELPNotepads(const IPtr<IHbNotepads>& notepads);
