#pragma once
// The e-note editor's notepads registry: every notepad it hands out opens
// at 80 % of the main window's width and height (of the primary screen when
// there is no main window), never narrower than its columns plus 50, with
// the table font of the document-view settings when the program has them.

#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/editor/HbELPPKPCargoUI.Notepads.h"
#include "framework/ui/notepad/HbNotepadRepository.h"

class TRVNotepadsRepository : public THbNotepadRepository {
    HB_CLASS(TRVNotepadsRepository, THbNotepadRepository)
public:
    explicit TRVNotepadsRepository(IPtr<IDocumentsViewSettings> AViewSettings = nullptr)
        : FViewSettings(std::move(AViewSettings))
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Sized when handed out: the columns are known by then.
    THbNotepad* GetNotatnik(const QString& id) override;

private:
    IPtr<IDocumentsViewSettings> FViewSettings;
};

// The domestic note's two rail pick-lists, prepared when first asked for:
// "nStacjeWOT" (the WOT stations valid today, by name) and "nTowaryNHM"
// (the NHM goods valid today), each over its data-set factory. Their
// columns and filters are those of the notepads list (ELPNotepads).
class TQVELPStacjeWOTPreparator : public TELPNotepadPreparator {
    HB_CLASS(TQVELPStacjeWOTPreparator, TELPNotepadPreparator)
public:
    explicit TQVELPStacjeWOTPreparator(const IPtr<IHbDataSetFactory>& ADataSetFactory);
};

class TQVELPTowaryNHMPreparator : public TELPNotepadPreparator {
    HB_CLASS(TQVELPTowaryNHMPreparator, TELPNotepadPreparator)
public:
    explicit TQVELPTowaryNHMPreparator(const IPtr<IHbDataSetFactory>& ADataSetFactory);
};

// The list's layout of a notepad by name (throws for an unknown one).
const TELPNotepadLayout& ELPNotepadLayout(const char* AName);
