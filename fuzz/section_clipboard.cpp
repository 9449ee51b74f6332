// Section data another program put on the clipboard: read, written and
// read back as the same sections.
#include "FuzzSupport.h"
#include "documents/edit/HbRvClipboard.h"
#include "platform/rtl/Streams.h"

CARV_FUZZ_TARGET()
{
    IPtr<THbRvDataSections> sections(new THbRvDataSections);
    TMemoryStream in(bytes);
    sections->LoadFromStream(in);
    TMemoryStream out;
    sections->SaveToStream(out);
    IPtr<THbRvDataSections> back(new THbRvDataSections);
    out.SetPosition(0);
    if (sections->SectionsCount() > 0)
        back->LoadFromStream(out);
    FUZZ_CHECK(back->Sections() == sections->Sections());
    FUZZ_CHECK(sections->SectionsCount() == 0 || back->GetDataId() == sections->GetDataId());
}
